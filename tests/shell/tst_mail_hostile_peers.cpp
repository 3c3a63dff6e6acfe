#include "test_env.h"

#include "../collections/fake_collection_form.h"
#include "full_disk.h"
#include "hang_watch.h"
#include "hostile_mail_server.h"
#include "mail_fixture.h"
#include "modal_driver.h"
#include "process_memory.h"
#include "test_files.h"
#include "wait_until.h"

#include "dressing/messages.h"
#include "platform/files.h"
#include "platform/mail.h"
#include "platform/settings.h"
#include "shell/mail_forms.h"
#include "shell/record_mail.h"
#include "store/contact_rec.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "store/record_mail.h"
#include "store/state/handovers.h"
#include "store/state/mail_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTcpSocket>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <memory>

#include <malloc.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

// Mail servers that go silent in a phase where the transfer's own loop does
// not run (the answer to the final dot, the goodbye, the name look-up), or
// answer without end: each transfer ends by the stall limit or at once by
// Cancel, or by the limits on what a server may send, with a message. And
// imports whose marks a server cuts off or refuses, or whose list of marks
// not seen is long or outdated. Run as three parts side by side: the
// transfers, those that wait out a stall or a look-up (or read a message
// built to be huge), and the marks.

namespace {

const QString k_name_child = QStringLiteral("TAVRO_MAIL_NAME_CHILD");

// How many live records the collection file at path holds.
qsizetype record_count(const QString &path)
{
    QList<Item_Rec> records;
    return Read_Records(path, &records) + 1;
}

// The shown transfer window's Cancel, as the user clicks it.
void click_cancel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<Mail_Transfer_Form *>(w); form && form->isVisible())
            QTest::mouseClick(form->Cancel_Button(), Qt::LeftButton);
}

// In a network namespace of its own the loopback starts down.
bool loopback_up()
{
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    ifreq request{};
    qstrncpy(request.ifr_name, "lo", IFNAMSIZ);
    bool ok = ::ioctl(s, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP | IFF_RUNNING;
    ok = ok && ::ioctl(s, SIOCSIFFLAGS, &request) == 0;
    ::close(s);
    return ok;
}

} // namespace

class tst_mail_hostile_peers : public QObject, public Mail_Fixture {
    Q_OBJECT

    // An installation whose contacts hold the friend a record is sent to.
    void use_installation(const QString &name)
    {
        Mail_Fixture::use_installation(name);
        Contact_Rec friend_;
        friend_.Contact_Id = QStringLiteral("7");
        friend_.Surname = QStringLiteral("Smith");
        friend_.Email = QStringLiteral("friend@example.org");
        Record_Writer out;
        Write_Contact(out, friend_);
        QVERIFY(Write_File_Safely(Contacts_Path(), out.bytes()));
    }

    void open_stamps()
    {
        open_collection(QStringLiteral("S"), {Titled_Record(QStringLiteral("Penny Black"))});
    }

