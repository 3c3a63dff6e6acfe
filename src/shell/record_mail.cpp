#include "shell/record_mail.h"

#include "dressing/messages.h"
#include "platform/files.h"
#include "platform/safe_file.h"
#include "shell/collection_form.h"
#include "shell/damaged_file.h"
#include "shell/mail_forms.h"
#include "store/contact_rec.h"
#include "store/damaged_files.h"
#include "store/item_rec.h"
#include "store/kind_slots.h"
#include "store/record_io.h"
#include "store/record_mail.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/mail_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

const QString k_cancel = QStringLiteral("2");
const QString k_no = QStringLiteral("3");
const QString k_yes = QStringLiteral("1");

// Icons and layouts of the message box.
constexpr int k_icon_stop = 0;
constexpr int k_icon_info = 1;
constexpr int k_icon_question = 2;
constexpr int k_icon_done = 3;
constexpr int k_layout_ok = 1;
constexpr int k_layout_cancel_ok = 2;
constexpr int k_layout_yes_no = 3;
constexpr int k_layout_cancel_yes_no = 4;

// Files that live only while one mail is made: gone on every way out.
class Temp_Files {
public:
    ~Temp_Files() { Remove(); }
    void Add(const QString &path) { paths_ << path; }
    void Remove()
    {
        for (const QString &path : std::as_const(paths_))
            QFile::remove(path);
        paths_.clear();
    }

private:
    QStringList paths_;
};

bool account_complete(const Mail_Account &a, bool has_name, bool receiving)
{
    if (!has_name)
        return false;
    if (receiving)
        return !a.imap_host.isEmpty() && !a.login.isEmpty() && !a.password.isEmpty();
    return !a.address.isEmpty() && !a.smtp_host.isEmpty() &&
           (a.login.isEmpty() || !a.password.isEmpty());
}

QString temp_name(const QString &prefix)
{
    const QString point = QLocale().decimalPoint();
    const QDateTime now = G_Stand_Ins.clock ? G_Stand_Ins.clock() : QDateTime::currentDateTime();
    return prefix + Mail_Time_Stamp(now, point.isEmpty() ? QChar('.') : point[0]) +
           QStringLiteral("_.zel");
}

// A file of the mail, named by the time: a file already at its name is left
// alone (the new one is numbered), and only the file written is attached and
// removed afterwards.
bool write_temp(QString *path, const QByteArray &bytes, Temp_Files *temps, QString *why)
{
    *path = writeNumberedFileSafely(*path, bytes, why);
    if (path->isEmpty())
        return false;
    temps->Add(*path);
    return true;
}

