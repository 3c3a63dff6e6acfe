/*
 * Three modal dialogs for mail: one edits the account at log-on, one lets the user check a
 * composed message, and one shows a running transfer. Each constructor fills its boxes from the
 * data passed in, settles the size and layout, and calls dress last, because the dressing is
 * painted around the boxes where they stand. Account() and Mail() start from the copy taken at
 * construction and lay the box contents over it, so whatever has no box comes through unchanged.
 * The transfer window holds only a reference and is driven by the signals of the transfer.
 */
#include "shell/mail_forms.h"

#include "dressing/apply_schema.h"
#include "platform/plain_text_box.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int k_margin = 24;
// Clear of the emblem that hangs from the top edge.
constexpr int k_top_margin = 84;
// Wide enough to show a whole server name or address.
constexpr int k_box_width = 300;

// The input borders are drawn for boxes placed on the designed grid; these
// forms lay their boxes out themselves, so the boxes keep their own frames.
Schema_Options plain_boxes()
{
    Schema_Options options;
    options.box_borders = false;
    return options;
}

// Dresses a form laid out by its layout: the scheme's fonts may make it
// larger, so the frame is drawn again for the size it then needs.
void dress(QDialog *form)
{
    // The first pass sets the fonts, and only then does the size hint show what the form needs.
    Apply_Schema(form, true, plain_boxes());
    // The form can grow here but not shrink: at 600 by 480 with a hint of 620 by 450 it becomes
    // 620 by 480 and is dressed again.
    const QSize needed = form->sizeHint().expandedTo(form->size());
    if (needed != form->size()) {
        form->resize(needed);
        // Moves the boxes to their new places now; otherwise the second pass would draw around the
        // old ones.
        form->layout()->activate();
        Apply_Schema(form, true, plain_boxes());
    }
}

QComboBox *security_box(QWidget *parent, Mail_Security current)
{
    auto *box = new QComboBox(parent);
    // The enum value travels as item data, so Account() can read the choice back without depending
    // on the text or the order of the entries.
    for (Mail_Security s : {Mail_Security::Tls, Mail_Security::Start_Tls, Mail_Security::None})
        box->addItem(Security_Text(s), int(s));
    // A value that is not among the entries gives index -1, which leaves the box with nothing
    // selected.
    box->setCurrentIndex(box->findData(int(current)));
    return box;
}

QSpinBox *port_box(QWidget *parent, int port)
{
    auto *box = new QSpinBox(parent);
    // The range must be set before the value: a new spin box stops at 99, so port 587 would be cut
    // to 99. A port of 0 is raised to 1.
    box->setRange(1, 65535);
    box->setValue(port);
    return box;
}

} // namespace

