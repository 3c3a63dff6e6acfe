/*
 * Tests password hashing, the reading of network reachability and the opening of the feedback
 * page. The page tests replace the online check through G_Stand_Ins and register a Url_Catcher as
 * Qt's handler for the address's scheme, so the address is recorded instead of reaching a browser
 * or mail program. Msg_Script supplies the answer to a warning and lists the messages that were
 * shown.
 */
#include "dressing/messages.h"
#include "platform/settings.h"
#include "shell/online.h"
#include "shell/password.h"
#include "store/state/reset_globals.h"
#include "store/state/stand_ins.h"
#include "test_env.h"

#include <QDesktopServices>

// QDesktopServices calls the slot by its name, given as the string "open", so renaming it or
// changing its QUrl parameter breaks the tests at run time, not when compiling.
class Url_Catcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class Tst_Small_Services : public QObject {
    Q_OBJECT

private slots:
    void init() { Reset_Globals(); }

    void the_hash_accepts_the_password_and_refuses_others()
    {
        const QString stored = Hash_Password("Se cret 1€");
        QVERIFY(!stored.contains("Se cret"));
        QVERIFY(Password_Matches("Se cret 1€", stored));
        // The near misses differ by the case of one letter and by the missing euro sign; the
        // second would match if characters outside Latin-1 were dropped before hashing.
        QVERIFY(!Password_Matches("se cret 1€", stored));
        QVERIFY(!Password_Matches("Se cret 1", stored));
        QVERIFY(!Password_Matches("", stored));
        // A fresh salt each time: the same password never stores the same text.
        const QString again = Hash_Password("Se cret 1€");
        QVERIFY(again != stored);
        QVERIFY(Password_Matches("Se cret 1€", again));
        // An empty password can be stored and matches its own hash, whereas an empty stored text,
        // tested below, matches nothing.
        QVERIFY(Password_Matches("", Hash_Password("")));
    }

    // A stored value has four parts joined by '$': scheme, iterations, salt and hash. The later
    // rows spoil one part of a good value for "abc" and keep the rest, so a refusal must come from
    // that part.
    void a_damaged_stored_value_matches_nothing_data()
    {
        QTest::addColumn<QString>("stored");
        const QString good = Hash_Password("abc");
        const QStringList parts = good.split('$');
        QTest::newRow("empty") << "";
        QTest::newRow("the old scrambled form") << "bdf";
        QTest::newRow("the password itself") << "abc";
        QTest::newRow("other scheme") << "md5$" + parts.mid(1).join('$');
        QTest::newRow("no iterations") << parts[0] + "$0$" + parts[2] + "$" + parts[3];
        // 2000000000 still fits a signed 32-bit integer, so it has to be refused by a limit on the
        // count and not by a failed conversion.
        QTest::newRow("too many iterations")
            << parts[0] + "$2000000000$" + parts[2] + "$" + parts[3];
        QTest::newRow("bad salt") << parts[0] + "$" + parts[1] + "$!!!$" + parts[3];
        QTest::newRow("short hash") << parts[0] + "$" + parts[1] + "$" + parts[2] + "$AAAA";
        QTest::newRow("extra part") << good + "$x";
    }

    void a_damaged_stored_value_matches_nothing()
    {
        QFETCH(QString, stored);
        QVERIFY(!Password_Matches("abc", stored));
    }

    void reachability_data()
    {
        using R = QNetworkInformation::Reachability;
        QTest::addColumn<R>("reachability");
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << R::Online << true;
        // Unknown counts as online, while a local or site network counts as offline although the
        // machine is connected to something.
        QTest::newRow("unknown") << R::Unknown << true;
        QTest::newRow("disconnected") << R::Disconnected << false;
        QTest::newRow("local network only") << R::Local << false;
        QTest::newRow("site network only") << R::Site << false;
    }

    void reachability()
    {
        QFETCH(QNetworkInformation::Reachability, reachability);
        QFETCH(bool, online);
        QCOMPARE(Online_From(reachability), online);
    }

    void open_comments_opens_the_page_and_warns_only_offline_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }

    void open_comments_opens_the_page_and_warns_only_offline()
    {
        QFETCH(bool, connected);
        G_Stand_Ins.online = [connected] { return connected; };
        Url_Catcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        Msg_Script::Queue({"4"});

        const bool online = Is_Online();
        Open_Comments();

        // The handler is removed before the first check because a failing check returns at once,
        // and Qt would be left pointing at a destroyed catcher.
        QDesktopServices::unsetUrlHandler("https");
        // Expected in both rows: the offline warning does not stop the page from being opened.
        QCOMPARE(catcher.opened, QList<QUrl>{Comments_Page()});
        QVERIFY(Comments_Page().toString().endsWith("/Comments_2.htm"));
        const auto asked = Msg_Script::Asked_List();
        if (online) {
            QVERIFY(asked.isEmpty());
        } else {
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].text,
                     QString("You must be connected to the internet to use this function"));
            QCOMPARE(asked[0].icon, 1);
            QCOMPARE(asked[0].layout, 1);
        }
        // In the online row no message is asked, so the queued answer is still unused at this
        // point.
        Msg_Script::Reset();
    }

    // The feedback address is a setting beside the version check's, with
    // the maker's page as its default.
    void feedback_address_is_a_setting()
    {
        settings::remove("Update", "FeedbackPage");
        QCOMPARE(Comments_Page(), QUrl("https://tavro.example.com/tavro5/Comments_2.htm"));
        settings::setValue("Update", "FeedbackPage", "mailto:bugs@collectors.example.org");
        G_Stand_Ins.online = [] { return true; };
        Url_Catcher catcher;
        // Handlers are kept by scheme, so the mail address needs one for "mailto"; the scheme
        // comes from the setting, not from Open_Comments().
        QDesktopServices::setUrlHandler("mailto", &catcher, "open");
        Open_Comments();
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("mailto:bugs@collectors.example.org")});
        // Without this the mail address would stay in the settings, and a later Comments_Page()
        // would return it instead of the default.
        settings::remove("Update", "FeedbackPage");
    }
};

TAVRO_TEST_MAIN(Tst_Small_Services)
#include "tst_small_services.moc"
