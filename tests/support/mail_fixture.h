#pragma once

#include "mail_servers.h"
#include "record_mails.h"
#include "test_ends.h"

#include "platform/mail.h"
#include "store/item_rec.h"

#include <QList>
#include <QTemporaryDir>
#include <memory>

// What the record-mail tests share: installations of their own below one
// temporary folder, the tests' own mail servers started at first need, and
// record mails delivered straight into the inbox.

// The records of the collection file at path, none when it cannot be read.
QList<Item_Rec> Records_In(const QString &path);
// Writes bytes to path, its folder made first.
void Write_Bytes(const QString &path, const QByteArray &bytes);

// A base of a mail test's class, beside QObject.
class Mail_Fixture {
protected:
    // Without their servers the mail tests fail under CI (which would
    // otherwise pass them untried) and are skipped elsewhere.
    bool need_servers();
    // One installation's folders below root: data, pictures and contacts.
    void use_installation(const QString &name);
    // The open collection of kind code with these records (written to its
    // file, and read from it as the form reads it), the record on show at
    // index.
    void open_collection(const QString &code, const QList<Item_Rec> &records, int index = 0);
    // A record mail from Bob to Ann with the record as its one attachment.
    Mail_Outgoing record_mail(const QString &kind_code, const Item_Rec &record);
    // Drops a message straight into the inbox, as delivered and unread; its
    // file's path (a failure is recorded where it cannot be).
    QString deliver(const Mail_Outgoing &mail);
    // Removes every message of the inbox, read or not.
    void clear_inbox();
    // No mail account stored: every key of the settings' "Mail" section
    // removed, as before the first sign-on.
    static void forget_mail_account();

    // The tests' files (installations, the inbox, the import's temporary
    // folder) in memory where the system has a memory file system: an import
    // at the size users have makes and removes thousands of files, which on
    // a disk busy with other work takes far longer than the import.
    // The folder goes with the test however it ends: it is not below the
    // test's home.
    struct In_Memory {
        In_Memory();
        Watched_Temporary_Dir dir;
    } memory_;
    QTemporaryDir root_;
    std::unique_ptr<Mail_Servers> servers_;

private:
    int outgoing_ = 0; // folders of record mails made
};
