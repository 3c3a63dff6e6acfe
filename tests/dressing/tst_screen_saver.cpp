// The screen-saver switch against a stand-in of the session's screen-saver
// service on a private session bus.

#include "outside_service.h"
#include "fake_screen_saver.h"
#include "test_env.h"

#include "dressing/picture_transforms.h"
#include "platform/screen_saver.h"

class Tst_Screen_Saver : public QObject {
    Q_OBJECT

    Fake_Saver_Bus bus;
    Fake_Saver *saver = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        const auto started = bus.start();
        TAVRO_NEEDS_SERVICE(started != Fake_Saver_Bus::Start::No_Daemon, bus.reason());
        QVERIFY2(started == Fake_Saver_Bus::Start::Ok, qPrintable(bus.reason()));
        saver = bus.saver();
    }

    void cleanupTestCase() { bus.stop(); }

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
