#pragma once

#include "outside_service.h"
#include "test_ends.h"

#include <QString>
#include <QTemporaryDir>

class QProcess;

// A real mail system of the test's own on loopback ports it picks: an SMTP
// server (aiosmtpd) that delivers every message into a Maildir, and an IMAP
// server (Dovecot) that serves that Maildir as the inbox of one user. A
// recipient whose address contains "refuse" is refused with a 550 reply.
// Both programs are found on PATH, aiosmtpd run by the Python its command
// names.
class Mail_Servers {
public:
    Mail_Servers();
    ~Mail_Servers();
    Mail_Servers(const Mail_Servers &) = delete;
    Mail_Servers &operator=(const Mail_Servers &) = delete;

    bool ok() const { return ok_; }
    // Why there are no servers, for the failure or skip message.
    QString reason() const { return reason_; }
    // Whether a test without its servers must fail rather than skip: under
    // CI (CI set), where a missing server would pass the tests untried.
    static bool Must_Run();

    int smtp_port() const { return smtp_port_; }
    int imap_port() const { return imap_port_; }
    static QString login() { return QStringLiteral("collector"); }
    static QString password() { return QStringLiteral("s3cret-word"); }
    // The inbox's folder (with new/, cur/ and tmp/).
    QString maildir() const;

    // Writes the account of settings section "Mail" for these servers (no
    // TLS) and puts the password in memory, as the run's log-on would.
    void Use_Account(const QString &user_name, const QString &address) const;
    // Puts a message into the inbox as delivered and unread, under a file
    // name never used before in this inbox: the IMAP server keeps what it
    // read of a message under its name, so a name used again would stand
    // for a message of another size. Returns the file's path, empty when it
    // could not be written.
    QString Deliver(const QByteArray &message);
    // Every message file of the inbox, read or not.
    QStringList Message_Files() const;
    // How many messages are still unread (in new/, or in cur/ without the
    // seen flag).
    int Unread_Count() const;
    // The inbox made anew, as a restore or a rebuild makes it: the IMAP
    // server forgets its UIDs and gives it another UIDVALIDITY (returned).
    // The server's own files are only changed once no IMAP session is left
    // (one still ending writes what it holds back over them), and the new
    // UIDVALIDITY is what a fresh session is then told. Empty, with why,
    // when the inbox had none yet, a session did not end, its files could
    // not be changed or the server did not take the change.
    QByteArray Renumber_Inbox(QString *why = nullptr) const;
    // Waits until no IMAP session is left: the server's processes that
    // serve one have all ended. False, with why (the sessions left), when
    // one is still there after ms.
    bool Wait_For_No_Session(int ms, QString *why) const;
    // The inbox's UIDVALIDITY as a fresh IMAP session is told it on
    // EXAMINE; empty, with why (the talk), when it is not told.
    QByteArray Inbox_Validity(QString *why) const;

private:
    bool start_smtp();
    bool start_imap();

    QTemporaryDir dir_;
    QProcess *smtp_ = nullptr;
    QProcess *imap_ = nullptr;
    // Dovecot's master and the processes it starts, which outlive it by
    // seconds.
    Group_Watch imap_group_;
    int smtp_port_ = 0;
    int imap_port_ = 0;
    int delivered_ = 0;
    bool ok_ = false;
    QString reason_;
};

// In a test function whose mail servers could not start: fails under CI,
// skips elsewhere, with the reason.
#define MAIL_SERVERS_MISSING(reason) TAVRO_NEEDS_SERVICE(false, reason)
