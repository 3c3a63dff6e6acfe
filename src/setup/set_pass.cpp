/*
 * Holds the two password dialogs: SetPass takes a new password twice, stores its hash and switches
 * the password on, and EnterPass asks for the password and lets the program go on or ends it. They
 * share the small builders at the top and the settings section "init", where SetPass writes the
 * hash that EnterPass reads. SetPass reports through G_Answer, while EnterPass reports nothing. In
 * each, a flag (answered_ or passed_) marks the dialog as decided and keeps a second click or key
 * from running the action again.
 */
#include "setup/set_pass.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "shell/instance.h"
#include "shell/open_forms.h"
#include "shell/password.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Compared with QString::size, so it counts UTF-16 units: five are refused, six are accepted. The
// message in MBX1_MouseUp spells the number out and must change with it.
constexpr int k_min_length = 6;

// Password echo mode masks what is typed; text() still returns the real characters, which the
// checks rely on.
QLineEdit *password_box(QWidget *form, const QString &name, bool centred)
{
    auto *box = new QLineEdit(form);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(12);
    f.setBold(true);
    box->setFont(f);
    if (centred)
        box->setAlignment(Qt::AlignCenter);
    return box;
}

ZelLabel *caption(QWidget *form, const QString &name, const QString &text)
{
    auto *l = new ZelLabel(form);
    l->setObjectName(name);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(12);
    f.setBold(true);
    l->Set_Font(f);
    l->Set_Caption(text);
    return l;
}

ZelButton *button(QWidget *form, const QString &name, const QString &text)
{
    auto *b = new ZelButton(form);
    b->setObjectName(name);
    b->Set_Text(text);
    return b;
}

// Call this after the controls are placed, since it scales the form first. title_top is given
// unscaled: 900 at a vertical scale of 1.5 puts the title at 1350.
void dress(QWidget *form, int title_top)
{
    if (G_Scale_Mode == 2)
        Scale_Form(form);
    Dress_Dialog(form, 35);
    int size = 28;
    Draw_Title(form, size, QStringLiteral("Tavro"), Round_Even_Int(title_top * G_Scale_Y));
    Reset_Borders(form);
}

} // namespace

// The base class gets no parent; lock_ holds the opener until done releases it.
SetPass::SetPass(QWidget *opener)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint), lock_(opener)
{
    setObjectName(QStringLiteral("SetPass"));
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    Take_Owner(this, opener);
    resize(Twips_To_Pixels(6036), Twips_To_Pixels(4596));

    ZelLabel1_0 = caption(this, QStringLiteral("ZelLabel1_0"), QStringLiteral("Enter Password"));
    Place_Twips(ZelLabel1_0, 360, 1980, 2600, 330);
    Text1 = password_box(this, QStringLiteral("Text1"), false);
    Place_Twips(Text1, 3000, 1980, 2600, 360);
    ZelLabel1_1 = caption(this, QStringLiteral("ZelLabel1_1"), QStringLiteral("Confirm Password"));
    Place_Twips(ZelLabel1_1, 360, 2640, 2600, 330);
    Text2 = password_box(this, QStringLiteral("Text2"), false);
    Place_Twips(Text2, 3000, 2640, 2600, 360);
    MBX1 = button(this, QStringLiteral("MBX1"), QStringLiteral("&OK"));
    Place_Twips(MBX1, 3240, 3720, 1500, 336);
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });
    MBX2 = button(this, QStringLiteral("MBX2"), QStringLiteral("&Cancel"));
    Place_Twips(MBX2, 1296, 3720, 1500, 336);
    connect(MBX2, &ZelButton::MouseUp, this, [this] { MBX2_MouseUp(); });
    // The Up and Down keys follow this order too, because they move the focus with
    // focusNextPrevChild: first entry, confirmation, Cancel, OK.
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, MBX2);
    setTabOrder(MBX2, MBX1);

    qApp->installEventFilter(this);
    dress(this, 900);
    Default_Pointer();
}

SetPass::~SetPass()
{
    qApp->removeEventFilter(this);
}

void SetPass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The focus is set on showing rather than in the constructor, so that typing starts in the
    // first box each time the dialog appears.
    if (Text1->isVisible())
        Text1->setFocus();
    Default_Pointer();
}