    // The account of the servers, the stall limit as given; the servers
    // reached through hostile ones where given.
    void use_account(int stall_seconds, const Hostile_Mail_Server *smtp,
                     const Hostile_Mail_Server *imap)
    {
        servers_->Use_Account(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
        const QString s = QStringLiteral("Mail");
        if (smtp)
            settings::setValue(s, QStringLiteral("SMTP_Port"), QString::number(smtp->port()));
        if (imap)
            settings::setValue(s, QStringLiteral("IMAP_Port"), QString::number(imap->port()));
        settings::setValue(s, QStringLiteral("Stall_Seconds"), QString::number(stall_seconds));
    }

    // One stamp record mail from Bob, unread in the inbox (as many as asked).
    void deliver_record(int copies = 1)
    {
        clear_inbox();
        const Mail_Outgoing m =
            record_mail(QStringLiteral("S"), Titled_Record(QStringLiteral("Mauritius")));
        for (int n = 0; n < copies; ++n)
            deliver(m);
    }

    // An inbox of plain notes ("Plain note n", none a record mail), then
    // stamp record mails ("Stamp n"), all unread.
    void deliver_notes_and_records(int notes, int records)
    {
        clear_inbox();
        for (int n = 0; n < notes; ++n)
            QVERIFY(!servers_
                         ->Deliver("Subject: Plain note " + QByteArray::number(n) +
                                   "\r\nFrom: carol@example.org\r\n\r\nNothing to import.\r\n")
                         .isEmpty());
        for (int n = 0; n < records; ++n)
            deliver(
                record_mail(QStringLiteral("S"), Titled_Record(QStringLiteral("Stamp %1").arg(n))));
    }

    // An import whose mark of the record mail's message is cut off (the
    // server says nothing at it and the user cancels): the record is saved,
    // the message stays unread and is kept in the list of marks not seen.
    // Through the server of the account as it stands, its port aside.
    void import_with_a_cut_mark(Fake_Collection_Form &form)
    {
        Hostile_Mail_Server silent(servers_->imap_port(), "UID STORE", Hostile_Mail_Server::Silent);
        QVERIFY(silent.ok());
        connect(&silent, &Hostile_Mail_Server::Misbehaving, this, click_cancel);
        settings::setValue(QStringLiteral("Mail"), QStringLiteral("IMAP_Port"),
                           QString::number(silent.port()));
        settings::setValue(QStringLiteral("Mail"), QStringLiteral("Stall_Seconds"),
                           QStringLiteral("600"));
        {
            const Hang_Watch hang(QStringLiteral("the import"), 45000, [&] { silent.Abort_All(); });
            Msg_Script::Reset();
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
            QVERIFY(!hang.Fired());
        }
        QCOMPARE(Asked_Texts().last(), QStringLiteral("1 Record(s) now Imported"));
        QCOMPARE(silent.Triggered(), 1);
        QCOMPARE(servers_->Unread_Count(), 1);
        QVERIFY(QFile::exists(G_Data_Dir + QStringLiteral("Unmarked_Mail.txt")));
        settings::setValue(QStringLiteral("Mail"), QStringLiteral("IMAP_Port"),
                           QString::number(servers_->imap_port()));
    }

    // The record on show mailed to the contact, through the send window.
    void send_record(Fake_Collection_Form &form)
    {
        G_Handovers.record_picker = [](QWidget *) { G_Answer = QStringLiteral("0"); };
        Modal_Driver driver;
        driver.Next<Mail_Send_Form>([](Mail_Send_Form &w) { w.Send(); });
        Msg_Script::Queue({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4")});
        Mail_Record(form);
    }

    // The record mail imported, or the record on show sent, as import says,
    // watched for limit_ms: false when it hung (the test has failed and
    // every connection of hostile was closed to end it).
    bool transfer_within(bool import, int limit_ms, Hostile_Mail_Server &hostile)
    {
        Fake_Collection_Form form;
        const Hang_Watch hang(import ? QStringLiteral("the import") : QStringLiteral("the send"),
                              limit_ms, [&] { hostile.Abort_All(); });
        if (import) {
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
        } else {
            send_record(form);
        }
        return !hang.Fired();
    }

    // Another mail program at work on the same inbox: over a connection of
    // its own straight to the server, it marks read every message whose
    // subject holds subject. How many it marked, -1 where it could not.
    int mark_read_elsewhere(const QByteArray &subject)
    {
        QTcpSocket imap;
        imap.connectToHost(QHostAddress::LocalHost, quint16(servers_->imap_port()));
        if (!imap.waitForConnected(5000))
            return -1;
        QByteArray got;
        // The server's lines up to the one starting with tag ("*" for the
        // greeting): empty where it did not come.
        const auto until = [&](const QByteArray &tag) {
            const QByteArray end = tag + ' ';
            for (;;) {
                qsizetype at = got.startsWith(end) ? 0 : got.indexOf("\r\n" + end);
                if (at >= 0) {
                    if (at > 0)
                        at += 2;
                    const qsizetype eol = got.indexOf("\r\n", at);
                    if (eol >= 0) {
                        const QByteArray lines = got.left(eol + 2);
                        got.remove(0, eol + 2);
                        return lines;
                    }
                }
                if (!imap.waitForReadyRead(10000))
                    return QByteArray();
                got += imap.readAll();
            }
        };
        const auto command = [&](const QByteArray &tag, const QByteArray &line) {
            imap.write(tag + ' ' + line + "\r\n");
            const QByteArray lines = until(tag);
            return lines.contains("\r\n" + tag + " OK") || lines.startsWith(tag + " OK")
                       ? lines
                       : QByteArray();
        };
        if (until("*").isEmpty() ||
            command("a", "LOGIN " + Mail_Servers::login().toUtf8() + ' ' +
                             Mail_Servers::password().toUtf8())
                .isEmpty() ||
            command("b", "SELECT INBOX").isEmpty())
            return -1;
        const QByteArray found = command("c", "UID SEARCH SUBJECT \"" + subject + '"');
        const qsizetype at = found.indexOf("* SEARCH");
        if (at < 0)
            return -1;
        const QList<QByteArray> uids =
            found.mid(at + 8, found.indexOf("\r\n", at) - at - 8).trimmed().split(' ');
        if (uids.isEmpty() || uids.first().isEmpty() ||
            command("d", "UID STORE " + uids.join(',') + " +FLAGS (\\Seen)").isEmpty())
            return -1;
        command("e", "LOGOUT");
        return int(uids.size());
    }

    // The child of name_look_up_that_never_answers: in namespaces of its
    // own, the system's resolver asks a UDP socket that never answers.
    void look_up_in_namespace()
    {
        QVERIFY2(loopback_up(), "the loopback could not be brought up");
        const QString conf = root_.filePath(QStringLiteral("resolv.conf"));
        // The resolver would wait 150 seconds before it gives up.
        QVERIFY(Write_File_Safely(conf, "nameserver 127.0.0.1\noptions timeout:30 attempts:5\n"));
        QVERIFY(::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0);
        QVERIFY2(::mount(QFile::encodeName(conf).constData(), "/etc/resolv.conf", nullptr, MS_BIND,
                         nullptr) == 0,
                 strerror(errno));
        QUdpSocket name_server;
        QVERIFY2(name_server.bind(QHostAddress::LocalHost, 53),
                 qPrintable(name_server.errorString()));
        int questions = 0;
        bool cancel_on_question = false;
        connect(&name_server, &QUdpSocket::readyRead, this, [&] {
            while (name_server.hasPendingDatagrams()) {
                name_server.receiveDatagram();
                ++questions;
            }
            if (cancel_on_question)
                click_cancel();
        });

        const QString s = QStringLiteral("Mail");
        settings::setValue(s, QStringLiteral("Name"), QStringLiteral("Ann"));
        settings::setValue(s, QStringLiteral("Address"), QStringLiteral("ann@example.org"));
        for (const QString &server : {QStringLiteral("SMTP"), QStringLiteral("IMAP")}) {
            settings::setValue(s, server + QStringLiteral("_Host"),
                               QStringLiteral("mail.tavro-test.example"));
            settings::setValue(s, server + QStringLiteral("_Security"), QStringLiteral("None"));
        }
        settings::setValue(s, QStringLiteral("User"), QStringLiteral("ann"));
        settings::setValue(s, QStringLiteral("Stall_Seconds"), QStringLiteral("1"));
        G_Mail_Password = QStringLiteral("pw");
        G_Mail_Logged_On = true;
        use_installation(QStringLiteral("names"));
        open_stamps();
        Fake_Collection_Form form;

        // The stall limit ends the import's look-up.
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts().last(),
                 QStringLiteral("Error The mail server's name was not found within 1 second"));
        QVERIFY(questions > 0);

        // Cancel, clicked when the question reaches the name server, ends
        // the send's look-up at once (the stall limit would take long).
        settings::setValue(s, QStringLiteral("Stall_Seconds"), QStringLiteral("600"));
        Msg_Script::Reset();
        const int asked_before = questions;
        cancel_on_question = true;
        send_record(form);
        QCOMPARE(Asked_Texts().last(),
                 QStringLiteral("Error USER CANCELLED PROCESS\r\nThe message was not sent"));
        QVERIFY(questions > asked_before);
    }

private slots:
    void init()
    {
        Reset_Globals();
        Msg_Script::Reset();
        forget_mail_account();
    }

    void cleanupTestCase() { servers_.reset(); }

    // A server silent in a phase that libcurl waits through on its own: the
    // answer to the final dot (which may take the mail standard's ten
    // minutes), the goodbye. The stall limit (3 seconds) ends a goodbye, or
    // Cancel, clicked once the server has turned silent, with a stall limit
    // far beyond the test's time. A goodbye cut short leaves the transfer's
    // result as it was. The import's two connections (reading the inbox,
    // marking the record's message read) say goodbye at once, so one stall
    // limit ends both: each goodbye is said before either connection ends.
    // One Cancel ends every connection of a transfer.
    void silent_in_libcurls_own_waits_data()
    {
        if (!Test_Part("transfers"))
            QSKIP("run by the part of the transfers");
        QTest::addColumn<bool>("import");
        QTest::addColumn<QByteArray>("trigger");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("goodbyes");
        const QString stall = QStringLiteral("Error The mail server did not answer for 3 seconds");
        const QString cancelled = QStringLiteral("Error USER CANCELLED PROCESS");
        const QString may_be_sent =
            QStringLiteral("\r\nThe whole message had gone to the server: it may have been sent");
        const QByteArray dot("\r\n.\r\n");
        QTest::newRow("send, after the final dot, Cancel")
            << false << dot << true << cancelled + may_be_sent << 1;
        QTest::newRow("send, at the goodbye, stall") << false << QByteArray("QUIT\r\n") << false
                                                     << QStringLiteral("Current Record Sent") << 1;
        QTest::newRow("send, at the goodbye, Cancel") << false << QByteArray("QUIT\r\n") << true
                                                      << QStringLiteral("Current Record Sent") << 1;
        QTest::newRow("import, at the goodbye, stall")
            << true << QByteArray("LOGOUT\r\n") << false
            << QStringLiteral("1 Record(s) now Imported") << 2;
        QTest::newRow("import, at the goodbye, Cancel")
            << true << QByteArray("LOGOUT\r\n") << true
            << QStringLiteral("1 Record(s) now Imported") << 2;
    }
    void silent_in_libcurls_own_waits()
    {
        QFETCH(bool, import);
        QFETCH(QByteArray, trigger);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        QFETCH(int, goodbyes);
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("silent"));
        open_stamps();
        Hostile_Mail_Server hostile(import ? servers_->imap_port() : servers_->smtp_port(), trigger,
                                    Hostile_Mail_Server::Silent);
        QVERIFY(hostile.ok());
        // A stall limit that the real servers behind keep to on a busy
        // machine, so that only the silent phase can reach it.
        use_account(cancel ? 600 : 3, import ? nullptr : &hostile, import ? &hostile : nullptr);
        // Runs in the test's event loop while the transfer hangs.
        if (cancel)
            connect(&hostile, &Hostile_Mail_Server::Misbehaving, this, click_cancel);
        deliver_record();
        if (!import)
            clear_inbox();

        QElapsedTimer took;
        took.start();
        if (!transfer_within(import, cancel ? 30000 : 45000, hostile))
            return;
        qInfo("the transfers took %lld ms", took.elapsed());
        QCOMPARE(Asked_Texts().last(), message);
        if (cancel) {
            // The goodbyes go out together; Cancel may come before the
            // second reaches the server.
            QVERIFY2(hostile.Triggered() >= 1 && hostile.Triggered() <= goodbyes,
                     qPrintable(QString::number(hostile.Triggered())));
        } else {
            QCOMPARE(hostile.Triggered(), goodbyes);
            // Said at once: no connection had ended when the last came.
            QCOMPARE(hostile.Closed_At_Triggers(), QList<int>(goodbyes, 0));
        }
        // Every connection to the silent server is closed: nothing of the
        // transfer goes on behind the program's back.
        QVERIFY2(Wait_Until([&] { return hostile.Closed() >= hostile.Triggered(); }, 30000),
                 "a connection to the silent server stayed open");
        if (import) {
            QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 2);
            QCOMPARE(servers_->Unread_Count(), 0);
        } else if (trigger != "\r\n.\r\n") {
            QCOMPARE(servers_->Message_Files().size(), 1);
        } else {
            // The silent server never passed the dot on.
            QCOMPARE(servers_->Message_Files().size(), 0);
        }
    }

