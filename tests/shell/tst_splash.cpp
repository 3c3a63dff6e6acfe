// The splash: its ellipse, its fades and its ten ticks.

#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_label.h"
#include "store/state/reset_globals.h"
#include "store/state/stand_ins.h"
#include "store/state/shell_state.h"
#include "dressing/res.h"
#include "shell/splash.h"
#include "tavro_version.h"

#include <QPainter>

namespace {
// The offscreen platform warns at each of the fades' 511 opacity settings
// and at the window mask; those warnings say nothing about the splash.
QtMessageHandler g_previous_handler = nullptr;
void quiet_platform(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_previous_handler(type, context, text);
}
} // namespace

class Tst_Splash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { g_previous_handler = qInstallMessageHandler(quiet_platform); }

    void init()
    {
        Reset_Globals();
        G_Stand_Ins.splash_tick_ms = 5;
    }

    void fades_step_by_halves_rounding_to_even()
    {
        const QList<int> in = Splash::Fade_Steps(true);
        QCOMPARE(in.size(), 511);
        // 0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5 ...
        QCOMPARE(in.mid(0, 8), (QList<int>{0, 0, 1, 2, 2, 2, 3, 4}));
        QCOMPARE(in.last(), 255);
        QList<int> out = Splash::Fade_Steps(false);
        std::reverse(out.begin(), out.end());
        QCOMPARE(out, in);
    }

    void the_window_is_the_ellipse_of_its_rectangle()
    {
        // At the design size: from (5, 5) to (470, 232), right and bottom outside.
        Splash splash;
        QCOMPARE(splash.size(), QSize(480, 242));
        QCOMPARE(Splash::Ellipse_Box(480, 242), QRect(QPoint(5, 5), QPoint(469, 231)));
        // The mask is that ellipse as the toolkit rasterises it.
        const QRect box = splash.mask().boundingRect();
        QVERIFY(QRect(QPoint(5, 5), QPoint(469, 231)).contains(box));
        QCOMPARE(box.left(), 5);
        QCOMPARE(box.right(), 469);
        QCOMPARE(box.bottom(), 231);
        QVERIFY(!splash.mask().contains(QPoint(6, 6)));
        QVERIFY(splash.mask().contains(QPoint(240, 121)));
        // Smaller factors give smaller insets.
        QVERIFY(Set_Screen_Factors(1024, 768, 1.0));
        QCOMPARE(Splash::Ellipse_Box(384, 194).topLeft(), QPoint(4, 4));
    }

    void loads_transparent_with_its_labels()
    {
        Splash splash;
        QCOMPARE(G_Kind, QStringLiteral("SP"));
        QCOMPARE(splash.Alpha(), 0);
        QCOMPARE(splash.windowOpacity(), 0.0);
        QCOMPARE(splash.LAB->Caption(),
                 QStringLiteral("Version : ") + QLatin1String(k_tavro_version));
        QCOMPARE(splash.ZelLabel1->Caption(), QStringLiteral("Velomarin Presents :"));
        QCOMPARE(splash.LAB->FontSize(), 8.0f);
        QCOMPARE(splash.ZelLabel1->FontSize(), 12.0f);

        // A rendering inside its ellipse, for a person to look at.
        QImage shot(splash.size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        {
            QPainter p(&shot);
            p.setClipRegion(splash.mask());
            p.drawPixmap(0, 0, splash.grab());
        }
        QVERIFY(shot.save(Test_Env::renderings_dir() + QStringLiteral("/splash.png")));
    }

    // The emblem stands whole above the words, on the design screen and on a
    // wide one, inside the splash's ellipse.
    void emblem_clear_of_the_words_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1280x960") << 1280 << 960;
        QTest::newRow("1920x1080") << 1920 << 1080;
    }
    void emblem_clear_of_the_words()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QVERIFY(Set_Screen_Factors(width, height, 1.0));
        Splash splash;
        const QRect emblem = Emblem_Rect(&splash);
        QVERIFY(!emblem.isNull());
        QVERIFY(emblem.height() >= 40);
        for (const ZelLabel *label : {splash.ZelLabel1, splash.LAB, splash.ZelLabel2})
            QVERIFY2(!emblem.intersects(label->geometry()), qPrintable(label->objectName()));
        QVERIFY(splash.mask().contains(emblem.center()));

        QImage shot(splash.size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        {
            QPainter p(&shot);
            p.setClipRegion(splash.mask());
            p.drawPixmap(0, 0, splash.grab());
        }
        // The words show in black right under the emblem's gold.
        const QRect words = splash.ZelLabel1->geometry();
        QVERIFY(Find_Ink(shot, words, [](QRgb p) {
                    return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60 && qAlpha(p) > 200;
                }).count > 50);
        QVERIFY(Find_Ink(shot, emblem, [](QRgb p) {
                    return qRed(p) > 150 && qBlue(p) < 120 && qRed(p) - qBlue(p) > 60;
                }).count > 200);
        QVERIFY(shot.save(Test_Env::renderings_dir() +
                          QStringLiteral("/splash_%1x%2.png").arg(width).arg(height)));
    }

    void shows_for_ten_ticks_whatever_the_user_does()
    {
        // Ticks long enough that the user's tries end well before the tenth,
        // even on a busy machine.
        G_Stand_Ins.splash_tick_ms = 100;
        Splash splash;
        splash.show();
        QTest::keyClick(&splash, Qt::Key_Escape);
        QTest::keyClick(&splash, Qt::Key_F4, Qt::AltModifier);
        QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(240, 121));
        splash.close();
        splash.reject();
        QVERIFY(splash.isVisible());
        QVERIFY(splash.Ticks() < 10);
        QTRY_VERIFY(splash.Ticks() >= 1);
        if (splash.Ticks() < 10)
            QCOMPARE(splash.Alpha(), 255);
        QTRY_VERIFY(!splash.isVisible());
        QCOMPARE(splash.Ticks(), 10);
        QCOMPARE(splash.Alpha(), 0);
    }

    void shown_modally_it_returns_when_it_has_closed()
    {
        G_Kind = QStringLiteral("SET");
        Splash::Show_Splash(nullptr);
        QCOMPARE(G_Kind, QStringLiteral("SP"));
    }
};

TAVRO_TEST_MAIN(Tst_Splash)
#include "tst_splash.moc"