void SetPass::MBX1_MouseUp()
{
    if (answered_)
        return;
    const QString too_short = QStringLiteral("Password must be at least 6 charcters long");
    // The tests run from the first box to the second and stop at the first failure, so one message
    // is shown at a time. Nothing is stored until all three have passed.
    if (Text1->text().size() < k_min_length) {
        Show_Msg(this, too_short, 1, 1);
        return;
    }
    if (Text2->text().size() < k_min_length) {
        Show_Msg(this, too_short, 1, 1);
        Text1->setFocus();
        return;
    }
    // Both entries are masked, so the user cannot see which one is wrong; both are emptied and
    // typed again.
    if (Text2->text() != Text1->text()) {
        Show_Msg(this, QStringLiteral("Password NOT confirmed, please re-enter"), 1, 1);
        Text1->clear();
        Text2->clear();
        Text1->setFocus();
        return;
    }
    Show_Msg(this, QStringLiteral("Please write down the Password"), 3, 1);
    const QString init = QStringLiteral("init");
    const QString pass = QStringLiteral("Pass");
    const QString key = QStringLiteral("PassWord");
    // The hash and the switch go into the file together, or neither does.
    settings::Batch batch;
    // Only the result of Hash_Password is stored, so the typed password cannot be read back from
    // the settings; hence the request to write it down.
    settings::setValue(init, key, Hash_Password(Text1->text()));
    settings::setBool(init, pass, true);
    const bool written = batch.commit();
    // Only a password the file on disk really holds may be switched on, or
    // the next start would lock the user out.
    bool on = false;
    // Three things must hold: the commit succeeded, the hash read back matches the typed password,
    // and the switch read back is true. The order matters, because toBool fills in on before the
    // last term tests it.
    const bool kept = written && Password_Matches(Text1->text(), settings::readBack(init, key)) &&
                      settings::toBool(settings::readBack(init, pass), &on) && on;
    if (!kept) {
        // The commit went through but the values read back are not right, so the switch is turned
        // off again. After a failed commit there is nothing to undo, and the message gives the
        // settings error instead.
        if (written)
            settings::setBool(init, pass, false);
        Show_Msg(this,
                 QStringLiteral("The Password could not be saved and is not in use") +
                     (written ? QString() : QStringLiteral("\r\n") + settings::lastError()),
                 0, 1);
        G_Answer = QStringLiteral("10");
    } else {
        Show_Msg(this, QStringLiteral("This Password must be used from now on"), 3, 1);
        G_Answer = QStringLiteral("0");
    }
    // Must be set before accept, which runs done: with the flag still down, done would replace the
    // "0" of a stored password with "10".
    answered_ = true;
    accept();
}

void SetPass::MBX2_MouseUp()
{
    if (answered_)
        return;
    G_Answer = QStringLiteral("10");
    answered_ = true;
    reject();
}

bool SetPass::eventFilter(QObject *watched, QEvent *event)
{
    // Once an answer is given, keys no longer reach the button handlers.
    if (event->type() != QEvent::KeyPress || !Key_For(this, watched) || answered_)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    return Help_Keys::Take_Key(this, key, 29, 43,
                               {
                                   {Qt::Key_O, true, [this] { MBX1_MouseUp(); }},
                                   {Qt::Key_C, true, [this] { MBX2_MouseUp(); }},
                                   {Qt::Key_Return, false, [this] { MBX1_MouseUp(); }},
                                   {Qt::Key_Enter, false, [this] { MBX1_MouseUp(); }},
                                   {Qt::Key_Up, false, [this] { focusNextPrevChild(false); }},
                                   {Qt::Key_Down, false, [this] { focusNextPrevChild(true); }},
                               });
}

void SetPass::done(int result)
{
    // Every way out but a stored password answers "cancelled".
    if (!answered_)
        G_Answer = QStringLiteral("10");
    answered_ = true;
    // The opener is released before the base class hides the dialog.
    lock_.release();
    Default_Pointer();
    QDialog::done(result);
}

// Unlike SetPass this dialog is an ordinary child of its opener and uses no lock.
EnterPass::EnterPass(QWidget *opener) : QDialog(opener, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("EnterPass"));
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    resize(Twips_To_Pixels(6708), Twips_To_Pixels(3744));

    ZelLabel1 = caption(this, QStringLiteral("ZelLabel1"), QStringLiteral("Please Enter Password"));
    Place_Twips(ZelLabel1, 1500, 1560, 3700, 330);
    Text1 = password_box(this, QStringLiteral("Text1"), true);
    Place_Twips(Text1, 1500, 2100, 3700, 360);
    MBX1 = button(this, QStringLiteral("MBX1"), QStringLiteral("&OK"));
    Place_Twips(MBX1, 2604, 2880, 1500, 336);
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });

    qApp->installEventFilter(this);
    dress(this, 700);
    Default_Pointer();
}

EnterPass::~EnterPass()
{
    qApp->removeEventFilter(this);
}

void EnterPass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (Text1->isVisible())
        Text1->setFocus();
    Default_Pointer();
}

void EnterPass::MBX1_MouseUp()
{
    if (passed_)
        return;
    // The switch "Pass" is not looked at here; whether to show this dialog at all is up to the
    // caller.
    const QString stored = settings::value(QStringLiteral("init"), QStringLiteral("PassWord"));
    // Nothing stored: an empty entry opens the program.
    const bool right =
        stored.isEmpty() ? Text1->text().isEmpty() : Password_Matches(Text1->text(), stored);
    // The flag must be up before the dialog closes, since reject and eventFilter both depend on
    // it.
    if (right) {
        passed_ = true;
        accept();
        return;
    }
    // There is no second try: one wrong entry shows the message and then ends the program.
    Show_Msg(this, QStringLiteral("Incorrect Password - Ending program now"), 0, 1);
    End_Program(true);
}

void EnterPass::reject()
{
    // The only way on is the right password.
    if (passed_)
        QDialog::reject();
}

bool EnterPass::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !Key_For(this, watched) || passed_)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // There is no entry for cancelling, as the dialog has no such button.
    return Help_Keys::Take_Key(this, key, 29, 18,
                               {
                                   {Qt::Key_O, true, [this] { MBX1_MouseUp(); }},
                                   {Qt::Key_Return, false, [this] { MBX1_MouseUp(); }},
                                   {Qt::Key_Enter, false, [this] { MBX1_MouseUp(); }},
                               });
}

void Show_Set_Pass(QWidget *owner)
{
    // The outcome is left in G_Answer: "0" when the password is stored and in use, otherwise "10".
    SetPass form(owner);
    form.exec();
}

void Show_Enter_Pass(QWidget *owner)
{
    EnterPass form(owner);
    form.exec();
}