Mail_Sign_On_Form::Mail_Sign_On_Form(QWidget *owner, const Mail_Account &account)
    : QDialog(owner), account_(account)
{
    setObjectName(QStringLiteral("Mail_Sign_On"));
    setWindowTitle(QStringLiteral("E-Mail Log On"));
    setModal(true);
    name_ = new QLineEdit(account.user_name, this);
    address_ = new QLineEdit(account.address, this);
    smtp_host_ = new QLineEdit(account.smtp_host, this);
    smtp_port_ = port_box(this, account.smtp_port);
    smtp_security_ = security_box(this, account.smtp_security);
    imap_host_ = new QLineEdit(account.imap_host, this);
    imap_port_ = port_box(this, account.imap_port);
    imap_security_ = security_box(this, account.imap_security);
    login_ = new QLineEdit(account.login, this);
    // The password is typed anew at every log-on; it is never shown back.
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    for (QLineEdit *box : {name_, address_, smtp_host_, imap_host_, login_, password_})
        box->setMinimumWidth(k_box_width);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Your name (opens every subject):"), name_);
    form->addRow(QStringLiteral("Your e-mail address:"), address_);
    form->addRow(QStringLiteral("Outgoing server (SMTP):"), smtp_host_);
    form->addRow(QStringLiteral("Port:"), smtp_port_);
    form->addRow(QStringLiteral("Security:"), smtp_security_);
    form->addRow(QStringLiteral("Incoming server (IMAP):"), imap_host_);
    form->addRow(QStringLiteral("Port:"), imap_port_);
    form->addRow(QStringLiteral("Security:"), imap_security_);
    form->addRow(QStringLiteral("User name:"), login_);
    form->addRow(QStringLiteral("Password:"), password_);
    auto *note =
        new QLabel(QStringLiteral("The password is kept only until the program ends."), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // Clear of the dressing's emblem at the top and its frame around.
    layout->setContentsMargins(k_margin, k_top_margin, k_margin, k_margin);
    adjustSize();
    // The dressing paints around the boxes where they stand.
    layout->activate();
    // The first box still empty takes the focus.
    for (QLineEdit *box : {address_, smtp_host_, imap_host_, login_, password_})
        if (box->text().isEmpty()) {
            // The password box is always empty at this point, so the loop always finds a box to
            // focus. The name box is not in the list, so an empty name does not draw the focus.
            box->setFocus();
            break;
        }
    dress(this);
}

// Addresses, hosts and the login lose surrounding blanks, which easily come along when pasting.
// The name and the password are taken exactly as typed, since a blank can be part of a password.
Mail_Account Mail_Sign_On_Form::Account() const
{
    Mail_Account a = account_;
    a.user_name = name_->text();
    a.address = address_->text().trimmed();
    a.smtp_host = smtp_host_->text().trimmed();
    a.smtp_port = smtp_port_->value();
    a.smtp_security = Mail_Security(smtp_security_->currentData().toInt());
    a.imap_host = imap_host_->text().trimmed();
    a.imap_port = imap_port_->value();
    a.imap_security = Mail_Security(imap_security_->currentData().toInt());
    a.login = login_->text().trimmed();
    a.password = password_->text();
    return a;
}

Mail_Send_Form::Mail_Send_Form(QWidget *owner, const Mail_Outgoing &mail)
    : QDialog(owner), mail_(mail)
{
    setObjectName(QStringLiteral("Mail_Send"));
    setWindowTitle(QStringLiteral("Send E-Mail"));
    setModal(true);
    to_ = new QLineEdit(mail.to, this);
    subject_ = new QLineEdit(mail.subject, this);
    note_ = new PlainTextBox(this);
    note_->setPlainText(mail.note);
    files_ = new QListWidget(this);
    // Only the file names are shown. The full paths stay in mail_, and Mail() returns those, so
    // the list is for display and does not decide what is attached.
    for (const QString &path : mail.attachments)
        files_->addItem(QFileInfo(path).fileName());
    // Room for about six rows: a row height of 18 gives 18 * 6 + 8 = 116 pixels. With no
    // attachments the row hint is -1, which leaves a maximum height of 2.
    files_->setMaximumHeight(files_->sizeHintForRow(0) * 6 + 8);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("From:"), new QLabel(mail.from, this));
    form->addRow(QStringLiteral("To:"), to_);
    form->addRow(QStringLiteral("Subject:"), subject_);
    form->addRow(QStringLiteral("Attachments:"), files_);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *send = buttons->addButton(QStringLiteral("&Send"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    // Enter in the To or Subject box therefore sends the message.
    send->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // The stretch factor gives the note all the height left over when the window grows.
    layout->addWidget(note_, 1);
    layout->addWidget(buttons);
    layout->setContentsMargins(k_margin, k_top_margin, k_margin, k_margin);
    resize(600, 480);
    layout->activate();
    dress(this);
}

Mail_Outgoing Mail_Send_Form::Mail() const
{
    Mail_Outgoing m = mail_;
    m.to = to_->text().trimmed();
    m.subject = subject_->text();
    // The note box keeps lines apart by "\n" alone; an untouched note goes
    // out exactly as composed.
    QString typed = note_->toPlainText();
    // Brings the original to the box's form of line ends, so that the comparison shows only real
    // edits.
    QString composed = mail_.note;
    composed.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // For a composed note "a\r\nb" the box holds "a\nb", which counts as untouched and returns the
    // original. Changed to "a\nc", it goes out as "a\r\nc". Without the comparison, an original
    // holding a bare "\n" would be altered even though nobody edited it.
    m.note = typed == composed ? mail_.note
                               : typed.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return m;
}

// The transfer is held by reference and must outlive the window.
Mail_Transfer_Form::Mail_Transfer_Form(QWidget *owner, Mail_Transfer &transfer)
    : QDialog(owner), transfer_(transfer)
{
    setObjectName(QStringLiteral("Mail_Transfer"));
    setWindowTitle(QStringLiteral("E-Mail"));
    setModal(true);
    status_ = new QLabel(transfer.Status(), this);
    status_->setWordWrap(true);
    status_->setMinimumWidth(360);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    // Goes to the override below, so the button takes the same path as Esc and closing the window,
    // and the transfer is cancelled in each case.
    connect(buttons, &QDialogButtonBox::rejected, this, &Mail_Transfer_Form::reject);
    connect(&transfer, &Mail_Transfer::Status_Changed, status_, &QLabel::setText);
    // A transfer that ends by itself closes the window through accept, which does not call
    // Cancel().
    connect(&transfer, &Mail_Transfer::Finished, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    layout->setContentsMargins(k_margin, k_top_margin, k_margin, k_margin);
    adjustSize();
    layout->activate();
    dress(this);
}

void Mail_Transfer_Form::Watch(QWidget *owner, Mail_Transfer &transfer)
{
    // A transfer that is already done has sent its Finished signal before the window could connect
    // to it, so the window would stay open until the user closed it.
    if (transfer.Done())
        return;
    Mail_Transfer_Form form(owner, transfer);
    form.exec();
}

void Mail_Transfer_Form::reject()
{
    transfer_.Cancel();
    QDialog::reject();
}
