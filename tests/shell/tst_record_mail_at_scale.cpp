#include "test_env.h"

#include "../collections/fake_collection_form.h"
#include "mail_servers.h"
#include "process_memory.h"
#include "test_files.h"

#include "dressing/messages.h"
#include "platform/files.h"
#include "platform/mail.h"
#include "platform/settings.h"
#include "shell/record_mail.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "store/record_mail.h"
#include "store/state/mail_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <memory>

// Imports at the size users have: inboxes of thousands of messages, a
// thousand record mails at once, record mails of tens of megabytes each.
// Against the tests' own Dovecot, as tst_record_mail; apart from it so that
// each stays well within the test runner's time.

namespace {

Item_Rec live_record(const QString &title)
{
    Item_Rec r;
    r.Live() = -1;
    r.Fields[3] = title;
    r.Fields[4] = QStringLiteral("Country");
    r.Fields[7] = title;
    r.Fields[10] = title;
    return r;
}

QList<Item_Rec> read_records(const QString &path)
{
    QByteArray bytes;
    QList<Item_Rec> records;
    if (Read_Whole_File(path, &bytes))
        Parse_Items(bytes, &records, false);
    return records;
}

void write_bytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(Write_File_Safely(path, bytes));
}

} // namespace

class tst_record_mail_at_scale : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    std::unique_ptr<Mail_Servers> servers_;
    int outgoing_ = 0;

    bool need_servers()
    {
        if (!servers_)
            servers_ = std::make_unique<Mail_Servers>();
        return servers_->ok();
    }

    void use_installation(const QString &name)
    {
        const QString base = root_.filePath(name);
        G_Data_Dir = With_Slash(base + QStringLiteral("/data"));
        G_Pic_Dir = With_Slash(base + QStringLiteral("/pics"));
        G_Adr_Dir = With_Slash(base + QStringLiteral("/people"));
        for (const QString &d : {G_Data_Dir, G_Pic_Dir, G_Adr_Dir})
            QDir().mkpath(d);
    }

    void open_collection(const QString &code, const QList<Item_Rec> &records)
    {
        G_Kind = code;
        Write_Records(Path_In(G_Data_Dir, QLatin1String(Mail_Kind_Of_Code(code)->file)), records);
        G_Records = records;
        G_Rec_Last = int(records.size()) - 1;
        G_Cur_Rec = 0;
    }

    // A record mail from Bob with the record as its one attachment.
    Mail_Outgoing record_mail(const QString &kind_code, const Item_Rec &record)
    {
        const QString file =
            root_.filePath(QStringLiteral("outgoing-%1/temp_1_.zel").arg(++outgoing_));
        write_bytes(file, Item_To_Bytes(record));
        Mail_Outgoing m;
        m.from = QStringLiteral("bob@example.org");
        m.to = QStringLiteral("ann@example.org");
        m.subject = Record_Mail_Subject(QStringLiteral("Bob"), *Mail_Kind_Of_Code(kind_code));
        m.note = QStringLiteral("note\r\n");
        m.attachments << file;
        return m;
    }

    // Drops a message straight into the inbox, as delivered and unread; its
    // file's path.
    QString deliver(const Mail_Outgoing &mail)
    {
        QByteArray mime;
        QString error;
        if (!Build_Mail(mail, &mime, &error)) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return {};
        }
        const QString path = servers_->Deliver(mime);
        QTest::qVerify(!path.isEmpty(), "servers_->Deliver(mime)", "", __FILE__, __LINE__);
        return path;
    }

    void clear_inbox()
    {
        for (const QString &f : servers_->Message_Files())
            QFile::remove(f);
    }

    static QStringList texts_asked() { return Asked_Texts(); }

