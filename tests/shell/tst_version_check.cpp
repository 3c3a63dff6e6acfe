// The version check against a small HTTP server on the loopback address.

#include "test_env.h"
#include "store/state/stand_ins.h"

#include "dressing/messages.h"
#include "platform/settings.h"
#include "store/state/reset_globals.h"
#include "shell/version_check.h"
#include "tavro_version.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

// A version file's text; the server rows are placed around the program's own
// version as the build defines it.
QByteArray version_text(int major, int minor, int revision)
{
    // No newline at the end: 5, 2 and 72 give "5.2.72". A row that wants one adds it.
    return QByteArray::number(major) + '.' + QByteArray::number(minor) + '.' +
           QByteArray::number(revision);
}

// Answers every request with one body (or closes without answering).
class Tiny_Http : public QObject {
public:
    // The body, status and hang_up are read when a request arrives, so a test sets them after
    // making the server and before the check.
    QByteArray body;
    int status = 200;
    bool hang_up = false;
    // Counts requests that are hung up on too, since it goes up before that choice.
    int requests = 0;

    // The server lives in the test's own thread, so it can answer only while the check under test
    // keeps the event loop running.
    Tiny_Http()
    {
        // No port is given, so the system picks a free one and url() asks the server which.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // The blank line ends the request's headers. Nothing is answered before it has
                    // come.
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    if (hang_up) {
                        // Drops the connection at once with no reply, which the client sees as a
                        // failed request.
                        s->abort();
                        return;
                    }
                    // The client goes by the number, so the reason phrase is a mere filler. The
                    // length is that of the body in bytes.
                    s->write("HTTP/1.1 " + QByteArray::number(status) +
                             " X\r\nContent-Length: " + QByteArray::number(body.size()) +
                             "\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + body);
                    // Closes only after the reply has been written out, unlike abort.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/version.txt").arg(server.serverPort());
    }

private:
    QTcpServer server;
};

} // namespace

// Compares version texts first, then runs the whole check against Tiny_Http. Each test points the
// VersionFile setting at its own server and counts requests, messages and opened pages.
class Tst_Version_Check : public QObject {
    Q_OBJECT

