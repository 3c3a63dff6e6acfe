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

#include <malloc.h>

// Imports at the size users have: inboxes of thousands of messages, a
// thousand record mails at once, record mails of tens of megabytes each.
// Against the tests' own Dovecot, as tst_record_mail; apart from it so that
// each stays well within the test runner's time.

namespace {

// Bytes as quoted-printable (RFC 2045): printable letters as they are, the
// rest as "=XX", lines of at most 76 letters ended by a soft break. A blank
// never ends a line, which a reader may drop.
QByteArray quoted_printable(const QByteArray &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 9 / 8);
    qsizetype column = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        const bool plain = (c >= 33 && c <= 126 && c != '=') || (c == ' ' && column + 4 < 75);
        const qsizetype width = plain ? 1 : 3;
        if (column + width > 75) {
            out += "=\r\n";
            column = 0;
        }
        if (plain) {
            out += char(c);
        } else {
            out += '=';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        column += width;
    }
    return out;
}

} // namespace

class tst_record_mail_at_scale : public QObject, public Mail_Fixture {
    Q_OBJECT

    // Ann's inbox filled with `messages` messages, every `every`th a record
    // mail ("Stamp n", n counting from 1; of the kinds in turn, stamps
    // only unless every kind is asked for) and the others notes that hold no
    // record; the records' titles added to titles.
    void fill_inbox(int messages, int every, QStringList *titles, bool every_kind = false)
    {
        for (int n = 1; n <= messages; ++n) {
            if (n % every == 0) {
                *titles << QStringLiteral("Stamp %1").arg(n);
                const QString kind =
                    every_kind
                        ? QLatin1String(k_mail_kinds[size_t(n / every) % k_mail_kinds.size()].code)
                        : QStringLiteral("S");
                deliver(record_mail(kind, Titled_Record(titles->last())));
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
    // Every message carries the keywords mail programs set, so that each
    // line of the list is as long as in a well-used inbox.
    void import_reads_every_message_of_a_large_inbox()
    {
        if (!Test_Part("counts"))
            QSKIP("run by the part of the counts");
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
        // Keywords a to d in the file names, named in the inbox's list: the
        // server's own file, written once no session can write it back.
        QString why;
        QVERIFY2(servers_->Wait_For_No_Session(60000, &why), qPrintable(why));
        Write_Bytes(servers_->maildir() + QStringLiteral("/dovecot-keywords"),
                    "0 $Forwarded\n1 $MDNSent\n2 NonJunk\n3 $Label1\n");
        for (const QString &path : servers_->Message_Files())
            QVERIFY(QFile::rename(path, servers_->maildir() + QStringLiteral("/cur/") +
                                            QFileInfo(path).fileName() +
                                            QStringLiteral(":2,abcd")));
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

    // Large record mails of every shape are imported one at a time: the
    // program's memory grows by less than the bound docs/facilities.md states
    // for one message ("For developers: memory": two and a half times its
    // size), not with their number and not with how much of it is text.
    // Pictures: three record mails of 40 MB pictures (about 54 MB a
    // message); text: one record mail of about 63 MB, its bulk the note, the
    // text before its first part or the text after its last.
    void import_memory_stays_within_one_message_data()
    {
        // Four parts of the table, run side by side.
        const bool parts = Test_Part("memory");
        const bool texts = Test_Part("memory 2");
        const bool records = Test_Part("records");
        const bool quoted = Test_Part("quoted_printable");
        if (!parts && !texts && !records && !quoted)
            QSKIP("run by the parts of the memory");
        QTest::addColumn<QString>("shape");
        if (parts)
            QTest::newRow("pictures, three of 54 MB") << QStringLiteral("pictures");
        if (texts) {
            QTest::newRow("the note, 63 MB") << QStringLiteral("note");
            QTest::newRow("text before the first part, 63 MB") << QStringLiteral("before");
        }
        if (records) {
            QTest::newRow("text after the last part, 63 MB") << QStringLiteral("after");
            QTest::newRow("a record of a long text, 63 MB") << QStringLiteral("record");
        }
        if (quoted)
            QTest::newRow("a record of a long text, quoted-printable, 62 MB")
                << QStringLiteral("record-qp");
    }
    void import_memory_stays_within_one_message()
    {
        QFETCH(QString, shape);
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("memory-") + shape);
        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Penny"))});
        // The program's first transfer window (its fonts and all) is shown
        // before the measure.
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts().value(1), QStringLiteral("No Record available to import"));
        Msg_Script::Reset();
        int mails = 0;
        qint64 largest = 0;
        if (shape == QLatin1String("pictures")) {
            constexpr qsizetype k_picture = 40 * 1024 * 1024;
            for (; mails < 3; ++mails) {
                Item_Rec stamp = Titled_Record(QStringLiteral("Stamp %1").arg(mails));
                stamp.Main_Pic() = QStringLiteral("large%1.jpg").arg(mails);
                Mail_Outgoing m = record_mail(QStringLiteral("S"), stamp);
                const QString picture =
                    root_.filePath(QStringLiteral("outgoing-memory/large%1.jpg").arg(mails));
                Write_Bytes(picture, QByteArray(k_picture, char('a' + mails)));
                m.attachments << picture;
                largest = qMax(largest, QFileInfo(deliver(m)).size());
                QFile::remove(picture);
            }
        } else {
            // Written by hand: the text as large as a message may hold.
            const QByteArray line("A line of text that a collector typed, and typed again.\r\n");
            const QByteArray text = line.repeated(63 * 1024 * 1024 / line.size());
            // The record's own text as long as the message may carry it
            // (its file goes as base64, a third larger; quoted-printable,
            // as another mail program may send a file of mostly text, an
            // eighth larger here).
            const bool qp = shape == QLatin1String("record-qp");
            Item_Rec stamp = Titled_Record(QStringLiteral("Stamp 0"));
            if (shape == QLatin1String("record"))
                stamp.Fields[12] = QString::fromLatin1(text.left(text.size() * 3 / 4));
            if (qp)
                stamp.Fields[12] = QString::fromLatin1(text.left(text.size() * 7 / 8));
            const QByteArray record = Item_To_Bytes(stamp);
            const QByteArray mime =
                "From: bob@example.org\r\nTo: ann@example.org\r\nSubject: Bob is sending you a "
                "Stamp Record\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; "
                "boundary=\"b\"\r\n\r\n" +
                (shape == QLatin1String("before") ? text : QByteArray()) +
                "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
                (shape == QLatin1String("note") ? text : QByteArray("A note.\r\n")) +
                "\r\n--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: "
                "attachment; filename=\"temp_1_.zel\"\r\nContent-Transfer-Encoding: " +
                (qp ? "quoted-printable\r\n\r\n" + quoted_printable(record)
                    : "base64\r\n\r\n" + record.toBase64(QByteArray::Base64Encoding)) +
                "\r\n--b--\r\n" + (shape == QLatin1String("after") ? text : QByteArray());
            QVERIFY(mime.size() < k_mail_message_limit);
            QVERIFY(!servers_->Deliver(mime).isEmpty());
            largest = mime.size();
            mails = 1;
        }
        // What an earlier row freed goes back to the system, so that this
        // row's growth is its own.
        malloc_trim(0);
        const qint64 before = Process_Memory("VmRSS:");
        QVERIFY(before > 0 && Reset_Memory_Peak());
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        const qint64 peak = Process_Memory("VmHWM:");
        qInfo("%d record mail(s) of %lld MB: memory %lld MB before, at most %lld MB during "
              "(%.2f times the message)",
              mails, largest >> 20, before >> 20, peak >> 20, double(peak - before) / largest);
        QCOMPARE(Asked_Texts().last(), QStringLiteral("%1 Record(s) now Imported").arg(mails));
        QVERIFY2(peak - before < 5 * largest / 2,
                 qPrintable(QStringLiteral("grew by %1 MB").arg((peak - before) >> 20)));
        QCOMPARE(Records_In(G_Data_Dir + QStringLiteral("Stamps.zel")).size(), mails);
        if (shape == QLatin1String("pictures"))
            for (int n = 0; n < mails; ++n)
                QCOMPARE(QFileInfo(G_Pic_Dir + QStringLiteral("S/large%1.jpg").arg(n)).size(),
                         40 * 1024 * 1024);
        QCOMPARE(servers_->Unread_Count(), 0);
        clear_inbox();
    }

    // 1,000 record mails in an inbox of 2,000 messages: every one imported
    // is marked read, so a second import brings no record twice. They are
    // of the twelve kinds in turn, each kind's records saved together in
    // its own file.
    void import_marks_every_one_of_a_thousand_record_mails()
    {
        if (!Test_Part("counts"))
            QSKIP("run by the part of the counts");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        clear_inbox();
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        use_installation(QStringLiteral("thousand"));
        constexpr int k_messages = 2000;
        QStringList titles;
        fill_inbox(k_messages, 2, &titles, true);
        if (QTest::currentTestFailed())
            return;
        Fake_Collection_Form form;
        open_collection(QStringLiteral("C"), {Titled_Record(QStringLiteral("Penny"))});
        const auto imported_titles = [&] {
            QStringList out;
            for (const Mail_Kind &kind : k_mail_kinds)
                for (const Item_Rec &r : Records_In(Path_In(G_Data_Dir, QLatin1String(kind.file))))
                    if (r.Fields[3] != QLatin1String("Penny"))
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
