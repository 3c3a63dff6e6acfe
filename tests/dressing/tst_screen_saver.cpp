// The screen-saver switch against a stand-in of the session's screen-saver
// service on a private session bus.

#include "test_env.h"

#include "dressing/picture_transforms.h"
#include "platform/screen_saver.h"

#include <QDBusConnection>
#include <QProcess>
#include <QThread>
#include <atomic>

class Fake_Saver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    std::atomic<int> inhibits{0};
    std::atomic<int> uninhibits{0};
    std::atomic<uint> last_uninhibited{0};

public Q_SLOTS:
    uint Inhibit(const QString &, const QString &) { return 40 + uint(++inhibits); }
    void UnInhibit(uint cookie)
    {
        last_uninhibited = cookie;
        ++uninhibits;
    }
};

class Tst_Screen_Saver : public QObject {
    Q_OBJECT

    QProcess daemon;
    QThread worker;
    Fake_Saver *saver = nullptr;
    bool have_bus = false;

private Q_SLOTS:
    void initTestCase()
    {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000))
            QSKIP("dbus-daemon is not installed (package dbus)");
        const QByteArray address = daemon.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // The stand-in answers from its own thread, so the program's blocking
        // calls on the main thread get their replies.
        QDBusConnection fake =
            QDBusConnection::connectToBus(QString::fromLatin1(address), QStringLiteral("fake"));
        QVERIFY(fake.isConnected());
        saver = new Fake_Saver;
        saver->moveToThread(&worker);
        worker.start();
        QVERIFY(fake.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), saver,
                                    QDBusConnection::ExportAllSlots));
        QVERIFY(fake.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        have_bus = true;
    }

    void cleanupTestCase()
    {
        if (have_bus) {
            QDBusConnection::disconnectFromBus(QStringLiteral("fake"));
            worker.quit();
            worker.wait();
            delete saver;
        }
        daemon.kill();
        daemon.waitForFinished(3000);
    }

    void off_then_on_gives_back_only_our_inhibition()
    {
        Set_ScreenSaver(false);
        QVERIFY(screenSaver::inhibited());
        QCOMPARE(saver->inhibits.load(), 1);
        // A second "off" while off takes no second inhibition.
        Set_ScreenSaver(false);
        QCOMPARE(saver->inhibits.load(), 1);
        Set_ScreenSaver(true);
        QVERIFY(!screenSaver::inhibited());
        QCOMPARE(saver->uninhibits.load(), 1);
        QCOMPARE(saver->last_uninhibited.load(), 41u);
        // "On" when we never switched it off leaves the session alone.
        Set_ScreenSaver(true);
        QCOMPARE(saver->uninhibits.load(), 1);
    }

    void without_the_service_nothing_changes()
    {
        screenSaver::setServiceName(QStringLiteral("org.example.NoSuchSaver"));
        QVERIFY(!screenSaver::setActive(false));
        QVERIFY(!screenSaver::inhibited());
        screenSaver::setServiceName(QStringLiteral("org.freedesktop.ScreenSaver"));
        QCOMPARE(saver->inhibits.load(), 1);
    }
};

TAVRO_TEST_MAIN(Tst_Screen_Saver)
#include "tst_screen_saver.moc"
