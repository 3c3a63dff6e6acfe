#pragma once

#include "platform/mail.h"
#include "store/track_rec.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Collection_Form;
class QWidget;
struct Mail_Kind;

// Sending the record on show, or a quotation for it, to a contact, and
// importing the records other installations sent (the collection forms'
// "Import/Export" items call these; the editor mails through
// Mail_To_Address).

// Settles what a program end in the middle of an import left in the list
// of record mails saved and not seen marked read (Unmarked_Mail.txt in the
// data folder), from the files alone: each message whose record was being
// saved stays in the list, to be marked read by the next import, where its
// kind's file holds the record, and leaves it, to be imported again, where
// the file does not. A line whose kind's file is there but cannot be read
// (a folder in its place, a link whose disk is away) waits as it is, and
// its message is neither taken nor marked, until the file can be read. Set-up
// calls it once it has moved to another data folder, before any form can
// change a collection there; the start-up settles through
// Record_Mail_Settling.
void Settle_Record_Mail_Savings();

// The same settling in two halves, so that the program shows its splash
// while it reads the files: made, it starts reading the list and the kinds'
// files it names on a thread of its own (from the data folder of that
// moment); Finish waits for that and keeps the list as settled, on the
// program's thread. The destructor finishes what was not. Nothing may write
// the list or a collection in between.
class Record_Mail_Settling {
public:
    Record_Mail_Settling();
    ~Record_Mail_Settling();
    Record_Mail_Settling(const Record_Mail_Settling &) = delete;
    Record_Mail_Settling &operator=(const Record_Mail_Settling &) = delete;
    void Finish();

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

// Signs on to the mail service: the account from the settings and the
// password of this run. The log-on prompt over owner comes at the first
// sign-on of the run and whenever something is missing (receiving needs the
// incoming server, user name and password); what it changes is stored, the
// password never. False, with the reason, when the prompt was cancelled or
// left the account incomplete.
bool Mail_Sign_On(QWidget *owner, bool receiving, Mail_Account *account, QString *error);

// Composes the message, shows it in the send window over owner and sends what
// the user sends. False with the reason: k_mail_cancelled when the window was
// cancelled or closed, else the failure (the server's reply where it gave one).
bool Send_With_Window(QWidget *owner, const Mail_Account &account, const Mail_Outgoing &mail,
                      QString *error);

// The editor's e-mail: signs on, then sends one message to address with the
// subject the user's name & subject_tail, the note and the files attached in
// order, through the send window. False with the reason as above.
bool Mail_To_Address(QWidget *owner, const QString &address, const QString &subject_tail,
                     const QString &note, const QStringList &attachments, QString *error);

// The editor's "&E-Mail" in wish-list mode: picks a contact from the
// contacts file (picker and messages over editor), then mails the document
// rendered by render (which writes "Q.jpg" in the data folder: the editor's
// GetRTF) with the subject the user's name & " is sending you a Wish List".
// The picture is deleted before the closing message.
void Mail_Wish_List(QWidget *editor, const std::function<void()> &render);

// The record on show (G_Records(G_Cur_Rec) of the form's kind) to a contact
// picked from the contacts file; a quotation while G_Edit_Quote is set.
void Mail_Record(Collection_Form &form);

// Imports the record mails of the inbox into their kinds' files and leaves
// G_Records holding the open kind's file (the caller sorts and shows record
// 0).
void Mail_Import(Collection_Form &form);

// A received message that looked like a record mail (its subject ends as
// one does) and was not imported: it stays unread in the inbox.
struct Left_Out_Mail {
    QString from;
    QString date;
    QString subject;
    qint64 size = -1; // as the server stated it, -1 unknown
    bool too_large = false;
    bool cut_short = false; // stored cut short; neither: it could not be read
};

// What an import has done so far: the records imported, the messages left
// out, the first failure to write a file and what was told of the damaged
// files it met (each copied into the backup folder where it could be) and
// of files another program had changed (kept there before they were
// written).
struct Mail_Import_Result {
    int imported = 0;
    QList<Left_Out_Mail> left_out;
    QString failure;
    QStringList damaged;
};

// The records an import has taken and not saved yet: each received record
// mail's record is held as the bytes it came as (with a music disc's
// tracks), its pictures already written into the kind's picture folder;
// the records held are saved together, each kind's file loaded and written
// once for all of them, so that the cost of a record does not grow with the
// collection.
class Import_Batch {
public:
    explicit Import_Batch(Mail_Import_Result *result) : result_(result) {}
    // Takes one received message: when it is a record mail whose record
    // (and tracks) can be read and whose pictures could be saved, holds its
    // record; a message too large to be fetched, one cut short, one that
    // could not be read and one whose pictures could not be written are told
    // in the result.
    // Its attachments' bytes are let go (the record's are held). Save_Now
    // once the records held take k_held_bytes.
    Mail_Take Take(Received_Mail &mail);
    // Saves the records held (a music disc's tracks before its record) and
    // lets them go: the UIDs of the messages whose records are on disk now.
    // Each kind's records are handed to ahead (with what tells each in its
    // file) before its file is written, and are not written where it
    // answers false. A file that cannot be written keeps its records out,
    // told in the result. A damaged file with no copy yet is treated as its
    // form treats it: copied into the backup folder, told in the result,
    // then written with every record read and the new ones.
    QList<qulonglong> Save(const Saving_Note &ahead = {});

    // What the records held may take before they are saved.
    static constexpr qsizetype k_held_bytes = 8 * 1024 * 1024;

private:
    struct Held_Record {
        const Mail_Kind *kind = nullptr;
        qulonglong uid = 0;
        QByteArray record;
        bool music = false;
        Received_Disc disc;
    };
    Mail_Import_Result *result_;
    QList<Held_Record> held_;
    qsizetype bytes_ = 0;
};

// The closing message of an import for the messages it left out (empty for
// none): each named by its sender, date, subject and size, and why.
QString Left_Out_Text(const QList<Left_Out_Mail> &left_out);