// Makes folder as the program makes its folders; false, with *why the folder
// and the system's reason, when it cannot be made.
bool made(const QString &folder, QString *why)
{
    if (makePrivatePath(folder))
        return true;
    *why = QDir::toNativeSeparators(folder) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// The kind's picture folder (with its trailing separator).
QString picture_folder(const Mail_Kind &kind)
{
    return With_Slash(G_Pic_Dir + QLatin1String(kind.code));
}

// Every transfer shows its window over owner, with Cancel.
Mail_Watch watch_over(QWidget *owner)
{
    return [owner](Mail_Transfer &transfer) { Mail_Transfer_Form::Watch(owner, transfer); };
}

// The messages imports saved without seeing them marked read
// (platform/unmarked_mail.h), kept beside the collections so that the next
// import marks them instead of saving their records again.
const QString k_unmarked_file = QStringLiteral("Unmarked_Mail.txt");

// The list as it is to be kept. A list of nothing is no file, but where the
// list is a link (to a file on another disk, say) the link stays and its
// file is kept, empty. False, with the file and the reason, where it could
// not be written; what is not a regular file is never removed.
bool write_unmarked(const QByteArray &bytes, QString *why = nullptr)
{
    const QString path = Path_In(G_Data_Dir, k_unmarked_file);
    return bytes.isEmpty() && !QFileInfo(path).isSymLink() ? removeFileSafely(path, why)
                                                           : Write_File_Safely(path, bytes, why);
}

// What of the list waits to be settled, for the import's words: its lines
// of records being saved whose kind's file is there but cannot be read
// (counted by the words for that file), and those of a kind the program
// does not have.
struct Unmarked_Waiting {
    QMap<QString, int> unreadable_files;
    int no_kind = 0;
};

// The list with its lines of records being saved when an import ended
// settled: each record looked for in its kind's file in data_dir (each file
// read once), as many records alike as the line counts meaning that it got
// there. A line whose kind's file cannot be read, or that names no kind,
// tells nothing yet: it waits as it is (counted in *waiting, when given).
// Touches no state of the program: it may run on any thread.
QByteArray settle_savings(QByteArray list, const QString &data_dir,
                          Unmarked_Waiting *waiting = nullptr)
{
    using Found = Unmarked_Mail::Saving_Found;
    return Unmarked_Mail::Settle_Savings(std::move(list), [&](const QList<QByteArray> &words) {
        QList<Found> saved(words.size(), Found::Not_Known);
        QList<int> alike(words.size(), 0);
        QHash<QByteArray, QList<qsizetype>> of_kind;
        QHash<QByteArray, QList<std::pair<qsizetype, QByteArray>>> wanted;
        for (qsizetype i = 0; i < words.size(); ++i) {
            QByteArray code;
            qsizetype size = 0;
            QByteArray digest;
            if (!Read_Saving_Word(words[i], &code, &alike[i], &size, &digest))
                continue;
            of_kind[code] << i;
            wanted[code].append({size, digest});
        }
        for (auto at = of_kind.cbegin(); at != of_kind.cend(); ++at) {
            const Mail_Kind *kind = Mail_Kind_Of_Code(QString::fromLatin1(at.key()));
            if (!kind) {
                if (waiting)
                    waiting->no_kind += int(at->size());
                continue;
            }
            QList<int> enough;
            for (const qsizetype i : *at)
                enough << alike[i];
            QString why;
            const QList<int> counts = Count_Records_Like(
                Path_In(data_dir, QLatin1String(kind->file)), wanted.value(at.key()), enough, &why);
            if (counts.isEmpty()) {
                if (waiting)
                    waiting->unreadable_files[why] += int(at->size());
                continue;
            }
            for (qsizetype j = 0; j < at->size(); ++j)
                saved[at->at(j)] =
                    counts[j] >= alike[at->at(j)] ? Found::In_File : Found::Not_In_File;
        }
        return saved;
    });
}

// Keeps the list as it is to be kept from now on. Where it cannot be
// written, the program keeps it in memory with what its file holds instead
// (G_Unmarked_Unwritten), for the next import of this run.
void keep_unmarked(const QByteArray &bytes)
{
    if (write_unmarked(bytes)) {
        G_Unmarked_Unwritten.clear();
        G_Unmarked_Instead.clear();
        return;
    }
    QByteArray instead;
    Read_Whole_File(Path_In(G_Data_Dir, k_unmarked_file), &instead);
    G_Unmarked_Unwritten = bytes;
    G_Unmarked_Instead = std::move(instead);
}

// The list as an import finds it into *list: as the program last meant it
// where it could not be written and the file holds what it held then, else
// the file's; either with its lines of records being saved settled (those
// of this run's own imports whose list could not be written since, and
// those waiting for a file that can be read now; the start-up settled every
// other). False, with *why naming the file and the reason, where something
// is at the list's path that cannot be read (no permission, a link that
// cannot be followed, not a regular file): what it holds is not known, so
// nothing of it is written then.
bool unmarked_to_import(QByteArray *list, Unmarked_Waiting *waiting, QString *why)
{
    QByteArray found;
    if (const FileReadStatus read =
            readRegularFile(Path_In(G_Data_Dir, k_unmarked_file), &found, why);
        read != FileReadStatus::Read && read != FileReadStatus::Missing)
        return false;
    const bool meant = !G_Unmarked_Instead.isEmpty() && found == G_Unmarked_Instead;
    if (meant)
        found = G_Unmarked_Unwritten;
    *list = settle_savings(found, G_Data_Dir, waiting);
    if (meant || *list != found)
        keep_unmarked(*list);
    return true;
}

// A file made at path holding bytes, synced once; a file already there is
// never replaced.
bool write_new_file(const QString &path, const QByteArray &bytes, QString *why)
{
    SafeFile file(path);
    file.setReplaceExisting(false);
    if (file.open() && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *why = file.errorString();
    return false;
}

// A received attachment's name as a file name of our own: its last part,
// and a fixed name for anything that is not a bare file name.
QString saved_name(const QString &sent)
{
    const QString name = QFileInfo(sent).fileName();
    return Is_Bare_File_Name(name) ? name : QStringLiteral("attachment");
}

} // namespace

// Settled before any form can change a collection, so that what the saves
// wrote decides. Each line of a record being saved becomes a plain line
// where the kind's file holds the record (the next import marks its message
// read and never takes it again) and goes where it does not (its message,
// never marked, is taken again). After that no line depends on a record's
// bytes: a record the collector changes or deletes, or one a save writes
// otherwise than it came (a character outside the code page written as a
// save writes it), changes nothing that the next import does with its
// message, so nothing done after the start brings a record twice or loses
// one.
struct Record_Mail_Settling::Work {
    QString data_dir;
    QByteArray found;   // the list as read
    QByteArray settled; // as it is to be kept
    bool read = false;  // else no list, or one that cannot be read: left as it is
    std::thread thread;
};

Record_Mail_Settling::Record_Mail_Settling() : work_(std::make_unique<Work>())
{
    G_Unmarked_Unwritten.clear();
    G_Unmarked_Instead.clear();
    work_->data_dir = G_Data_Dir;
    work_->thread = std::thread([work = work_.get()] {
        work->read = Read_Whole_File(Path_In(work->data_dir, k_unmarked_file), &work->found);
        if (work->read)
            work->settled = settle_savings(work->found, work->data_dir);
    });
}

Record_Mail_Settling::~Record_Mail_Settling()
{
    Finish();
}

void Record_Mail_Settling::Finish()
{
    if (!work_->thread.joinable())
        return;
    work_->thread.join();
    if (work_->read && work_->settled != work_->found)
        keep_unmarked(work_->settled);
}

void Settle_Record_Mail_Savings()
{
    Record_Mail_Settling().Finish();
}

bool Mail_Sign_On(QWidget *owner, bool receiving, Mail_Account *account, QString *error)
{
    bool has_name = false;
    Mail_Account a = Load_Mail_Account(&has_name);
    a.password = G_Mail_Password;
    // Shown at the first sign-on of a run, so that a wrong server or user
    // name can be corrected, and whenever something is missing (a refused
    // password is forgotten).
    if (!G_Mail_Logged_On || !account_complete(a, has_name, receiving)) {
        Mail_Sign_On_Form prompt(owner, a);
        if (prompt.exec() != QDialog::Accepted) {
            *error = QString::fromLatin1(k_mail_cancelled);
            return false;
        }
        a = prompt.Account();
        // The account works for this run even when it cannot be stored.
        Settings_Saved(owner, Store_Mail_Account(a));
        G_Mail_Password = a.password;
        G_Mail_Logged_On = true;
        if (!account_complete(a, true, receiving)) {
            *error =
                receiving
                    ? QStringLiteral("The incoming mail server, user name and password are needed")
                    : QStringLiteral(
                          "The sender's address and the outgoing mail server are needed");
            return false;
        }
    }
    *account = a;
    return true;
}

bool Send_With_Window(QWidget *owner, const Mail_Account &account, const Mail_Outgoing &mail,
                      QString *error)
{
    Mail_Send_Form window(owner, mail);
    if (window.exec() != QDialog::Accepted) {
        *error = QString::fromLatin1(k_mail_cancelled);
        return false;
    }
    const Mail_Outgoing sent = window.Mail();
    QByteArray mime;
    if (!Build_Mail(sent, &mime, error))
        return false;
    bool refused = false;
    const bool sent_ok = Send_Mail(account, sent.to, mime, error, &refused, watch_over(owner));
    // A password the server refused is asked for again next time.
    if (refused)
        G_Mail_Password.clear();
    return sent_ok;
}

bool Mail_To_Address(QWidget *owner, const QString &address, const QString &subject_tail,
                     const QString &note, const QStringList &attachments, QString *error)
{
    Mail_Account account;
    if (!Mail_Sign_On(owner, false, &account, error))
        return false;
    Mail_Outgoing mail;
    mail.from = account.address;
    mail.to = address.trimmed();
    mail.subject = account.user_name + subject_tail;
    mail.note = note;
    mail.attachments = attachments;
    return Send_With_Window(owner, account, mail, error);
}

void Mail_Wish_List(QWidget *editor, const std::function<void()> &render)
{
    const QString aborting =
        QStringLiteral("Aborting : Please select a receipient before trying again");
    const QList<Contact_Rec> contacts = Read_Contacts_File();
    // A contacts file with no contact in it ends at once.
    if (contacts.isEmpty() && File_Exists(Contacts_Path())) {
        Show_Msg(editor, aborting, k_icon_stop, k_layout_ok);
        return;
    }
    Fill_Contact_Table(contacts);
    int row = -1;
    for (;;) {
        G_Answer.clear();
        if (const Handovers::Opener picker = G_Handovers.record_picker)
            picker(editor);
        bool number = false;
        row = G_Answer.trimmed().toInt(&number);
        if (!number || row < 0 || row >= contacts.size()) {
            Show_Msg(editor, aborting, k_icon_stop, k_layout_ok);
            return;
        }
        if (contacts[row].Email.trimmed().isEmpty()) {
            Show_Msg(
                editor,
                QStringLiteral("Aborting : Please enter E-Mail address\r\n(open the record in the "
                               "Address Book) before trying again"),
                k_icon_stop, k_layout_ok);
            return;
        }
        Show_Msg(editor,
                 QStringLiteral("Mailing Current Record to :\r\n") + G_Table(row, 1) +
                     QStringLiteral("\r\nat ") + G_Table(row, 2) +
                     QStringLiteral("\r\nPlease press < send > when your e-mail program opens"),
                 k_icon_question, k_layout_cancel_yes_no);
        if (G_Answer == k_cancel)
            return;
        if (G_Answer != k_no)
            break;
    }
    Show_Msg(
        editor,
        QStringLiteral("You must be connected to the internet to send the message\r\notherwise "
                       "the computer will hang"),
        k_icon_stop, k_layout_ok);

    QString failure;
    Mail_Account account;
    if (Mail_Sign_On(editor, false, &account, &failure)) {
        Temp_Files temps;
        const QString picture = G_Data_Dir + Quote_Picture_Name();
        temps.Add(picture);
        render();
        Mail_Outgoing mail;
        mail.from = account.address;
        mail.to = contacts[row].Email;
        mail.subject = account.user_name + QStringLiteral(" is sending you a Wish List");
        mail.note = QStringLiteral("Please see attachment\r\n");
        if (QFileInfo(picture).isFile())
            mail.attachments << picture;
        Send_With_Window(editor, account, mail, &failure);
    }
    if (!failure.isEmpty())
        Show_MsgL(editor, QStringLiteral("Error ") + failure, k_icon_stop, k_layout_ok);
    else
        Show_Msg(editor, QStringLiteral("Wish List Sent"), k_icon_info, k_layout_ok);
}

void Mail_Record(Collection_Form &form)
{
    QWidget *owner = form.Widget();
    if (!form.Save_Record(G_Cur_Rec))
        return;
    const Mail_Kind *kind = Mail_Kind_Of_Code(form.Kind_Code());
    if (!kind || G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size())
        return;
    const bool quote = G_Edit_Quote;

    // The contact, picked from the contacts file as it was last saved.
    const QList<Contact_Rec> contacts = Read_Contacts_File();
    Fill_Contact_Table(contacts);
    int row = -1;
    for (;;) {
        G_Answer.clear();
        if (const Handovers::Opener picker = G_Handovers.record_picker)
            picker(owner);
        bool number = false;
        row = G_Answer.trimmed().toInt(&number);
        if (!number || row < 0 || row >= contacts.size()) {
            Show_Msg(owner,
                     QStringLiteral("Aborting : Please select a receipient before trying again"),
                     k_icon_stop, k_layout_ok);
            return;
        }
        if (contacts[row].Email.trimmed().isEmpty()) {
            Show_Msg(owner, QStringLiteral("Please enter E-Mail address\r\nbefore trying again"),
                     k_icon_stop, k_layout_ok);
            if (const auto book = G_Handovers.contacts_mail)
                book(owner, contacts, row);
            return;
        }
        Show_Msg(owner,
                 (quote ? QStringLiteral("Mailing Current Record and Quote to :")
                        : QStringLiteral("Mailing Current Record to :")) +
                     QStringLiteral("\r\n") + G_Table(row, 1) + QStringLiteral(" at ") +
                     G_Table(row, 2) +
                     QStringLiteral("\r\nPlease press < send > when your e-mail program opens"),
                 k_icon_question, k_layout_cancel_yes_no);
        if (G_Answer == k_cancel)
            return;
        if (G_Answer != k_no)
            break;
    }
    const QString address = contacts[row].Email;

    Temp_Files temps;
    QString failure;
    const auto fail = [&failure](const QString &text) {
        if (failure.isEmpty())
            failure = text;
    };
    const Item_Rec current = G_Records[G_Cur_Rec];
    const int index = G_Cur_Rec;

    // A music disc's tracks travel in a file of their own.
    QString track_file;
    if (!quote && QLatin1String(kind->code) == QLatin1String("V") && current.Media_Type() == 2) {
        G_Cd_Tracks = Load_Tracks(current.Fields[Video_Field::Title]);
        track_file = G_Data_Dir + temp_name(QStringLiteral("temp2_"));
        if (QString why;
            !write_temp(&track_file, Mail_Track_Bytes(G_Tracks, G_Cd_Tracks), &temps, &why))
            fail(QStringLiteral("The track file could not be written: ") + why);
    }

    // A quotation's sheet shows no amounts: they are 0 in memory until the
    // editor is done, and put back on every way out.
    struct Amounts_Back {
        int index;
        std::array<Money, 6> amounts;
        bool armed = false;
        void Restore()
        {
            if (armed && index < G_Records.size())
                G_Records[index].Amounts = amounts;
            armed = false;
        }
        ~Amounts_Back() { Restore(); }
    } amounts_back{index, current.Amounts};
    QString record_file;
    if (quote) {
        G_Records[index].Amounts.fill(0);
        amounts_back.armed = true;
    } else {
        Show_MsgL(owner, QStringLiteral("Do you wish to send the financial data ?"),
                  k_icon_question, k_layout_yes_no);
        const bool with_amounts = G_Answer != k_no;
        record_file = G_Data_Dir + temp_name(QStringLiteral("temp_"));
        if (QString why;
            !write_temp(&record_file, Mail_Record_Bytes(current, with_amounts), &temps, &why))
            fail(QStringLiteral("The record file could not be written: ") + why);
    }

    Mail_Account account;
    QString sign_on_error;
    const bool signed_on = Mail_Sign_On(owner, false, &account, &sign_on_error);
    if (!signed_on)
        fail(sign_on_error);

    Mail_Outgoing mail;
    mail.from = account.address;
    mail.to = address;
    // A file that is not there is passed over, as a mail program does.
    const auto attach = [&mail](const QString &path) {
        if (QFileInfo(path).isFile())
            mail.attachments << path;
    };
    if (quote) {
        mail.subject = Quote_Mail_Subject(account.user_name);
        G_Edit_Text.clear();
        Show_MsgL(owner, QStringLiteral("Please type the required quotation text now"), k_icon_info,
                  k_layout_ok);
        Show_MsgL(owner,
                  QStringLiteral("Press Quit in the Editor\r\nwhen you have completed the quote"),
                  k_icon_info, k_layout_ok);
        G_Pages = 0;
        if (const Handovers::Opener editor = G_Handovers.editor)
            editor(nullptr);
        else
            fail(QStringLiteral("The editor is not available"));
        const QString picture = G_Data_Dir + Quote_Picture_Name();
        temps.Add(picture);
        const int pages = qMax(0, G_Pages);
        for (int n = 1; n <= pages; ++n)
            temps.Add(G_Data_Dir + Quote_Page_Name(n));
        mail.note = Quote_Mail_Note(1 + pages);
        amounts_back.Restore();
        attach(picture);
        for (int n = 1; n <= pages; ++n)
            attach(G_Data_Dir + Quote_Page_Name(n));
    } else {
        mail.subject = Record_Mail_Subject(account.user_name, *kind);
        mail.note = Record_Mail_Note(*kind);
        attach(record_file);
        for (int slot : Mail_Pic_Slots(kind->sent_pics)) {
            const QString &name = current.Fields[size_t(slot)];
            // Only a bare file name in the kind's folder is ever attached.
            if (name.trimmed().size() > 4 && Is_Bare_File_Name(name))
                attach(Path_In(picture_folder(*kind), name));
        }
        if (!track_file.isEmpty())
            attach(track_file);
    }

    Show_MsgL(owner,
              QStringLiteral("You MUST be have an open internet connection before proceeding"),
              k_icon_stop, k_layout_cancel_ok);
    if (G_Answer == k_cancel)
        return;

    if (failure.isEmpty()) {
        QString send_error;
        if (!Send_With_Window(owner, account, mail, &send_error))
            fail(send_error);
    }
    temps.Remove();
    if (!failure.isEmpty())
        Show_MsgL(owner, QStringLiteral("Error ") + failure, k_icon_stop, k_layout_ok);
    else
        Show_Msg(owner,
                 quote ? QStringLiteral("Quotation Sent") : QStringLiteral("Current Record Sent"),
                 k_icon_done, k_layout_ok);
}

Mail_Take Import_Batch::Take(Received_Mail &mail)
{
    const Mail_Kind *kind = Mail_Kind_Of_Subject(mail.subject);
    if (!kind)
        return Mail_Take::Left;
    const auto leave_out = [&] {
        result_->left_out << Left_Out_Mail{.from = mail.from,
                                           .date = mail.date,
                                           .subject = mail.subject,
                                           .size = mail.size,
                                           .too_large = mail.too_large,
                                           .cut_short = mail.cut_short};
        return Mail_Take::Left;
    };
    Item_Rec facts;
    if (!mail.whole || mail.attachments.isEmpty() ||
        !Check_Received_Record(mail.attachments[0].bytes, *kind, &facts))
        return leave_out();
    const qsizetype count = mail.attachments.size();
    const bool music =
        QLatin1String(kind->code) == QLatin1String("V") && facts.Media_Type() == 2 && count > 1;
    if (music && !Check_Received_Tracks(mail.attachments[count - 1].bytes))
        return leave_out();

    // The record's pictures are saved before its record, each written
    // straight into the kind's picture folder, and the message is marked
    // read only once its record is on disk: a message left unread comes
    // whole at the next import, and these steps give the same files again.
    // Pictures are named exactly as the record names them; one already in
    // the folder is kept.
    const QString pictures = picture_folder(*kind);
    for (qsizetype k = 1; k < count; ++k) {
        const QString name = saved_name(mail.attachments[k].file_name);
        for (int slot : Mail_Pic_Slots(kind->matched_pics)) {
            const QString &wanted = facts.Fields[size_t(slot)];
            if (wanted.isEmpty() || name.compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            QString why;
            if (!File_Exists(Path_In(pictures, wanted)) &&
                !(made(pictures, &why) &&
                  write_new_file(pictures + wanted, mail.attachments[k].bytes, &why))) {
                if (result_->failure.isEmpty())
                    result_->failure =
                        QStringLiteral("A received picture could not be saved: ") + why;
                return Mail_Take::Left;
            }
            break;
        }
        if (!music || k < count - 1)
            mail.attachments[k].bytes = QByteArray();
    }

    Held_Record held;
    held.kind = kind;
    held.uid = mail.uid;
    held.record = std::move(mail.attachments[0].bytes);
    held.record.squeeze();
    held.music = music;
    if (music) {
        held.disc.name = facts.Fields[Video_Field::Title];
        held.disc.tracks = std::move(mail.attachments[count - 1].bytes);
        held.disc.tracks.squeeze();
    }
    bytes_ += held.record.size() + held.disc.tracks.size();
    held_ << std::move(held);
    return bytes_ >= k_held_bytes ? Mail_Take::Save_Now : Mail_Take::Held;
}

QList<qulonglong> Import_Batch::Save(const Saving_Note &ahead)
{
    QList<qulonglong> saved;
    const auto fail = [this](const QString &text) {
        if (result_->failure.isEmpty())
            result_->failure = text;
    };
    // A file another program changed, kept in the backup folder before its
    // records were added, is told with the import's other words at its end.
    auto told_before = std::exchange(G_Handovers.file_notice, [this](const QString &text) {
        if (!result_->damaged.contains(text))
            result_->damaged << text;
    });
    const auto tell_as_before =
        qScopeGuard([&] { G_Handovers.file_notice = std::move(told_before); });
    // A damaged file met here is copied and told as opening its form does.
    const auto damaged = [this](const QString &path) {
        return [this, path](const Load_Report &found) {
            bool kept = false;
            const QString told = Keep_Damaged_File_Quietly(path, found, &kept);
            if (!told.isEmpty() && !result_->damaged.contains(told))
                result_->damaged << told;
        };
    };
    // A music disc's tracks are saved before its record: a record whose
    // tracks are there is whole, and a disc saved again takes the place of
    // its tracks.
    QList<Received_Disc> discs;
    for (const Held_Record &h : std::as_const(held_))
        if (h.music)
            discs << h.disc;
    bool tracks_saved = true;
    if (!discs.isEmpty()) {
        QString why;
        tracks_saved = Save_Received_Tracks(discs, &why, damaged(Tracks_Path()));
        if (!tracks_saved)
            fail(QStringLiteral("The tracks could not be saved: ") + why);
    }
    // Each kind's file loaded and written once, its new records in the
    // order they came. Before the file is written, the list of marks not
    // seen notes each record's message as being saved, with the kind, the
    // record's digest and how many records of the file are to be like it:
    // written, synced and renamed first, so that wherever the program ends,
    // the next import finds each message either in the list with its record
    // in the file (it is marked, never taken again) or in the list with its
    // record not there, or not in the list at all (it is taken again). No
    // end brings a record twice or loses one.
    for (const Mail_Kind &kind : k_mail_kinds) {
        QList<QByteArray> records;
        QList<qulonglong> uids;
        for (const Held_Record &h : std::as_const(held_))
            if (h.kind == &kind && (!h.music || tracks_saved)) {
                records << h.record;
                uids << h.uid;
            }
        if (records.isEmpty())
            continue;
        const auto note_ahead = [&](const QList<int> &present, QString *why) {
            if (!ahead)
                return true;
            QList<std::pair<qulonglong, QByteArray>> saving;
            QHash<QByteArray, int> alike; // of this save, by digest
            for (qsizetype i = 0; i < records.size(); ++i) {
                const QByteArray digest =
                    QCryptographicHash::hash(records[i], QCryptographicHash::Sha256);
                saving.append(
                    {uids[i], Saving_Word(QByteArray(kind.code), present[i] + ++alike[digest],
                                          records[i].size(), digest)});
            }
            return ahead(saving, why);
        };
        const QString file = Path_In(G_Data_Dir, QLatin1String(kind.file));
        if (QString why; !Append_Record_Bytes(file, records, &why, note_ahead, damaged(file))) {
            fail(QStringLiteral("The records could not be saved: ") + why);
            continue;
        }
        result_->imported += int(records.size());
        saved += uids;
    }
    held_.clear();
    bytes_ = 0;
    return saved;
}

QString Left_Out_Text(const QList<Left_Out_Mail> &left_out)
{
    if (left_out.isEmpty())
        return {};
    // A box of some lines: the first ones named, the rest counted.
    constexpr qsizetype k_named = 12;
    QLocale bytes = QLocale::c();
    bytes.setNumberOptions(QLocale::DefaultNumberOptions); // "67,076,097"
    QString text = QStringLiteral("%1 received message(s) that look like record mails were not "
                                  "imported and stay unread:")
                       .arg(left_out.size());
    for (qsizetype i = 0; i < left_out.size() && i < k_named; ++i) {
        const Left_Out_Mail &m = left_out[i];
        // A message just over the limit would read as no larger than it in
        // megabytes: one too large is sized in bytes, as the limit is.
        const QString size =
            m.size < 0 ? QStringLiteral("size unknown")
            : m.too_large
                ? QStringLiteral("%1 bytes").arg(bytes.toString(m.size))
                : QLocale::c().formattedDataSize(m.size, 1, QLocale::DataSizeTraditionalFormat);
        text += QStringLiteral("\r\n\"%1\" from %2, %3, %4: ")
                    .arg(m.subject, m.from.isEmpty() ? QStringLiteral("(no sender)") : m.from,
                         m.date.isEmpty() ? QStringLiteral("(no date)") : m.date, size);
        text += m.too_large ? QStringLiteral("larger than the %1 bytes a message may have")
                                  .arg(bytes.toString(k_mail_message_limit))
                : m.cut_short ? QStringLiteral("it was cut short")
                              : QStringLiteral("its record could not be read");
    }
    if (left_out.size() > k_named)
        text += QStringLiteral("\r\nand %1 more").arg(left_out.size() - k_named);
    return text;
}

void Mail_Import(Collection_Form &form)
{
    QWidget *owner = form.Widget();
    if (!form.Save_Record(G_Cur_Rec))
        return;
    Mail_Account account;
    QString error;
    if (!Mail_Sign_On(owner, true, &account, &error)) {
        Show_MsgL(owner, QStringLiteral("Error ") + error, k_icon_stop, k_layout_ok);
        return;
    }
    Show_MsgL(owner, QStringLiteral("Import newly received Records Only?"), k_icon_question,
              k_layout_cancel_yes_no);
    if (G_Answer == k_cancel)
        return;
    const bool unread_only = G_Answer == k_yes;

    // The messages earlier imports saved without seeing them marked read
    // are never saved again: a list of them that is there but cannot be
    // read ends the import before anything is fetched, saved or marked,
    // and is left as it is.
    QByteArray unmarked;
    Unmarked_Waiting waiting;
    if (QString why; !unmarked_to_import(&unmarked, &waiting, &why)) {
        Show_MsgL(owner,
                  QStringLiteral("Error The list of imported messages not yet marked read cannot "
                                 "be read: %1\r\nNothing was imported, so that no record comes "
                                 "twice. The list is left as it is; import again once it can be "
                                 "read.")
                      .arg(why),
                  k_icon_stop, k_layout_ok);
        return;
    }

    // Nothing typed is lost: the open collection is written first, as
    // "Save All" writes it, since the import reloads it from its file once
    // it is done. It is the form's own collection, whatever another window
    // left in G_Kind.
    const QString open_kind = form.Kind_Code();
    if (const Mail_Kind *open = Mail_Kind_Of_Code(open_kind)) {
        const QString file = Path_In(G_Data_Dir, QLatin1String(open->file));
        if (QString why; !Save_Records(file, G_Rec_Last, &why)) {
            Show_MsgL(owner,
                      QStringLiteral("Error The records could not be saved:\r\n%1\r\nNothing was "
                                     "imported.")
                          .arg(why),
                      k_icon_stop, k_layout_ok);
            return;
        }
    }

    // One message at a time: fetched and its record held; the records held
    // saved together, then their messages marked read. Those an earlier
    // import saved without seeing them marked are marked, never saved again;
    // those it was saving when it ended are looked for in their files first.
    Mail_Import_Result result;
    Import_Batch batch(&result);
    bool refused = false;
    Inbox_Marks marks;
    marks.unmarked =
        Unmarked_Mail(std::move(unmarked), Unmarked_Account_Key(account.login, account.imap_host));
    Inbox_Import inbox;
    inbox.unread_only = unread_only;
    inbox.wanted = [](const QString &subject) { return Mail_Kind_Of_Subject(subject) != nullptr; };
    inbox.take = [&](Received_Mail &mail) { return batch.Take(mail); };
    inbox.save = [&](const Saving_Note &ahead) { return batch.Save(ahead); };
    inbox.note = [&](const Unmarked_Mail &list, QString *why) {
        QString reason;
        if (write_unmarked(list.File(), &reason))
            return true;
        *why = QStringLiteral("the list of imported messages not yet marked read could not be "
                              "written (%1), so none of them was saved: their messages stay "
                              "unread for a later import")
                   .arg(reason);
        return false;
    };
    const bool read = Read_Inbox(account, inbox, &error, &refused, watch_over(owner), &marks);
    if (marks.unmarked.Changed())
        keep_unmarked(marks.unmarked.File());
    if (const Mail_Kind *open = Mail_Kind_Of_Code(open_kind)) {
        // A reading back that ran out of memory is noted now, before a later
        // save could write over the file, and told with the import's other
        // words at its end.
        const QString file = Path_In(G_Data_Dir, QLatin1String(open->file));
        Load_Report found;
        G_Rec_Last = Load_Records(file, &found);
        bool kept = false;
        if (const QString text = Keep_Damaged_File_Quietly(file, found, &kept);
            !text.isEmpty() && !result.damaged.contains(text))
            result.damaged << text;
    }
    // What a server that refuses the marks, and an inbox renumbered since
    // an earlier import, mean for the records. Every record saved had its
    // message in the list on disk before it was written, and a line leaves
    // the list only once its message is seen marked, so the list on disk
    // holds every message refused, whatever became of the last writing.
    QStringList told;
    if (marks.refused > 0)
        told << QStringLiteral(
                    "The mail server refused to mark %1 imported message(s) read (\"%2\"). "
                    "Their records are saved, and later imports leave these messages "
                    "out while they stay unread. To have them marked read, mark them "
                    "in another mail program, or ask whoever keeps the mail server to "
                    "let this account mark its messages.")
                    .arg(marks.refused)
                    .arg(marks.refusal);
    // What of the list could not be settled, once the import has read it
    // against the inbox.
    if (marks.unmarked.Settled()) {
        for (auto at = waiting.unreadable_files.cbegin(); at != waiting.unreadable_files.cend();
             ++at)
            told << QStringLiteral("%1 imported message(s) wait until their records' file can be "
                                   "read (%2): they are neither imported again nor marked read "
                                   "before then.")
                        .arg(*at)
                        .arg(at.key());
        if (const int unreadable = marks.unmarked.Unreadable() + waiting.no_kind; unreadable > 0)
            told << QStringLiteral("The list of imported messages not yet marked read (%1) holds "
                                   "%2 line(s) that cannot be read. They are kept as they are; "
                                   "the messages they name may stay unread, or their records "
                                   "come again.")
                        .arg(QDir::toNativeSeparators(Path_In(G_Data_Dir, k_unmarked_file)))
                        .arg(unreadable);
    }
    if (marks.unmarked.Unknown() > 0)
        told << QStringLiteral("The mail server has numbered the inbox anew since an earlier "
                               "import saved %1 record(s) whose messages it did not see marked "
                               "read, and those messages carry nothing to know them by: records "
                               "saved earlier may have come again.")
                    .arg(marks.unmarked.Unknown());
    if (!read) {
        if (refused)
            G_Mail_Password.clear();
        // What is known of the marks of records saved: not made, or sent
        // with their answer cut off. Their messages are in the list.
        QString unmarked;
        if (marks.not_marked > 0)
            unmarked = QStringLiteral("\r\n%1 imported message(s) could not be marked read: the "
                                      "next import marks them without importing them again.");
        else if (marks.not_known > 0)
            unmarked = QStringLiteral("\r\nWhether %1 imported message(s) were marked read is not "
                                      "known: the next import marks them if they are not, "
                                      "without importing them again.");
        if (!unmarked.isEmpty())
            unmarked = unmarked.arg(marks.not_marked + marks.not_known);
        Show_MsgL(owner, QStringLiteral("Error ") + error + unmarked, k_icon_stop, k_layout_ok);
        if (result.imported == 0 && result.left_out.isEmpty() && result.failure.isEmpty() &&
            result.damaged.isEmpty() && told.isEmpty())
            return;
    }
    for (const QString &text : std::as_const(result.damaged))
        Show_MsgL(owner, text, k_icon_stop, k_layout_ok);
    if (!result.failure.isEmpty())
        Show_MsgL(owner, QStringLiteral("Error ") + result.failure, k_icon_stop, k_layout_ok);
    for (const QString &text : std::as_const(told))
        Show_MsgL(owner, text, k_icon_stop, k_layout_ok);
    if (result.imported > 0)
        Show_MsgL(owner,
                  QString::number(result.imported) + QStringLiteral(" Record(s) now Imported"),
                  k_icon_done, k_layout_ok);
    else
        Show_MsgL(owner, QStringLiteral("No Record available to import"), k_icon_info, k_layout_ok);
    if (!result.left_out.isEmpty())
        Show_MsgL(owner, Left_Out_Text(result.left_out), k_icon_stop, k_layout_ok);
}