    // Answers without end: a whole message, a reply line, reply lines. The
    // transfer ends at the limits on what a server may send (stated in
    // platform/mail.h and docs/facilities.md, "For developers: limits") with a
    // message that starts as given, and the program's memory grows by less
    // than twice the answer limit meanwhile. No stall ends it: bytes keep
    // coming.
    void endless_answer_data()
    {
        if (!Test_Part("transfers"))
            QSKIP("run by the part of the transfers");
        QTest::addColumn<bool>("import");
        QTest::addColumn<QByteArray>("trigger");
        QTest::addColumn<int>("misdeed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("connections"); // on which the server misbehaved
        const QString too_large =
            QStringLiteral("Error The mail server sent more than 64 MB in one answer");
        const QString too_long =
            QStringLiteral("Error The mail server sent a line longer than 32 KB");
        QTest::newRow("import, the record's message")
            << true << QByteArray("BODY[]\r\n") << int(Hostile_Mail_Server::Endless_Message)
            << too_large << 1;
        // libcurl itself takes no more than 300 KB of reply lines to one
        // command; past that the command is run again on a connection
        // opened afresh, eight times, as after the news of many flags
        // changed meanwhile, and then the import ends.
        QTest::newRow("import, reply lines to opening the inbox")
            << true << QByteArray("EXAMINE INBOX\r\n") << int(Hostile_Mail_Server::Endless_Lines)
            << QStringLiteral("Error The mail server sent more than 300 KB of replies to one "
                              "command, 9 times in a row on a connection opened afresh each "
                              "time. Another mail program")
            << 9;
        QTest::newRow("import, a reply line after the greeting")
            << true << QByteArray("CAPABILITY\r\n") << int(Hostile_Mail_Server::Endless_Line)
            << too_long << 1;
        QTest::newRow("send, a reply line to the hello")
            << false << QByteArray("EHLO") << int(Hostile_Mail_Server::Endless_Line)
            << too_long + QStringLiteral("\r\nThe message was not sent") << 1;
    }
    void endless_answer()
    {
        QFETCH(bool, import);
        QFETCH(QByteArray, trigger);
        QFETCH(int, misdeed);
        QFETCH(QString, message);
        QFETCH(int, connections);
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("endless"));
        open_stamps();
        Hostile_Mail_Server hostile(import ? servers_->imap_port() : servers_->smtp_port(), trigger,
                                    Hostile_Mail_Server::Misdeed(misdeed));
        QVERIFY(hostile.ok());
        use_account(600, import ? nullptr : &hostile, import ? &hostile : nullptr);
        deliver_record();

        Fake_Collection_Form form;
        const qint64 before = Process_Memory("VmRSS:");
        QVERIFY(before > 0 && Reset_Memory_Peak());
        if (import) {
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
        } else {
            send_record(form);
        }
        const qint64 peak = Process_Memory("VmHWM:");
        qInfo("%lld MB sent; memory %lld MB before, at most %lld MB during",
              hostile.Bytes_Sent() >> 20, before >> 20, peak >> 20);
        QVERIFY2(Asked_Texts().last().startsWith(message), qPrintable(Asked_Texts().last()));
        QCOMPARE(hostile.Triggered(), connections);
        QVERIFY2(peak - before < 2 * k_mail_answer_limit,
                 qPrintable(QString::number(peak - before)));
        QVERIFY(Wait_Until([&] { return hostile.Closed() >= 1; }, 30000));
        // Nothing was imported, and the message is still there unread.
        QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 1);
        QCOMPARE(servers_->Unread_Count(), 1);
    }

    // A server that answers the final dot only after more than the stall
    // limit has queued the message: it is reported sent, and the window
    // said meanwhile that it waits for the server to accept it.
    void final_dot_answered_after_the_stall_limit()
    {
        if (!Test_Part("stalls"))
            QSKIP("run by the part of the stalls");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("late"));
        open_stamps();
        clear_inbox();
        Hostile_Mail_Server late(servers_->smtp_port(), "\r\n.\r\n", Hostile_Mail_Server::Late);
        QVERIFY(late.ok());
        late.Set_Delay(4000);
        use_account(3, &late, nullptr);
        QString status_while_late;
        connect(&late, &Hostile_Mail_Server::Misbehaving, this, [&] {
            // The window's status comes from the transfer's thread.
            Wait_Until(
                [&] {
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (auto *form = qobject_cast<Mail_Transfer_Form *>(w);
                            form && form->isVisible())
                            status_while_late = form->Status_Label()->text();
                    return status_while_late.contains(QStringLiteral("accept"));
                },
                5000);
        });
        if (!transfer_within(false, 60000, late))
            return;
        QCOMPARE(Asked_Texts().last(), QStringLiteral("Current Record Sent"));
        QCOMPARE(late.Triggered(), 1);
        QVERIFY2(status_while_late.startsWith(QStringLiteral("Waiting for 127.0.0.1")) &&
                     status_while_late.endsWith(QStringLiteral("to accept the message")),
                 qPrintable(status_while_late));
        QCOMPARE(servers_->Message_Files().size(), 1);
    }

    // Reply lines up to the limit docs/facilities.md states ("For developers:
    // limits": 32 KB, the line end not counted) are taken and one byte more
    // ends the transfer, in every protocol; a server that closes in the
    // middle of a message is told in the program's words.
    void reply_lines_at_the_limit_and_cut_messages_data()
    {
        if (!Test_Part("transfers"))
            QSKIP("run by the part of the transfers");
        QTest::addColumn<bool>("import");
        QTest::addColumn<int>("misdeed");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        const QString too_long =
            QStringLiteral("Error The mail server sent a line longer than 32 KB");
        const int limit = int(k_mail_line_limit);
        const int extra = int(Hostile_Mail_Server::Extra_Line);
        QTest::newRow("import, a line of 32 KB")
            << true << extra << limit << QStringLiteral("1 Record(s) now Imported");
        QTest::newRow("import, a line of 32 KB and a byte")
            << true << extra << limit + 1 << too_long;
        QTest::newRow("send, a line of 32 KB")
            << false << extra << limit << QStringLiteral("Current Record Sent");
        QTest::newRow("send, a line of 32 KB and a byte")
            << false << extra << limit + 1
            << too_long + QStringLiteral("\r\nThe message was not sent");
        QTest::newRow("import, the message cut short")
            << true << int(Hostile_Mail_Server::Cut_Message) << 0
            << QStringLiteral("Error The mail server closed the connection before the whole "
                              "message had come");
    }
    void reply_lines_at_the_limit_and_cut_messages()
    {
        QFETCH(bool, import);
        QFETCH(int, misdeed);
        QFETCH(int, line);
        QFETCH(QString, message);
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("lines"));
        open_stamps();
        const QByteArray trigger = misdeed == Hostile_Mail_Server::Cut_Message
                                       ? QByteArray("BODY[]\r\n")
                                   : import ? QByteArray("EXAMINE INBOX\r\n")
                                            : QByteArray("EHLO");
        Hostile_Mail_Server hostile(import ? servers_->imap_port() : servers_->smtp_port(), trigger,
                                    Hostile_Mail_Server::Misdeed(misdeed));
        QVERIFY(hostile.ok());
        const QByteArray start = import ? "* OK " : "250-";
        hostile.Set_Line(start + QByteArray(line - start.size(), 'x'));
        use_account(600, import ? nullptr : &hostile, import ? &hostile : nullptr);
        deliver_record();
        if (!import)
            clear_inbox();
        if (!transfer_within(import, 45000, hostile))
            return;
        QCOMPARE(Asked_Texts().last(), message);
        QCOMPARE(hostile.Triggered(), 1);
        const bool taken =
            message.endsWith(QLatin1String("Imported")) || message.endsWith(QLatin1String("Sent"));
        if (import) {
            QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), taken ? 2 : 1);
            QCOMPARE(servers_->Unread_Count(), taken ? 0 : 1);
        } else {
            QCOMPARE(servers_->Message_Files().size(), taken ? 1 : 0);
        }
    }

    // A server whose list of the inbox leaves a message out: the import says
    // so and takes and marks nothing.
    void incomplete_inbox_list_imports_nothing()
    {
        if (!Test_Part("marks"))
            QSKIP("run by the part of the marks");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("incomplete"));
        open_stamps();
        deliver_record(2);
        Hostile_Mail_Server hostile(servers_->imap_port(), "(UID FLAGS",
                                    Hostile_Mail_Server::Lose_A_Listing);
        QVERIFY(hostile.ok());
        use_account(600, nullptr, &hostile);
        Fake_Collection_Form form;
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts().last(),
                 QStringLiteral("Error The mail server listed 1 of the 2 messages of the inbox: "
                                "nothing was imported"));
        QCOMPARE(hostile.Triggered(), 1);
        QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 1);
        QCOMPARE(servers_->Unread_Count(), 2);
    }

    // A message with a record mail's subject and a vast number of tiny
    // parts, side by side or nested, or of header lines (a million), or one
    // header field of 20 MB, whose bytes are well within the answer limit: it
    // is left out as unreadable and stays unread, the good record mail beside
    // it is imported, and the program's memory grows by less than the bound
    // docs/facilities.md states ("For developers: memory": two and a half
    // times the largest record mail fetched), not by an object per part or
    // header field, nor by copies of a field.
    void message_of_many_parts_is_left_out_data()
    {
        if (!Test_Part("stalls"))
            QSKIP("run by the part of the stalls");
        QTest::addColumn<QByteArray>("body");
        const QByteArray head = "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n";
        QTest::newRow("200,000 parts side by side")
            << head + ("--b\r\n\r\n" + QByteArray(50, 'x') + "\r\n").repeated(200000) + "--b--\r\n";
        QByteArray nested;
        QByteArray closing;
        for (int n = 0; n < 200000; ++n) {
            const QByteArray b = 'b' + QByteArray::number(n);
            const QByteArray inner = 'b' + QByteArray::number(n + 1);
            nested +=
                "--" + b + "\r\nContent-Type: multipart/mixed; boundary=" + inner + "\r\n\r\n";
        }
        QTest::newRow("200,000 levels nested")
            << "Content-Type: multipart/mixed; boundary=b0\r\n\r\n" + nested;
        const QByteArray text = "Content-Type: text/plain\r\n\r\nA note.\r\n";
        QTest::newRow("a million header lines")
            << QByteArray("X-A: b\r\n").repeated(1000000) + text;
        QTest::newRow("a header field of 20 MB")
            << "X-A: b\r\n" + (' ' + QByteArray(78, 'b') + "\r\n").repeated(20 * 1024 * 1024 / 81) +
                   text;
    }
    void message_of_many_parts_is_left_out()
    {
        QFETCH(QByteArray, body);
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("many-parts"));
        open_stamps();
        use_account(600, nullptr, nullptr);
        Fake_Collection_Form form;
        // The program's first transfer window (its fonts and all) is shown
        // before the measure.
        for (const QString &f : servers_->Message_Files())
            QFile::remove(f);
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts().value(1), QStringLiteral("No Record available to import"));
        Msg_Script::Reset();

        deliver_record();
        const QByteArray message =
            "From: eve@example.org\r\nSubject: Eve is sending you a Stamp Record\r\n"
            "MIME-Version: 1.0\r\n" +
            body;
        QVERIFY(!servers_->Deliver(message).isEmpty());
        // The good record mail is far smaller: the bound is the large one's.
        const qint64 largest = message.size();

        // What an earlier row freed goes back to the system, so that this
        // row's growth is its own.
        malloc_trim(0);
        const qint64 before = Process_Memory("VmRSS:");
        QVERIFY(before > 0 && Reset_Memory_Peak());
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        const qint64 peak = Process_Memory("VmHWM:");
        qInfo("a message of %lld KB: memory %lld MB before, at most %lld MB during", largest >> 10,
              before >> 20, peak >> 20);
        QCOMPARE(Asked_Texts().value(1), QStringLiteral("1 Record(s) now Imported"));
        QVERIFY2(Asked_Texts().last().startsWith(QStringLiteral("1 received message(s)")) &&
                     Asked_Texts().last().contains(
                         QStringLiteral("\"Eve is sending you a Stamp Record\" from "
                                        "eve@example.org")) &&
                     Asked_Texts().last().endsWith(QStringLiteral("its record could not be read")),
                 qPrintable(Asked_Texts().last()));
        QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 2);
        QCOMPARE(servers_->Unread_Count(), 1);
        QVERIFY2(peak - before < 5 * largest / 2,
                 qPrintable(QStringLiteral("grew by %1 MB").arg((peak - before) >> 20)));
    }

    // The bound on parts leaves every message of some size whole: a message
    // of the program's own with a hundred attachments is read, each in order.
    void message_of_a_hundred_attachments_is_read()
    {
        if (!Test_Part("transfers"))
            QSKIP("run by the part of the transfers");
        Mail_Outgoing m;
        m.from = QStringLiteral("bob@example.org");
        m.to = QStringLiteral("ann@example.org");
        m.subject = QStringLiteral("Bob is sending you a Stamp Record");
        for (int n = 0; n < 100; ++n) {
            m.attachments << root_.filePath(QStringLiteral("hundred/%1.jpg").arg(n));
            QDir().mkpath(QFileInfo(m.attachments.last()).path());
            QVERIFY(Write_File_Safely(m.attachments.last(), QByteArray::number(n)));
        }
        QByteArray mime;
        QString error;
        QVERIFY2(Build_Mail(m, &mime, &error), qPrintable(error));
        Received_Mail mail;
        QVERIFY(Parse_Mail(mime, &mail));
        QCOMPARE(mail.attachments.size(), 100);
        QCOMPARE(mail.attachments[99].file_name, QStringLiteral("99.jpg"));
        QCOMPARE(mail.attachments[99].bytes, QByteArray("99"));
    }

    // A list of marks not seen whose one line the import acts on is followed
    // by 400,000 lines of the account under another UIDVALIDITY (an inbox
    // numbered anew, again and again): it is settled at once, and Cancel,
    // clicked at the mark that one line asks for, ends the import well within
    // the stall limit (the default 20 seconds). The lines that carry nothing
    // to find their messages by are dropped, and the words say that their
    // records may have come again.
    void long_list_of_marks_not_seen_holds_no_import()
    {
        if (!Test_Part("marks"))
            QSKIP("run by the part of the marks");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("long-list"));
        open_stamps();
        deliver_record();
        use_account(600, nullptr, nullptr);
        Fake_Collection_Form form;
        import_with_a_cut_mark(form);
        if (QTest::currentTestFailed())
            return;
        const QString path = G_Data_Dir + QStringLiteral("Unmarked_Mail.txt");
        const QByteArray kept = Read_File(path);
        QCOMPARE(kept.count('\n'), 1);
        const QByteArray account = kept.left(kept.indexOf(' '));
        QByteArray dropped;
        for (int n = 1; n <= 400000; ++n)
            dropped += account + " 1 " + QByteArray::number(n) + '\n';
        Write_Bytes(path, kept + dropped);

        Hostile_Mail_Server silent(servers_->imap_port(), "UID STORE", Hostile_Mail_Server::Silent);
        QVERIFY(silent.ok());
        connect(&silent, &Hostile_Mail_Server::Misbehaving, this, click_cancel);
        use_account(20, nullptr, &silent);
        {
            const Hang_Watch hang(QStringLiteral("the import"), 20000, [&] { silent.Abort_All(); });
            Msg_Script::Reset();
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
            if (hang.Fired())
                return;
        }
        QCOMPARE(Asked_Texts().value(1), QStringLiteral("Error USER CANCELLED PROCESS"));
        QVERIFY2(Asked_Texts().value(2).startsWith(
                     QStringLiteral("The mail server has numbered the inbox anew since an earlier "
                                    "import saved 400000 record(s)")),
                 qPrintable(Asked_Texts().value(2)));
        QCOMPARE(silent.Triggered(), 1);
        QCOMPARE(Read_File(path), kept);
        QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 2);
        QCOMPARE(servers_->Unread_Count(), 1);
    }

    // A server that refuses every mark (NO [NOPERM]), imported three times,
    // a record mail coming before each of the first two: each record is
    // saved once, every later record mail is imported, and the words say
    // that the server refuses the marks and what can be done.
    void refused_marks_block_no_import()
    {
        if (!Test_Part("marks"))
            QSKIP("run by the part of the marks");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("refused-marks"));
        open_stamps();
        clear_inbox();
        Hostile_Mail_Server refusing(servers_->imap_port(), "UID STORE",
                                     Hostile_Mail_Server::Refuse);
        QVERIFY(refusing.ok());
        use_account(600, nullptr, &refusing);
        const QString stamps = G_Data_Dir + QStringLiteral("Stamps.zel");
        const auto refusal = [](int messages) {
            return QStringLiteral("The mail server refused to mark %1 imported message(s) read "
                                  "(\"NO [NOPERM] Permission denied\"). Their records are saved, "
                                  "and later imports leave these messages out while they stay "
                                  "unread. To have them marked read, mark them in another mail "
                                  "program, or ask whoever keeps the mail server to let this "
                                  "account mark its messages.")
                .arg(messages);
        };
        const QString one = QStringLiteral("1 Record(s) now Imported");
        const QString none = QStringLiteral("No Record available to import");
        const QList<std::pair<QString, QStringList>> rounds = {
            {QStringLiteral("Mauritius"), {refusal(1), one}},
            {QStringLiteral("Penny Red"), {refusal(2), one}},
            {QString(), {refusal(2), none}}};
        Fake_Collection_Form form;
        int round = 0;
        for (const auto &[title, told] : rounds) {
            ++round;
            if (!title.isEmpty())
                deliver(record_mail(QStringLiteral("S"), Titled_Record(title)));
            Msg_Script::Reset();
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
            QCOMPARE(Asked_Texts(),
                     QStringList{QStringLiteral("Import newly received Records Only?")} + told);
            QCOMPARE(record_count(stamps), 1 + qMin(round, 2));
            QCOMPARE(servers_->Unread_Count(), qMin(round, 2));
        }
        QStringList titles;
        for (const Item_Rec &r : Records_In(stamps))
            titles << r.Fields[3];
        QCOMPARE(titles, (QStringList{QStringLiteral("Penny Black"), QStringLiteral("Mauritius"),
                                      QStringLiteral("Penny Red")}));
    }

    // An import whose marks were cut off left a thousand messages in the
    // list of marks not seen (their records saved), and twenty more record
    // mails came. The next import marks the thousand, and the server tells
    // its reading connection of each of those changes with its next
    // command: the import goes on, brings the twenty once and marks every
    // message, and the words say just that.
    void a_thousand_listed_messages_hold_no_import()
    {
        if (!Test_Part("floods"))
            QSKIP("run by the part of the floods");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("thousand-listed"));
        open_stamps();
        clear_inbox();
        for (int n = 0; n < 1000; ++n)
            deliver(
                record_mail(QStringLiteral("S"), Titled_Record(QStringLiteral("Stamp %1").arg(n))));
        const QString unmarked = G_Data_Dir + QStringLiteral("Unmarked_Mail.txt");
        Fake_Collection_Form form;
        {
            Hostile_Mail_Server silent(servers_->imap_port(), "UID STORE",
                                       Hostile_Mail_Server::Silent);
            QVERIFY(silent.ok());
            connect(&silent, &Hostile_Mail_Server::Misbehaving, this, click_cancel);
            use_account(600, nullptr, &silent);
            const Hang_Watch hang(QStringLiteral("the import"), 45000, [&] { silent.Abort_All(); });
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
            if (hang.Fired())
                return;
        }
        QCOMPARE(Asked_Texts().last(), QStringLiteral("1000 Record(s) now Imported"));
        QCOMPARE(servers_->Unread_Count(), 1000);
        QCOMPARE(Read_File(unmarked).count('\n'), 1000);

        for (int n = 0; n < 20; ++n)
            deliver(
                record_mail(QStringLiteral("S"), Titled_Record(QStringLiteral("New %1").arg(n))));
        use_account(600, nullptr, nullptr);
        Msg_Script::Reset();
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts(), (QStringList{QStringLiteral("Import newly received Records Only?"),
                                             QStringLiteral("20 Record(s) now Imported")}));
        QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 1021);
        QCOMPARE(servers_->Unread_Count(), 0);
        QVERIFY(!QFile::exists(unmarked));
    }

    // Another mail program marks 500 messages read while an import runs:
    // between its listing of the inbox and its first reading of headers
    // (the server tells the reading connection of each change with that
    // reading), or at the moment the import opens its marking connection,
    // between its opening commands (the inbox selected, then a NOOP, which
    // only that connection says: the server tells it of each change in
    // answer). The import goes on, brings every record mail once and marks
    // every message, and the words say just that.
    void another_program_marks_messages_meanwhile_data()
    {
        QTest::addColumn<QString>("installation");
        QTest::addColumn<QByteArray>("held");
        QTest::newRow("before the headers are read")
            << QStringLiteral("marked-meanwhile") << QByteArray("BODY.PEEK[HEADER.FIELDS");
        QTest::newRow("as the marking connection opens")
            << QStringLiteral("marked-at-opening") << QByteArray("NOOP");
    }

    void another_program_marks_messages_meanwhile()
    {
        QFETCH(QString, installation);
        QFETCH(QByteArray, held);
        if (!Test_Part("floods"))
            QSKIP("run by the part of the floods");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(installation);
        open_stamps();
        deliver_notes_and_records(500, 20);
        // The command held waits until the other program is done.
        Hostile_Mail_Server late(servers_->imap_port(), held, Hostile_Mail_Server::Late);
        QVERIFY(late.ok());
        late.Set_Delay(500);
        int marked = 0;
        connect(&late, &Hostile_Mail_Server::Misbehaving, this, [&] {
            if (marked == 0)
                marked = mark_read_elsewhere("Plain note");
        });
        use_account(600, nullptr, &late);
        Fake_Collection_Form form;
        {
            const Hang_Watch hang(QStringLiteral("the import"), 45000, [&] { late.Abort_All(); });
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
            if (hang.Fired())
                return;
        }
        QCOMPARE(marked, 500);
        QCOMPARE(Asked_Texts(), (QStringList{QStringLiteral("Import newly received Records Only?"),
                                             QStringLiteral("20 Record(s) now Imported")}));
        QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 21);
        QCOMPARE(servers_->Unread_Count(), 0);
    }

    // The news of 500 flags changed by another mail program ends a reading
    // of headers, and the connection opened afresh to run it again finds
    // the inbox under another UIDVALIDITY (numbered anew meanwhile: the UIDs
    // read would name other messages). The import reads nothing more on it,
    // saves and marks nothing, and says why.
    void flooded_reading_of_an_inbox_numbered_anew_takes_nothing()
    {
        if (!Test_Part("floods"))
            QSKIP("run by the part of the floods");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("flooded-renumbered"));
        open_stamps();
        deliver_notes_and_records(500, 20);
        Hostile_Mail_Server late(servers_->imap_port(), "BODY.PEEK[HEADER.FIELDS",
                                 Hostile_Mail_Server::Late);
        QVERIFY(late.ok());
        late.Set_Delay(500);
        int marked = 0;
        connect(&late, &Hostile_Mail_Server::Misbehaving, this, [&] {
            if (marked == 0)
                marked = mark_read_elsewhere("Plain note");
        });
        // Every second connection, the first opened afresh among them, finds
        // another UIDVALIDITY.
        Hostile_Mail_Server renumbered(late.port(), "never sent",
                                       Hostile_Mail_Server::New_Validity);
        QVERIFY(renumbered.ok());
        use_account(600, nullptr, &renumbered);
        Fake_Collection_Form form;
        {
            const Hang_Watch hang(QStringLiteral("the import"), 45000, [&] {
                renumbered.Abort_All();
                late.Abort_All();
            });
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
            if (hang.Fired())
                return;
        }
        QCOMPARE(marked, 500);
        const QStringList told = Asked_Texts();
        QVERIFY2(told == (QStringList{QStringLiteral("Import newly received Records Only?"),
                                      QStringLiteral("Error The mail server no longer has the "
                                                     "inbox or message as it was read")}),
                 qPrintable(QStringLiteral("the import went on on an inbox of another "
                                           "UIDVALIDITY: ") +
                            told.join(QStringLiteral(" | "))));
        QVERIFY2(late.Triggered() == 1,
                 qPrintable(QStringLiteral("the headers were read %1 times, again on an inbox of "
                                           "another UIDVALIDITY")
                                .arg(late.Triggered())));
        QCOMPARE(renumbered.Triggered(), 1);
        QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 1);
        QCOMPARE(servers_->Unread_Count(), 20);
    }

    // A server that refuses every mark, and a list of marks not seen that
    // can be read but not written (a link to it on a disk that is full): no
    // record is saved without its message in the list on disk, so none is
    // saved, and the words say why and that the record mail stays unread,
    // never that later imports leave it out. Once the list can be written,
    // the record is saved once and the words say what the refused marks
    // mean.
    void refused_marks_and_a_list_that_cannot_be_written()
    {
        if (!Test_Part("marks"))
            QSKIP("run by the part of the marks");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        Full_Disk full(Full_Disk::Tmpfs, 0);
        TAVRO_NEEDS_SERVICE(full.ok(), "no disk can be filled here: mounting a tmpfs needs root");
        use_installation(QStringLiteral("list-unwritable"));
        open_stamps();
        clear_inbox();
        Hostile_Mail_Server refusing(servers_->imap_port(), "UID STORE",
                                     Hostile_Mail_Server::Refuse);
        QVERIFY(refusing.ok());
        use_account(600, nullptr, &refusing);
        deliver(record_mail(QStringLiteral("S"), Titled_Record(QStringLiteral("Mauritius"))));
        const QString stamps = G_Data_Dir + QStringLiteral("Stamps.zel");
        const QString list = G_Data_Dir + QStringLiteral("Unmarked_Mail.txt");
        const QString on_full_disk = full.path() + QStringLiteral("/Unmarked_Mail.txt");
        QVERIFY(Write_File_Safely(on_full_disk, QByteArray()));
        QVERIFY(QFile::link(on_full_disk, list));
        Fake_Collection_Form form;
        QList<QStringList> rounds;
        const QString failed = full.Run([&] {
            for (int round = 1; round <= 2; ++round) {
                Msg_Script::Reset();
                Msg_Script::Queue({QStringLiteral("1")});
                Mail_Import(form);
                rounds << Asked_Texts();
                if (record_count(stamps) != 1 || servers_->Unread_Count() != 1)
                    return QStringLiteral("round %1: %2 record(s), %3 unread")
                        .arg(round)
                        .arg(record_count(stamps))
                        .arg(servers_->Unread_Count());
            }
            return QString();
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        for (const QStringList &told : std::as_const(rounds)) {
            QVERIFY2(told.size() == 3, qPrintable(told.join(QStringLiteral(" | "))));
            QVERIFY2(told[1].startsWith(QStringLiteral(
                         "Error The records could not be saved: the list of imported messages "
                         "not yet marked read could not be written (")) &&
                         told[1].endsWith(QStringLiteral(
                             "), so none of them was saved: their messages stay unread for a "
                             "later import")),
                     qPrintable(told[1]));
            QCOMPARE(told[2], QStringLiteral("No Record available to import"));
        }
        QVERIFY(QFile::remove(list));
        for (int round = 1; round <= 2; ++round) {
            Msg_Script::Reset();
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
            const QStringList told = Asked_Texts();
            QVERIFY2(told.size() == 3, qPrintable(told.join(QStringLiteral(" | "))));
            QVERIFY2(told[1].startsWith(QStringLiteral(
                         "The mail server refused to mark 1 imported message(s) read")) &&
                         told[1].contains(QStringLiteral("later imports leave these messages out")),
                     qPrintable(told[1]));
            QCOMPARE(told[2], round == 1 ? QStringLiteral("1 Record(s) now Imported")
                                         : QStringLiteral("No Record available to import"));
            QCOMPARE(record_count(stamps), 2);
            QCOMPARE(servers_->Unread_Count(), 1);
        }
    }

    // Three record mails of one sender in one second, none with a
    // Message-ID, one whose record cannot be read: an import saves the two
    // others and its marks are cut off, then the server numbers the inbox
    // anew. The lines of the list (date and sender only) cannot tell which
    // message each was: none is marked read for them, the unreadable one
    // stays unread and is named, and the words say that records may have
    // come again.
    void date_and_sender_of_several_messages_tell_none()
    {
        if (!Test_Part("marks"))
            QSKIP("run by the part of the marks");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("same-second"));
        open_stamps();
        clear_inbox();
        const auto mime_of = [&](const QByteArray &record) {
            const QString file = root_.filePath(QStringLiteral("same-second/out/temp_1_.zel"));
            Write_Bytes(file, record);
            QByteArray mime;
            QString error;
            if (!Build_Mail(Record_Mail_From_Bob(QStringLiteral("S"), file), &mime, &error))
                return QByteArray();
            // Without a Message-ID, and sent in one second.
            mime.prepend("\r\n");
            for (const QByteArray &field : {QByteArray("Message-Id"), QByteArray("Date")}) {
                const qsizetype at = mime.indexOf("\r\n" + field + ": ");
                if (at < 0)
                    return QByteArray();
                mime.remove(at, mime.indexOf("\r\n", at + 2) - at);
            }
            mime.remove(0, 2);
            return "Date: Tue, 15 Dec 2026 10:00:00 +0000\r\n" + mime;
        };
        for (const QByteArray &record :
             {Item_To_Bytes(Titled_Record(QStringLiteral("Cut"))).chopped(2),
              Item_To_Bytes(Titled_Record(QStringLiteral("Gambia"))),
              Item_To_Bytes(Titled_Record(QStringLiteral("Tonga")))}) {
            const QByteArray mime = mime_of(record);
            QVERIFY(!mime.isEmpty());
            QVERIFY(!servers_->Deliver(mime).isEmpty());
        }
        use_account(600, nullptr, nullptr);
        Fake_Collection_Form form;
        {
            Hostile_Mail_Server silent(servers_->imap_port(), "UID STORE",
                                       Hostile_Mail_Server::Silent);
            QVERIFY(silent.ok());
            connect(&silent, &Hostile_Mail_Server::Misbehaving, this, click_cancel);
            use_account(600, nullptr, &silent);
            const Hang_Watch hang(QStringLiteral("the import"), 45000, [&] { silent.Abort_All(); });
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
            if (hang.Fired())
                return;
        }
        QCOMPARE(Asked_Texts().value(2), QStringLiteral("2 Record(s) now Imported"));
        QCOMPARE(servers_->Unread_Count(), 3);
        QString why;
        const QByteArray renumbered = servers_->Renumber_Inbox(&why);
        QVERIFY2(!renumbered.isEmpty(), qPrintable(why));

        // Through a server that passes everything on: the UIDVALIDITY the
        // import was told goes into the failure's words.
        Hostile_Mail_Server listening(servers_->imap_port(), {}, Hostile_Mail_Server::Pass_Through);
        QVERIFY(listening.ok());
        use_account(600, nullptr, &listening);
        Msg_Script::Reset();
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        const QStringList told = Asked_Texts();
        // All that was told, in the failure's words: which message is missing or
        // more says what went otherwise.
        const QString heard =
            QStringLiteral(" (the import was told UIDVALIDITY %1 of the inbox renumbered to %2)")
                .arg(QString::fromLatin1(listening.Stated_Validities().join(", ")),
                     QString::fromLatin1(renumbered));
        QVERIFY2(told.size() == 4, qPrintable(told.join(QStringLiteral(" | ")) + heard));
        QVERIFY2(told[1] == QStringLiteral("The mail server has numbered the inbox anew since an "
                                           "earlier import saved 2 record(s) whose messages it "
                                           "did not see marked read, and those messages carry "
                                           "nothing to know them by: records saved earlier may "
                                           "have come again."),
                 qPrintable(told[1] + heard));
        QCOMPARE(told[2], QStringLiteral("2 Record(s) now Imported"));
        QVERIFY2(told[3].startsWith(QStringLiteral("1 received message(s) that look like record "
                                                   "mails were not imported and stay unread:")),
                 qPrintable(told[3]));
        QCOMPARE(servers_->Unread_Count(), 1);
        QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 5);
    }

    // The server gives the inbox a new UIDVALIDITY (a restore, a rebuild)
    // after an import whose mark was cut off: the next import finds the
    // message saved by what it carries (its Message-ID, else its date and
    // sender) and marks it without importing it again; one that carries
    // neither is imported again, and the words say so.
    void new_uid_validity_after_a_cut_mark_data()
    {
        if (!Test_Part("marks 2"))
            QSKIP("run by the part of the marks");
        QTest::addColumn<QList<QByteArray>>("left_out"); // header fields taken out
        QTest::addColumn<bool>("found");
        QTest::newRow("by its Message-ID") << QList<QByteArray>{} << true;
        QTest::newRow("by its date and sender") << QList<QByteArray>{"Message-Id"} << true;
        QTest::newRow("carrying neither") << QList<QByteArray>{"Message-Id", "Date"} << false;
    }
    void new_uid_validity_after_a_cut_mark()
    {
        QFETCH(QList<QByteArray>, left_out);
        QFETCH(bool, found);
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("renumbered"));
        open_stamps();
        clear_inbox();
        QByteArray mime;
        QString error;
        QVERIFY2(
            Build_Mail(record_mail(QStringLiteral("S"), Titled_Record(QStringLiteral("Zanzibar"))),
                       &mime, &error),
            qPrintable(error));
        for (const QByteArray &field : left_out) {
            mime.prepend("\r\n");
            const qsizetype at = mime.indexOf("\r\n" + field + ": ");
            QVERIFY2(at >= 0, field.constData());
            mime.remove(at, mime.indexOf("\r\n", at + 2) - at);
            mime.remove(0, 2);
        }
        QVERIFY(!servers_->Deliver(mime).isEmpty());
        use_account(600, nullptr, nullptr);
        Fake_Collection_Form form;
        import_with_a_cut_mark(form);
        if (QTest::currentTestFailed())
            return;
        QString why;
        QVERIFY2(!servers_->Renumber_Inbox(&why).isEmpty(), qPrintable(why));

        Msg_Script::Reset();
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        const QString stamps = G_Data_Dir + QStringLiteral("Stamps.zel");
        if (found) {
            QCOMPARE(Asked_Texts().last(), QStringLiteral("No Record available to import"));
            QCOMPARE(record_count(stamps), 2);
        } else {
            QCOMPARE(Asked_Texts(),
                     (QStringList{QStringLiteral("Import newly received Records Only?"),
                                  QStringLiteral("The mail server has numbered the inbox anew "
                                                 "since an earlier import saved 1 record(s) whose "
                                                 "messages it did not see marked read, and those "
                                                 "messages carry nothing to know them by: records "
                                                 "saved earlier may have come again."),
                                  QStringLiteral("1 Record(s) now Imported")}));
            QCOMPARE(record_count(stamps), 3);
        }
        QCOMPARE(servers_->Unread_Count(), 0);
        QVERIFY(!QFile::exists(G_Data_Dir + QStringLiteral("Unmarked_Mail.txt")));
    }

    // The list of marks not seen holds lines of other accounts: another
    // login, another server, and the letter case of either changed. None
    // of them names a message of this account: its record mail is imported
    // and marked, and every one of those lines is kept as it was.
    void other_accounts_lines_are_not_used()
    {
        if (!Test_Part("marks 2"))
            QSKIP("run by the part of the marks");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("other-accounts"));
        open_stamps();
        deliver_record();
        use_account(600, nullptr, nullptr);
        // The account's server by a name (whose letter case can change).
        settings::setValue(QStringLiteral("Mail"), QStringLiteral("IMAP_Host"),
                           QStringLiteral("localhost"));
        Fake_Collection_Form form;
        import_with_a_cut_mark(form);
        if (QTest::currentTestFailed())
            return;
        const QString path = G_Data_Dir + QStringLiteral("Unmarked_Mail.txt");
        const QByteArray line = Read_File(path);
        QVERIFY2(line.startsWith("collector@localhost ") && line.count('\n') == 1,
                 line.constData());
        const QByteArray rest = line.mid(line.indexOf(' '));
        const QByteArray others = "Collector@localhost" + rest + "collector@LOCALHOST" + rest +
                                  "dave@localhost" + rest + "collector@127.0.0.1" + rest;
        Write_Bytes(path, others);

        Msg_Script::Reset();
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts().last(), QStringLiteral("1 Record(s) now Imported"));
        QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 3);
        QCOMPARE(servers_->Unread_Count(), 0);
        QCOMPARE(Read_File(path), others);
    }

    // Thirty messages whose subject, sender and date run to 4 KB each, then
    // a record mail: their headers are read many at a time no further than
    // a piece each, which keeps the replies to one command within what
    // libcurl takes, and the record is imported.
    void long_headers_before_a_record_mail()
    {
        if (!Test_Part("marks 2"))
            QSKIP("run by the part of the marks");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("long-headers"));
        open_stamps();
        clear_inbox();
        // Folded, as a mail program writes a long field.
        const QByteArray words =
            QByteArray(" word word word word word word word word word word word word\r\n")
                .repeated(4096 / 62);
        for (int n = 0; n < 30; ++n)
            QVERIFY(!servers_
                         ->Deliver("Subject: Note " + QByteArray::number(n) + words +
                                   "From: carol@example.org" + words + "Date:" + words +
                                   "\r\nNothing to import.\r\n")
                         .isEmpty());
        deliver(record_mail(QStringLiteral("S"), Titled_Record(QStringLiteral("Mauritius"))));
        use_account(600, nullptr, nullptr);
        Fake_Collection_Form form;
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts(), (QStringList{QStringLiteral("Import newly received Records Only?"),
                                             QStringLiteral("1 Record(s) now Imported")}));
        QCOMPARE(servers_->Unread_Count(), 30);
    }

    // The import's second connection, on which the marks go, cannot be
    // had: a server that takes one connection at a time refuses it, or the
    // inbox has another UIDVALIDITY there (the UIDs read would name other
    // messages). The import ends before any record is saved, so no import
    // brings a record twice, and the message stays unread for an import
    // that can mark it. The words are the program's or the server's
    // refusal, never a line that says how many messages the inbox holds
    // ("* 450 EXISTS"), whatever that number.
    void marking_connection_refused_saves_nothing_data()
    {
        if (!Test_Part("marks"))
            QSKIP("run by the part of the marks");
        QTest::addColumn<int>("misdeed");
        QTest::addColumn<QByteArray>("trigger");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("notes"); // plain messages in the inbox besides
        QTest::newRow("a second connection refused")
            << int(Hostile_Mail_Server::One_At_A_Time) << QByteArray("never sent")
            << QStringLiteral("Error BYE Too many connections from your address") << 0;
        const QString renumbered = QStringLiteral(
            "Error The mail server no longer has the inbox or message as it was read");
        QTest::newRow("another UIDVALIDITY") << int(Hostile_Mail_Server::New_Validity)
                                             << QByteArray("never sent") << renumbered << 0;
        QTest::newRow("another UIDVALIDITY, 450 messages in the inbox")
            << int(Hostile_Mail_Server::New_Validity) << QByteArray("never sent") << renumbered
            << 449;
    }
    void marking_connection_refused_saves_nothing()
    {
        QFETCH(int, misdeed);
        QFETCH(QByteArray, trigger);
        QFETCH(QString, message);
        QFETCH(int, notes);
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("marking-refused"));
        open_stamps();
        Hostile_Mail_Server hostile(servers_->imap_port(), trigger,
                                    Hostile_Mail_Server::Misdeed(misdeed));
        QVERIFY(hostile.ok());
        use_account(600, nullptr, &hostile);
        deliver_notes_and_records(notes, 1);
        Fake_Collection_Form form;
        for (int round = 1; round <= 2; ++round) {
            Msg_Script::Reset();
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
            QCOMPARE(Asked_Texts().last(), message);
            QCOMPARE(hostile.Triggered(), round);
            QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 1);
            QCOMPARE(servers_->Unread_Count(), notes + 1);
            // The next import's connection is the only one again.
            QVERIFY(Wait_Until([&] { return hostile.Closed() >= round; }, 30000));
        }
        use_account(600, nullptr, nullptr);
        Msg_Script::Reset();
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts().last(), QStringLiteral("1 Record(s) now Imported"));
        QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 2);
        QCOMPARE(servers_->Unread_Count(), notes);
    }

    // The mark of a record mail's message after its record was saved does
    // not come back: the server goes away between the save and the mark, the
    // mark's answer is cut off after the server has marked it, the server
    // says nothing at the mark until the stall limit or Cancel. The message
    // says what is known: not marked, or not known (never that the mark
    // failed where it may have been made). The next import, through a server
    // that answers, marks the message without saving its record again: each
    // record once, each message marked.
    void mark_not_seen_is_made_by_the_next_import_data()
    {
        if (!Test_Part("marks 2"))
            QSKIP("run by the part of the marks");
        QTest::addColumn<int>("misdeed");
        QTest::addColumn<QByteArray>("trigger");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("marked"); // by the first import, in truth
        const QString not_marked =
            QStringLiteral("\r\n1 imported message(s) could not be marked read: the next import "
                           "marks them without importing them again.");
        const QString not_known =
            QStringLiteral("\r\nWhether 1 imported message(s) were marked read is not known: the "
                           "next import marks them if they are not, without importing them "
                           "again.");
        QTest::newRow("the server gone between the save and the mark")
            << int(Hostile_Mail_Server::Close_After_Answer) << QByteArray("BODY[]\r\n") << false
            << QStringLiteral("Error The mail server could not be reached") + not_marked << false;
        QTest::newRow("the mark's answer cut off")
            << int(Hostile_Mail_Server::Lose_Answer) << QByteArray("UID STORE") << false
            << QStringLiteral("Error The mail server closed the connection") + not_known << true;
        QTest::newRow("silent at the mark, stall")
            << int(Hostile_Mail_Server::Silent) << QByteArray("UID STORE") << false
            << QStringLiteral("Error The mail server did not answer for 3 seconds") + not_known
            << false;
        QTest::newRow("silent at the mark, Cancel")
            << int(Hostile_Mail_Server::Silent) << QByteArray("UID STORE") << true
            << QStringLiteral("Error USER CANCELLED PROCESS") + not_known << false;
    }
    void mark_not_seen_is_made_by_the_next_import()
    {
        QFETCH(int, misdeed);
        QFETCH(QByteArray, trigger);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        QFETCH(bool, marked);
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("unmarked"));
        open_stamps();
        Hostile_Mail_Server hostile(servers_->imap_port(), trigger,
                                    Hostile_Mail_Server::Misdeed(misdeed));
        QVERIFY(hostile.ok());
        if (cancel)
            connect(&hostile, &Hostile_Mail_Server::Misbehaving, this, click_cancel);
        use_account(cancel ? 600 : 3, nullptr, &hostile);
        deliver_record();
        const QString stamps = G_Data_Dir + QStringLiteral("Stamps.zel");
        const QString unmarked = G_Data_Dir + QStringLiteral("Unmarked_Mail.txt");
        Fake_Collection_Form form;
        {
            const Hang_Watch hang(QStringLiteral("the import"), 45000,
                                  [&] { hostile.Abort_All(); });
            Msg_Script::Queue({QStringLiteral("1")});
            Mail_Import(form);
            if (hang.Fired())
                return;
        }
        QCOMPARE(Asked_Texts().value(1), message);
        QCOMPARE(Asked_Texts().last(), QStringLiteral("1 Record(s) now Imported"));
        QCOMPARE(hostile.Triggered(), 1);
        QCOMPARE(record_count(stamps), 2);
        QCOMPARE(servers_->Unread_Count(), marked ? 0 : 1);
        QVERIFY(QFile::exists(unmarked));

        use_account(600, nullptr, nullptr);
        Msg_Script::Reset();
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts().last(), QStringLiteral("No Record available to import"));
        QCOMPARE(record_count(stamps), 2);
        QCOMPARE(servers_->Unread_Count(), 0);
        QVERIFY(!QFile::exists(unmarked));
    }

    // A message with a record mail's subject past a limit, before a good
    // record mail: the import names it, leaves it unread and goes on.
    // - over the answer limit, and the server does not state its size: it is
    //   fetched no further than the limit;
    // - its header past the answer limit (a sender's field folded over 68
    //   MB): the header is read to 64 KB, enough for its subject, and the
    //   message, larger than a message may be, is never fetched;
    // - its subject and date past 64 KB of header fields (a sender's field
    //   of 70 KB before them): they are read on their own.
    // The named line starts and ends as given, the sender as far as the
    // first 64 KB of the header hold it.
    void message_past_a_limit_is_named_data()
    {
        if (!Test_Part("marks 2"))
            QSKIP("run by the part of the marks");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("sizes_stated");
        QTest::addColumn<QString>("starts");
        QTest::addColumn<QString>("ends");
        QLocale in_bytes = QLocale::c();
        in_bytes.setNumberOptions(QLocale::DefaultNumberOptions);
        const QByteArray line = QByteArray(998, 'x') + "\r\n";
        const QByteArray lines = line.repeated(68 * 1024);
        const QString no_size =
            QStringLiteral("\"Dave is sending you a Stamp Record\" from dave@example.org, (no "
                           "date), size unknown: "
                           "larger than the 67,076,096 bytes a message may have");
        QTest::newRow("no size stated")
            << "From: dave@example.org\r\nSubject: Dave is sending you a Stamp Record\r\n\r\n" +
                   lines
            << false << no_size << no_size;
        const QString long_sender =
            QStringLiteral("\"Dave is sending you a Stamp Record\" from dave@example.org (xxx");
        QByteArray folded = lines;
        folded.replace("\r\nx", "\r\n x");
        const QByteArray huge = "Subject: Dave is sending you a Stamp Record\r\nFrom: "
                                "dave@example.org (x" +
                                folded + ")\r\n\r\nA note.\r\n";
        QTest::newRow("a header past the answer limit")
            << huge << true << long_sender
            << QStringLiteral(", (no date), %1 bytes: larger than the 67,076,096 bytes a message "
                              "may have")
                   .arg(in_bytes.toString(huge.size()));
        QByteArray folded_70 = line.repeated(70);
        folded_70.replace("\r\nx", "\r\n x");
        const QByteArray late_subject =
            "From: dave@example.org (x" + folded_70 +
            ")\r\nDate: Mon, 7 Dec 2026 10:00:00 +0000\r\nSubject: Dave is sending you a Stamp "
            "Record\r\n\r\nA note.\r\n";
        QTest::newRow("a subject past 64 KB of header fields")
            << late_subject << true << long_sender
            << QStringLiteral(", Mon, 7 Dec 2026 10:00:00 +0000, %1: its record could not be read")
                   .arg(QLocale::c().formattedDataSize(late_subject.size(), 1,
                                                       QLocale::DataSizeTraditionalFormat));
    }
    void message_past_a_limit_is_named()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, sizes_stated);
        QFETCH(QString, starts);
        QFETCH(QString, ends);
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("over-the-limit"));
        open_stamps();
        deliver_record();
        // The large message first, the record mail after it.
        const QString record_file = servers_->Message_Files().value(0);
        QFile record(record_file);
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QByteArray record_mail = record.readAll();
        record.close();
        QVERIFY(QFile::remove(record_file));
        QVERIFY(!servers_->Deliver(message).isEmpty());
        QVERIFY(!servers_->Deliver(record_mail).isEmpty());
        Hostile_Mail_Server hostile(servers_->imap_port(), "RFC822.SIZE",
                                    Hostile_Mail_Server::No_Sizes);
        QVERIFY(hostile.ok());
        use_account(600, nullptr, sizes_stated ? nullptr : &hostile);
        Fake_Collection_Form form;
        Msg_Script::Queue({QStringLiteral("1")});
        Mail_Import(form);
        QCOMPARE(Asked_Texts().value(1), QStringLiteral("1 Record(s) now Imported"));
        const QString left_out = Asked_Texts().value(2);
        const QString head = QStringLiteral("1 received message(s) that look like record mails "
                                            "were not imported and stay unread:\r\n");
        QVERIFY2(left_out.startsWith(head + starts) && left_out.endsWith(ends) &&
                     left_out.size() < 64 * 1024 + 300,
                 qPrintable(left_out.left(300) + QStringLiteral(" ... ") + left_out.right(200)));
        QCOMPARE(hostile.Triggered(), sizes_stated ? 0 : 1);
        QCOMPARE(record_count(G_Data_Dir + QStringLiteral("Stamps.zel")), 2);
        QCOMPARE(servers_->Unread_Count(), 1);
    }

    // A server that stops taking a record mail of 22 MB part-way through
    // (more than the connection's buffers hold): the send ends by the stall
    // limit, not by the ten minutes a server has after the final dot, and
    // says that the message was not sent.
    void server_that_stops_taking_the_message()
    {
        if (!Test_Part("stalls"))
            QSKIP("run by the part of the stalls");
        if (!need_servers())
            MAIL_SERVERS_MISSING(servers_->reason());
        use_installation(QStringLiteral("deaf"));
        open_stamps();
        G_Records[0].Main_Pic() = QStringLiteral("large.jpg");
        QDir().mkpath(G_Pic_Dir + QStringLiteral("S"));
        QVERIFY(Write_File_Safely(G_Pic_Dir + QStringLiteral("S/large.jpg"),
                                  QByteArray(16 * 1024 * 1024, 'a')));
        for (const QString &f : servers_->Message_Files())
            QFile::remove(f);
        // "aaa" in base64, well into the picture.
        Hostile_Mail_Server deaf(servers_->smtp_port(), QByteArray("YWFh").repeated(6),
                                 Hostile_Mail_Server::Deaf);
        QVERIFY(deaf.ok());
        use_account(3, &deaf, nullptr);
        Fake_Collection_Form form;
        {
            const Hang_Watch hang(QStringLiteral("the send"), 60000, [&] { deaf.Abort_All(); });
            send_record(form);
            if (hang.Fired())
                return;
        }
        QCOMPARE(Asked_Texts().last(),
                 QStringLiteral("Error The mail server did not answer for 3 seconds\r\nThe "
                                "message was not sent"));
        QCOMPARE(deaf.Triggered(), 1);
        QCOMPARE(servers_->Message_Files().size(), 0);
    }

    // A name server that takes the question and never answers. The test runs
    // itself again in a mount and network namespace of its own (unshare), where
    // the system's resolver configuration, which libcurl's resolver follows,
    // names a UDP socket of the child's: the stall limit ends the look-up,
    // and so does Cancel, at once.
    void name_look_up_that_never_answers()
    {
        if (!Test_Part("stalls"))
            QSKIP("run by the part of the stalls");
        if (qEnvironmentVariableIsSet(qPrintable(k_name_child))) {
            look_up_in_namespace();
            return;
        }
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        QStringList args{QStringLiteral("--mount"), QStringLiteral("--net")};
        if (::geteuid() != 0)
            args << QStringLiteral("--user") << QStringLiteral("--map-root-user");
        // Whether namespaces may be made here at all.
        const bool can =
            !unshare.isEmpty() &&
            QProcess::execute(unshare, args + QStringList{QStringLiteral("true")}) == 0;
        TAVRO_NEEDS_SERVICE(can, "no mount and network namespace can be made here (unshare)");
        QProcess child;
        child.setChildProcessModifier(End_With_Test());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(k_name_child, QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(unshare, args + QStringList{QStringLiteral("--"),
                                                QCoreApplication::applicationFilePath(),
                                                QStringLiteral("name_look_up_that_never_answers")});
        QVERIFY(child.waitForStarted());
        // A limit well below the suite's per-test one: a look-up waited for
        // would take the resolver's 150 seconds.
        const bool ended = child.waitForFinished(60000);
        const QByteArray output = child.readAll();
        if (!ended)
            child.kill();
        QVERIFY2(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
        QVERIFY2(
            output.contains("PASS   : tst_mail_hostile_peers::name_look_up_that_never_answers"),
            output.constData());
    }
};

TAVRO_TEST_MAIN(tst_mail_hostile_peers)
#include "tst_mail_hostile_peers.moc"
