#pragma once

#include "platform/mail_mime.h"
#include "platform/unmarked_mail.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>

// The mail service: the account kept in the settings, messages built and read
// with GMime, sent over SMTP and read from the inbox over IMAP with libcurl.
// Every transfer runs on a thread of its own while the caller's event loop
// keeps the program alive (a watch shows it and can cancel it), and ends when
// the server stays silent for the stall limit, in every phase from the name
// look-up to the goodbye; every failure comes back as a text.

enum class Mail_Security {
    None,      // plain connection, no TLS
    Start_Tls, // plain connection upgraded with STARTTLS, TLS required
    Tls,       // TLS from the start (smtps, imaps)
};

struct Mail_Account {
    QString user_name; // opens every subject
    QString address;   // the sender's address
    QString smtp_host;
    int smtp_port = 587;
    Mail_Security smtp_security = Mail_Security::Start_Tls;
    QString imap_host;
    int imap_port = 993;
    Mail_Security imap_security = Mail_Security::Tls;
    QString login; // the user name on both servers; "" sends without logging in
    // Never stored: the caller keeps it in memory for the run.
    QString password;
    // Seconds a transfer may go without a byte either way before it ends
    // (setting "Stall_Seconds").
    int stall_timeout = 20;
};

// The account from settings section "Mail" (without the password). has_name
// tells whether a name was ever stored; the name offered before that is the
// login's full name.
Mail_Account Load_Mail_Account(bool *has_name = nullptr);
// Stores everything but the password; false (settings::lastError() tells
// why) when the settings could not be written.
bool Store_Mail_Account(const Mail_Account &account);
// The full name of the system login (its GECOS name), else the login name.
QString Login_Full_Name();

QString Security_Text(Mail_Security security);
Mail_Security Security_From_Text(const QString &text, Mail_Security fallback);

// The most a server may send: one line of its replies (its line end not
// counted), and everything it answers to one command (a whole message with
// its pictures). Past either the transfer ends with a message, so a hostile
// server cannot fill the memory. A message the server states larger than the
// answer limit is never fetched.
inline constexpr qsizetype k_mail_line_limit = 32 * 1024;
inline constexpr qsizetype k_mail_answer_limit = 64 * 1024 * 1024;
// The largest message an import fetches: the answer that brings it carries a
// line of its own besides the message.
inline constexpr qsizetype k_mail_message_limit = k_mail_answer_limit - k_mail_line_limit;

// How long a server may take to answer the message's final dot: the mail
// standard's ten minutes (RFC 5321, 4.5.3.2.6), whatever the stall limit.
inline constexpr int k_mail_final_answer_seconds = 10 * 60;

// The text the send dialog answers when the user cancels it.
inline constexpr const char *k_mail_cancelled = "USER CANCELLED PROCESS";

// One transfer as its thread runs it: what it is doing now, and the user's
// wish to stop it. Cancel and the status may be used from any thread; the
// signals reach the objects of the program's thread queued.
class Mail_Transfer : public QObject {
    Q_OBJECT

public:
    void Cancel();
    bool Cancelled() const { return cancelled_; }
    // True once the thread is done and Finished has been delivered.
    bool Done() const { return done_; }
    QString Status() const;

    // For the transfer's thread.
    void Set_Status(const QString &text);
    // Called by Cancel to wake the thread from its waits for the servers
    // (one waker a connection); Add_Waker answers the key that removes it.
    int Add_Waker(std::function<void()> wake);
    void Remove_Waker(int key);
    void Mark_Done();

signals:
    void Status_Changed(const QString &text);
    void Finished();

private:
    mutable std::mutex mutex_;
    QString status_;
    QList<QPair<int, std::function<void()>>> wakers_;
    int next_waker_ = 0;
    std::atomic<bool> cancelled_ = false;
    bool done_ = false;
};

// Shows a transfer while it runs, in the program's thread: returns once the
// transfer is Done or the user cancelled it. Empty: the caller's event loop
// runs meanwhile without taking the user's input.
using Mail_Watch = std::function<void(Mail_Transfer &transfer)>;

// Sends mime to one recipient. Once the whole message has been written to
// the connection, the server has k_mail_final_answer_seconds to accept it,
// and the transfer's status says that it waits for that. False with the
// reason (the server's reply where it gave one); a send cancelled or ended
// by a silent server says whether the message can have reached the server.
// *login_refused tells a log-in the server refused (the password is wrong).
bool Send_Mail(const Mail_Account &account, const QString &to, const QByteArray &mime,
               QString *error, bool *login_refused = nullptr, const Mail_Watch &watch = {});

