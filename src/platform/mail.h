#pragma once

#include "platform/mail_mime.h"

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

// A message an import took (its record saved) without seeing it marked read:
// by the inbox's UIDVALIDITY and the message's UID.
struct Taken_Mail {
    QByteArray uid_validity;
    qulonglong uid = 0;
    bool operator==(const Taken_Mail &) const = default;
};

// The marks of one import.
struct Inbox_Marks {
    // In: the messages earlier imports took without seeing them marked.
    // Out: those still not seen marked, and any this import took so.
    QList<Taken_Mail> unmarked;
    int marked = 0; // messages handed over and marked read
    // A message handed over whose mark failed, ending the import: whether the
    // mark can have reached the server (it was sent and its answer never
    // came), or surely did not (never sent, or refused).
    int not_marked = 0;
    int not_known = 0;
};

// Reads the record mails of the inbox one at a time, so that what an import
// holds is one message whatever the inbox holds. The inbox is read without
// changing it (opened read-only: nothing is marked read, moved or deleted)
// but for the marks `take` asks for. For each unread message (or each
// message), the first 64 KB of its subject, sender and date are read (the
// headers of many messages at a time, each as far as 512 bytes, and a longer one
// again on its own; its size comes with the list of the inbox); each whose
// subject `wanted` accepts (it runs on the transfer's thread and must only
// look at the text) is handed to `take` on the program's thread (which may
// let go of what it has used), before the next is read:
// - a message the server states larger than k_mail_message_limit is handed
//   over with too_large set, its header only (its body is never fetched);
//   one whose size the server does not state is fetched no further than
//   the limit, and handed over so when it is larger;
// - any other is handed over with its parts (never its note), or with whole
//   false when it is no message GMime can read.
// When take answers true the message is marked read (the IMAP flag \Seen)
// at once, before the next one is fetched, on a connection opened and
// checked before the first message is handed over; marks counts those marks.
// A message of marks->unmarked is never handed over: it is marked read where
// it is still unread.
// False with the reason when the server cannot be reached, refuses the
// log-in, a read or a mark fails, its list of the inbox misses a message
// (then nothing is handed over) or the transfer is cancelled; the messages
// taken and marked before stay so. Both connections say their goodbye at
// once, so a server silent there holds the import for one stall limit.
bool Read_Inbox(const Mail_Account &account, bool unread_only,
                const std::function<bool(const QString &subject)> &wanted,
                const std::function<bool(Received_Mail &mail)> &take, QString *error,
                bool *login_refused = nullptr, const Mail_Watch &watch = {},
                Inbox_Marks *marks = nullptr);
