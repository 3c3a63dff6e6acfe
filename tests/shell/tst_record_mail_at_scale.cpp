#include "test_env.h"

#include "../collections/fake_collection_form.h"
#include "mail_fixture.h"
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

class tst_record_mail_at_scale : public QObject, public Mail_Fixture {
    Q_OBJECT

    // Ann's inbox filled with `messages` messages, every `every`th a stamp
    // record mail ("Stamp n", n counting from 1) and the others notes that
    // hold no record; the records' titles added to titles.
    void fill_inbox(int messages, int every, QStringList *titles)
    {
        for (int n = 1; n <= messages; ++n) {
            if (n % every == 0) {
                *titles << QStringLiteral("Stamp %1").arg(n);
                deliver(record_mail(QStringLiteral("S"), Titled_Record(titles->last())));
            } else {
                const QString note =
                    QStringLiteral("From: carol@example.org\r\nTo: ann@example.org\r\n"
                                   "Subject: Note %1\r\n\r\nNothing to import.\r\n")
                        .arg(n);
                QVERIFY(!servers_->Deliver(note.toUtf8()).isEmpty());
            }
        }
    }

private slots:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        forget_mail_account();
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
        fill_inbox(k_messages, k_every, &titles);
        if (QTest::currentTestFailed())
            return;
        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Penny"))});
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts(), (QStringList{QStringLiteral("Import newly received Records Only?"),
                                             QStringLiteral("40 Record(s) now Imported")}));
        QStringList imported;
        for (const Item_Rec &r : Records_In(G_Data_Dir + QStringLiteral("Stamps.zel")))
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
            Item_Rec stamp = Titled_Record(QStringLiteral("Stamp %1").arg(n));
            stamp.Main_Pic() = QStringLiteral("large%1.jpg").arg(n);
            Mail_Outgoing m = record_mail(QStringLiteral("S"), stamp);
            const QString picture =
                root_.filePath(QStringLiteral("outgoing-memory/large%1.jpg").arg(n));
            QByteArray bytes(k_picture, char('a' + n));
            Write_Bytes(picture, bytes);
            bytes.clear();
            m.attachments << picture;
            largest = qMax(largest, QFileInfo(deliver(m)).size());
            QFile::remove(picture);
        }
        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Penny"))});
        const qint64 before = Process_Memory("VmRSS:");
        QVERIFY(before > 0 && Reset_Memory_Peak());
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        const qint64 peak = Process_Memory("VmHWM:");
        qInfo("%d record mails of %lld MB: memory %lld MB before, at most %lld MB during", k_mails,
              largest >> 20, before >> 20, peak >> 20);
        QCOMPARE(Asked_Texts().last(), QStringLiteral("8 Record(s) now Imported"));
        QVERIFY2(peak - before < 5 * largest / 2,
                 qPrintable(QStringLiteral("grew by %1 MB").arg((peak - before) >> 20)));
        for (int n = 0; n < k_mails; ++n)
            QCOMPARE(QFileInfo(G_Pic_Dir + QStringLiteral("S/large%1.jpg").arg(n)).size(),
                     k_picture);
        QCOMPARE(servers_->Unread_Count(), 0);
        clear_inbox();
    }

    // 1,000 record mails in an inbox of 2,000 messages: every one imported
    // is marked read, so a second import brings no record twice.
    void import_marks_every_one_of_a_thousand_record_mails()
    {
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("thousand"));
        constexpr int k_messages = 2000;
        QStringList titles;
        fill_inbox(k_messages, 2, &titles);
        if (QTest::currentTestFailed())
            return;
        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Penny"))});
        const QString stamps = G_Data_Dir + QStringLiteral("Stamps.zel");
        const auto imported_titles = [&] {
            QStringList out;
            for (const Item_Rec &r : Records_In(stamps))
                out << r.Fields[3];
            out.sort();
            return out;
        };
        titles.sort();
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts(), (QStringList{QStringLiteral("Import newly received Records Only?"),
                                             QStringLiteral("1000 Record(s) now Imported")}));
        QCOMPARE(imported_titles(), titles);
        QCOMPARE(servers_->Unread_Count(), k_messages / 2);

        Msg_Script::Reset();
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts().value(1), QStringLiteral("No Record available to import"));
        QCOMPARE(imported_titles(), titles);
        QCOMPARE(servers_->Unread_Count(), k_messages / 2);
        clear_inbox();
    }
};

TAVRO_TEST_MAIN(tst_record_mail_at_scale)
#include "tst_record_mail_at_scale.moc"