// The marks of one import.
struct Inbox_Marks {
    // In: the list of messages earlier imports saved without seeing them
    // marked read. Out: as it stands after this import (those still not seen
    // marked, and any this import saved so).
    Unmarked_Mail unmarked;
    int marked = 0; // messages handed over, saved and marked read
    // Messages saved whose mark failed, ending the import: whether the mark
    // can have reached the server (it was sent and its answer never came),
    // or surely did not (never sent).
    int not_marked = 0;
    int not_known = 0;
    // Messages saved (now or by an earlier import) whose mark the server
    // refused, with its answer: they stay in the list and are never taken
    // again, and the import goes on.
    int refused = 0;
    QString refusal;
};

// What an import does with the record mails of the inbox.
enum class Mail_Take {
    Left,     // nothing of the message was taken: it stays as it was
    Held,     // its record is held, to be saved with the next ones
    Save_Now, // held, and what is held is to be saved before the next is fetched
};
// The messages whose records a save is about to write, each with what
// tells its record in its file: noted on disk first (true), or not (false,
// with the reason: then none of them is written).
using Saving_Note =
    std::function<bool(const QList<std::pair<qulonglong, QByteArray>> &saving, QString *why)>;
struct Inbox_Import {
    // Every message, or the unread ones only.
    bool unread_only = true;
    // On the transfer's thread, looking only at the text: whether a message
    // of this subject is one to fetch.
    std::function<bool(const QString &subject)> wanted;
    // On the program's thread: takes a fetched message (and may let go of
    // what it has used of it).
    std::function<Mail_Take(Received_Mail &mail)> take;
    // On the program's thread: saves the records held; answers the UIDs of
    // the messages whose records are now on disk, which are to be marked.
    // Before any record reaches the disk, the save hands `ahead` the
    // messages whose records it is about to write, each with what tells its
    // record in its file (Saving_Word); where ahead answers false (the list
    // could not be noted, *why says why) it writes none of them.
    std::function<QList<qulonglong>(const Saving_Note &ahead)> save;
    // On the program's thread: the list of marks not seen as it stands, its
    // lines of records about to be saved included, to be kept where the
    // next import finds it before those records are written; false, with
    // the reason, when it could not be.
    std::function<bool(const Unmarked_Mail &list, QString *why)> note;
};

// Reads the record mails of the inbox one at a time, so that what an import
// holds is one message (and the records taken so far) whatever the inbox
// holds. The inbox is read without changing it (opened read-only: nothing is
// marked read, moved or deleted) but for the marks of records saved. For
// each unread message (or each message), the first 64 KB of its subject,
// sender, date and Message-ID are read (the headers of many messages at a
// time, each as far as 512 bytes, and a longer one again on its own; where
// that is cut off, each of the fields that it may not hold again on its own;
// its size comes with the list of the inbox); each whose subject `wanted`
// accepts is fetched and handed to `take`, before the next is read:
// - a message the server states larger than k_mail_message_limit is handed
//   over with too_large set, its header only (its body is never fetched);
//   one whose size the server does not state is fetched no further than
//   the limit, and handed over so when it is larger;
// - any other is handed over with its parts (never its note), or with whole
//   false when it is no message GMime can read or is not whole (cut_short
//   set where it was cut short; see Parse_Mail).
// The records held are saved (`save`) when take asks for it and once the
// inbox has been read, each kind's records only once the list of marks not
// seen, noting them as being saved, is on disk (so that a program end at
// any moment of the save brings none twice and loses none), then their
// messages are marked read (the IMAP flag \Seen), many to a
// command, on a connection opened and checked before the first message is
// handed over; marks->marked counts those marks. When the reading fails the
// records held are saved and marked as far as the server lets them be;
// after Cancel they are not saved (their messages stay unread).
// A message of the list is never handed over: it is marked read where it is
// still unread, found under a new UIDVALIDITY by what it carries. A mark the
// server refuses leaves its messages in the list and the import goes on.
// False with the reason when the server cannot be reached, refuses the
// log-in, a read or a mark fails, its list of the inbox misses a message
// (then nothing is handed over) or the transfer is cancelled; the messages
// saved and marked before stay so. Both connections say their goodbye at
// once, so a server silent there holds the import for one stall limit. A
// command of either connection, its opening included, that the news of
// flags changed meanwhile ends is run again on a connection opened afresh
// under the same UIDVALIDITY, eight times at most.
bool Read_Inbox(const Mail_Account &account, const Inbox_Import &inbox_import, QString *error,
                bool *login_refused = nullptr, const Mail_Watch &watch = {},
                Inbox_Marks *marks = nullptr);