private slots:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        for (const QString &key : settings::keys(QStringLiteral("Mail")))
            settings::remove(QStringLiteral("Mail"), key);
    }

    void cleanupTestCase() { servers_.reset(); }

    // An inbox of thousands of messages, the record mails spread over it up
    // to the newest: every one is taken and only those are marked read. (The
    // server's list of the inbox is far longer than a reply line may be.)
    void import_reads_every_message_of_a_large_inbox()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("large-inbox"));
        constexpr int k_messages = 4000;
        constexpr int k_every = 100; // one record mail in so many, the last one among them
        QStringList titles;
        for (int n = 1; n <= k_messages; ++n) {
            if (n % k_every == 0) {
                const QString title = QStringLiteral("Stamp %1").arg(n);
                titles << title;
                deliver(record_mail(QStringLiteral("S"), live_record(title)));
            } else {
                const QString note =
                    QStringLiteral("From: carol@example.org\r\nTo: ann@example.org\r\n"
                                   "Subject: Note %1\r\n\r\nNothing to import.\r\n")
                        .arg(n);
                QVERIFY(!servers_->Deliver(note.toUtf8()).isEmpty());
            }
        }
        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {live_record(QStringLiteral("Penny"))});
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(texts_asked(), (QStringList{QStringLiteral("Import newly received Records Only?"),
                                             QStringLiteral("40 Record(s) now Imported")}));
        QStringList imported;
        for (const Item_Rec &r : read_records(G_Data_Dir + QStringLiteral("Stamps.zel")))
            imported << r.Fields[3];
        imported.sort();
        titles.sort();
        QCOMPARE(imported, titles);
        QCOMPARE(servers_->Unread_Count(), k_messages - k_messages / k_every);
        QCOMPARE(servers_->Message_Files().size(), k_messages);
        clear_inbox();
    }

    // Many large record mails (eight of 40 MB pictures, about 54 MB a
    // message) are imported one at a time: the program's memory grows by
    // less than the bound the README states for one message (two and a half
    // times its size), not with their number.
    void import_memory_stays_within_one_message()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("memory"));
        constexpr int k_mails = 8;
        constexpr qsizetype k_picture = 40 * 1024 * 1024;
        qint64 largest = 0;
        for (int n = 0; n < k_mails; ++n) {
            Item_Rec stamp = live_record(QStringLiteral("Stamp %1").arg(n));
            stamp.Main_Pic() = QStringLiteral("large%1.jpg").arg(n);
            Mail_Outgoing m = record_mail(QStringLiteral("S"), stamp);
            const QString picture =
                root_.filePath(QStringLiteral("outgoing-memory/large%1.jpg").arg(n));
            QByteArray bytes(k_picture, char('a' + n));
            write_bytes(picture, bytes);
            bytes.clear();
            m.attachments << picture;
            largest = qMax(largest, QFileInfo(deliver(m)).size());
            QFile::remove(picture);
        }
        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {live_record(QStringLiteral("Penny"))});
        const qint64 before = Process_Memory("VmRSS:");
        QVERIFY(before > 0 && Reset_Memory_Peak());
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        const qint64 peak = Process_Memory("VmHWM:");
        qInfo("%d record mails of %lld MB: memory %lld MB before, at most %lld MB during", k_mails,
              largest >> 20, before >> 20, peak >> 20);
        QCOMPARE(texts_asked().last(), QStringLiteral("8 Record(s) now Imported"));
        QVERIFY2(peak - before < 5 * largest / 2,
                 qPrintable(QStringLiteral("grew by %1 MB").arg((peak - before) >> 20)));
        for (int n = 0; n < k_mails; ++n)
            QCOMPARE(QFileInfo(G_Pic_Dir + QStringLiteral("S/large%1.jpg").arg(n)).size(),
                     k_picture);
        QCOMPARE(servers_->Unread_Count(), 0);
        clear_inbox();
    }

    // 1,000 record mails in an inbox of 2,000 messages, more than one IMAP
    // command's set of message numbers holds: every one imported is marked
    // read, so a second import brings no record twice; and the other 1,000,
    // marked read at one go (UIDs far apart: several sets), are all marked.
    void import_marks_every_one_of_a_thousand_record_mails()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("thousand"));
        constexpr int k_messages = 2000;
        QStringList titles;
        for (int n = 1; n <= k_messages; ++n) {
            if (n % 2 == 0) {
                titles << QStringLiteral("Stamp %1").arg(n);
                deliver(record_mail(QStringLiteral("S"), live_record(titles.last())));
            } else {
                const QString note =
                    QStringLiteral("From: carol@example.org\r\nTo: ann@example.org\r\n"
                                   "Subject: Note %1\r\n\r\nNothing to import.\r\n")
                        .arg(n);
                QVERIFY(!servers_->Deliver(note.toUtf8()).isEmpty());
            }
        }
        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {live_record(QStringLiteral("Penny"))});
        const QString stamps = G_Data_Dir + QStringLiteral("Stamps.zel");
        const auto imported_titles = [&] {
            QStringList out;
            for (const Item_Rec &r : read_records(stamps))
                out << r.Fields[3];
            out.sort();
            return out;
        };
        titles.sort();
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(texts_asked(), (QStringList{QStringLiteral("Import newly received Records Only?"),
                                             QStringLiteral("1000 Record(s) now Imported")}));
        QCOMPARE(imported_titles(), titles);
        QCOMPARE(servers_->Unread_Count(), k_messages / 2);

        Msg_Script::Reset();
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(texts_asked().value(1), QStringLiteral("No Record available to import"));
        QCOMPARE(imported_titles(), titles);

        Mail_Account account = Load_Mail_Account();
        account.password = G_Mail_Password;
        QList<qulonglong> notes;
        QByteArray validity;
        QString error;
        QVERIFY2(Read_Inbox(
                     account, true, [](const QString &) { return true; },
                     [&](const Received_Mail &mail) {
                         notes << mail.uid;
                         validity = mail.uid_validity;
                         return false;
                     },
                     &error),
                 qPrintable(error));
        QCOMPARE(notes.size(), k_messages / 2);
        QVERIFY2(Mark_Read(account, validity, notes, &error), qPrintable(error));
        QCOMPARE(servers_->Unread_Count(), 0);
        clear_inbox();
    }
};

TAVRO_TEST_MAIN(tst_record_mail_at_scale)
#include "tst_record_mail_at_scale.moc"