    QList<QUrl> opened;

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        opened.clear();
        // Records the address instead of starting a browser, and reports success. It is set again
        // for each test and row, after the globals are reset.
        G_Stand_Ins.url_opener = ([this](const QUrl &u) {
            opened << u;
            return true;
        });
    }

    void compare_table_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("verdict");
        using V = Version_Verdict;
        // All rows are judged against 5.2.71. Another major or an older minor gives Nothing, a
        // newer minor or revision gives Offer, and an equal or older revision under the same minor
        // gives Latest.
        QTest::newRow("same") << "5.2.71" << int(V::Latest);
        QTest::newRow("same with newline") << "5.2.71\r\n" << int(V::Latest);
        QTest::newRow("newer revision") << "5.2.72" << int(V::Offer);
        QTest::newRow("newer minor") << "5.3.0" << int(V::Offer);
        QTest::newRow("older minor") << "5.1.99" << int(V::Nothing);
        QTest::newRow("other major") << "6.0.0" << int(V::Nothing);
        // The parts are compared as numbers: 10 is more than 2, though as text "10" sorts before
        // "2".
        QTest::newRow("numeric minor") << "5.10.3" << int(V::Offer);
        QTest::newRow("older revision") << "5.2.70" << int(V::Latest);
        QTest::newRow("empty") << "" << int(V::Failed);
        QTest::newRow("html page") << "<html><body>Not found</body></html>" << int(V::Failed);
        QTest::newRow("no second dot") << "5.2" << int(V::Failed);
        QTest::newRow("letters") << "5.x.1" << int(V::Failed);
        // Digits followed by a letter fail as a whole; the 7 is not used on its own.
        QTest::newRow("revision letters") << "5.2.7a" << int(V::Failed);
    }
    void compare_table()
    {
        QFETCH(QString, text);
        QFETCH(int, verdict);
        // The program's version is fixed here, so the rows stay right when the build's version
        // changes.
        QCOMPARE(int(Compare_Version(text, 5, 2, 71)), verdict);
    }

    void check_against_server_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("at_startup");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("messages");
        QTest::addColumn<bool>("page_opened");
        const int major = k_tavro_version_major;
        const int minor = k_tavro_version_minor;
        const int revision = k_tavro_version_patch;
        // Built from the program's own version, so the row stays an offer whatever the build is.
        // Answer 1 is Yes and opens the page; 3, in the next row, is No.
        QTest::newRow("offer yes") << version_text(major, minor, revision + 1) << 200 << false
                                   << QStringList{"1"} << 1 << true;
        QTest::newRow("offer no") << version_text(major, minor + 1, 0) + "\n"
                                  << 200 << true << QStringList{"3"} << 1 << false;
        QTest::newRow("latest from setup")
            << QByteArray(k_tavro_version) << 200 << false << QStringList{} << 1 << false;
        // The same reply as in the row before, but at start-up the user is not told that nothing
        // is new.
        QTest::newRow("latest at startup")
            << QByteArray(k_tavro_version) << 200 << true << QStringList{} << 0 << false;
        // The revision of 99 does not help, as the older minor has already decided. No message
        // comes even from the set-up screen.
        QTest::newRow("older") << version_text(major, minor - 1, 99) << 200 << false
                               << QStringList{} << 0 << false;
        QTest::newRow("html from setup")
            << QByteArray("<html>") << 200 << false << QStringList{} << 1 << false;
        QTest::newRow("html at startup")
            << QByteArray("<html>") << 200 << true << QStringList{} << 0 << false;
        // The body alone would be an offer. The 404 must win, leaving one message about the
        // failure and no page.
        QTest::newRow("server error")
            << QByteArray("5.9.9") << 404 << false << QStringList{} << 1 << false;
    }
    void check_against_server()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, at_startup);
        QFETCH(QStringList, answers);
        QFETCH(int, messages);
        QFETCH(bool, page_opened);
        Tiny_Http http;
        http.body = body;
        http.status = status;
        settings::setValue("Update", "VersionFile", http.url());
        Msg_Script::Queue(answers);
        Check_Version(nullptr, at_startup);
        // Exactly one request, so the check neither skips the server nor tries again.
        QCOMPARE(http.requests, 1);
        QCOMPARE(Msg_Script::Asked_List().size(), messages);
        QCOMPARE(opened.size(), page_opened ? 1 : 0);
        if (page_opened)
            QCOMPARE(opened[0], Download_Page_Url());
        // Only the offers have answers queued. Their question must name the version, without the
        // newline that one of the bodies carries.
        if (!answers.isEmpty()) {
            const auto asked = Msg_Script::Asked_List().first();
            QCOMPARE(asked.layout, 3);
            QVERIFY(asked.text.contains("Version " + QString::fromLatin1(body.trimmed())));
        }
    }

    void failed_connection_changes_nothing()
    {
        Tiny_Http http;
        http.hang_up = true;
        settings::setValue("Update", "VersionFile", http.url());
        Msg_Script::Queue({});
        // At start-up a failure stays silent, so the single message counted at the end belongs to
        // the second call.
        QCOMPARE(Check_Version(nullptr, true), Version_Verdict::Failed);
        QVERIFY(Msg_Script::Asked_List().isEmpty());
        QVERIFY(opened.isEmpty());
        // From the set-up screen the user is told why.
        QCOMPARE(Check_Version(nullptr, false), Version_Verdict::Failed);
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
    }

    void startup_rules_data()
    {
        QTest::addColumn<QString>("dial");
        QTest::addColumn<QString>("check");
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("asked_online");
        // With the dial setting on, the check goes ahead without asking whether the machine is
        // online: one request, no question, though the answer would have been no.
        QTest::newRow("dial checks offline") << "True"
                                             << "False" << false << 1 << 0;
        QTest::newRow("check online") << "False"
                                      << "True" << true << 1 << 1;
        QTest::newRow("check offline") << "False"
                                       << "True" << false << 0 << 1;
        // The online question comes before the check setting matters: it is asked once even though
        // no request can follow.
        QTest::newRow("none still asks") << "False"
                                         << "False" << true << 0 << 1;
        // Empty settings behave like False.
        QTest::newRow("missing settings") << ""
                                          << "" << true << 0 << 1;
    }
    void startup_rules()
    {
        QFETCH(QString, dial);
        QFETCH(QString, check);
        QFETCH(bool, online);
        QFETCH(int, requests);
        QFETCH(int, asked_online);
        Tiny_Http http;
        // The server offers the program's own version, so a check that does run finds nothing new
        // and shows no message at start-up.
        http.body = k_tavro_version;
        settings::setValue("Update", "VersionFile", http.url());
        settings::setValue("UpdateD", "A", dial);
        settings::setValue("Update", "A", check);
        int asked = 0;
        Msg_Script::Queue({});
        // The function passed in stands for the online test. Counting its calls tells a check that
        // was never asked about from one that was turned down.
        Startup_Version_Check(nullptr, [&] {
            ++asked;
            return online;
        });
        QCOMPARE(http.requests, requests);
        QCOMPARE(asked, asked_online);
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }
};

TAVRO_TEST_MAIN(Tst_Version_Check)
#include "tst_version_check.moc"
