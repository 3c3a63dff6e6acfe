/*
 * Tests the colour chooser ColSel through its three sliders, its preview square, its keys and
 * buttons, and the answer it leaves in G_Answer. Each test sets the starting colour first, in the
 * "backCol" setting for mode -1 or in G_Alt_Back for mode 0, and then calls open, which builds and
 * shows a new chooser. The checks read the slider values, the preview's pixels and G_Answer. These
 * globals and settings outlive a chooser, so init puts them back before each test and data row.
 */
#include "rendering_checks.h"
#include "dressing_checks.h"
#include "test_env.h"

#include "controls/zel_button.h"
#include "platform/persistent_canvas.h"
#include "platform/settings.h"
#include "setup/col_sel.h"
#include "store/state/reset_globals.h"
#include "store/state/setup_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QSlider>
#include <memory>

namespace {

// The order is red, green, blue, the same as in the "rgb" column of slide_start.
QList<int> sliders(const ColSel &c)
{
    return {c.Slider1[0]->value(), c.Slider1[1]->value(), c.Slider1[2]->value()};
}

} // namespace

class Tst_Col_Sel : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> opener;
    std::unique_ptr<ColSel> sel;

    // Mode -1 is the slide-show chooser and 0 the report one. A second call in one test replaces
    // the chooser, so a reference or widget pointer taken from the earlier one dangles.
    ColSel &open(int mode)
    {
        G_Col_Mode = mode;
        sel = std::make_unique<ColSel>(opener.get());
        sel->show();
        // The result is dropped on purpose: a window that is not exposed in time does not fail the
        // test here.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(sel.get());
        return *sel;
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        // A marker that no chooser answers with, so an emptied answer can be told from one that
        // was never written.
        G_Answer = "untouched";
        settings::remove("init", "backCol");
        opener = std::make_unique<QWidget>();
        opener->show();
    }
    void cleanup()
    {
        // The chooser was built with a raw pointer to opener, so it has to go first.
        sel.reset();
        opener.reset();
    }

    // The slide-show mode starts from "backCol", its digits red last; short
    // texts have leading zeros; missing or not hexadecimal is light grey.
    void slide_start_data()
    {
        QTest::addColumn<QString>("stored"); // "<none>" for a missing key
        QTest::addColumn<QList<int>>("rgb");
        QTest::newRow("light grey") << "E0E0E0" << QList<int>{224, 224, 224};
        QTest::newRow("red") << "FF" << QList<int>{255, 0, 0};
        // Padded to 0AC8FF, this reads blue 0x0A = 10, green 0xC8 = 200, red 0xFF = 255.
        QTest::newRow("five digits") << "AC8FF" << QList<int>{255, 200, 10};
        QTest::newRow("yellow") << "FFFF" << QList<int>{255, 255, 0};
        QTest::newRow("missing") << "<none>" << QList<int>{224, 224, 224};
        QTest::newRow("not hexadecimal") << "grey" << QList<int>{224, 224, 224};
        QTest::newRow("empty") << "" << QList<int>{224, 224, 224};
    }
    void slide_start()
    {
        QFETCH(QString, stored);
        QFETCH(QList<int>, rgb);
        if (stored != "<none>")
            settings::setValue("init", "backCol", stored);
        open(-1);
        QCOMPARE(sliders(*sel), rgb);
        // The plain square shows the colour.
        const QImage preview = persistentCanvas::imageOf(sel->Picture1);
        QCOMPARE(preview.pixelColor(10, 10), QColor(rgb[0], rgb[1], rgb[2]));
    }

    // The report mode starts at G_Alt_Back; OK without a change answers it.
    void report_ok_unchanged()
    {
        G_Alt_Back = 0xF0F0F0;
        open(0);
        QCOMPARE(sliders(*sel), (QList<int>{240, 240, 240}));
        sel->ZelButton2_MouseUp();
        // 0xF0F0F0 in decimal: the answer is the colour number written as decimal text, not
        // hexadecimal.
        QCOMPARE(G_Answer, QStringLiteral("15790320"));
        QVERIFY(!sel->isVisible());
        QVERIFY(opener->isEnabled());
    }

    // The keys close like the buttons, in both modes; black is an answer of
    // its own, Cancel and a close by the window manager answer nothing.
    void closing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("ok");
        for (const int mode : {-1, 0}) {
            const QByteArray m = mode ? "slide " : "report ";
            QTest::newRow(m + "Enter") << mode << int(Qt::Key_Return) << 0 << true;
            QTest::newRow(m + "Ctrl+O")
                << mode << int(Qt::Key_O) << int(Qt::ControlModifier) << true;
            QTest::newRow(m + "Esc") << mode << int(Qt::Key_Escape) << 0 << false;
            QTest::newRow(m + "Ctrl+C")
                << mode << int(Qt::Key_C) << int(Qt::ControlModifier) << false;
        }
    }
    void closing()
    {
        QFETCH(int, mode);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, ok);
        G_Alt_Back = 0x102030;
        open(mode);
        sel->Slider1[0]->setValue(0x40);
        // The key goes to a slider, not to the form, so this also checks that the closing keys
        // work while a slider is the target.
        QTest::keyClick(sel->Slider1[1], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!sel->isVisible());
        QVERIFY(opener->isEnabled());
        // Only the low byte, red, was moved to 0x40. Report mode keeps 0x1020 above it from
        // G_Alt_Back; slide mode keeps 0xE0E0 from the light grey used for a missing key.
        const quint32 expected = mode == 0 ? 0x102040 : 0xE0E040;
        QCOMPARE(G_Answer, ok ? QString::number(expected) : QString());
        // OK too leaves the setting alone: the choice is handed back in G_Answer only.
        QVERIFY(!settings::contains("init", "backCol"));
    }

    void black_cancel_and_close()
    {
        open(-1);
        for (QSlider *s : sel->Slider1)
            s->setValue(0);
        QTest::mouseClick(sel->ZelButton2, Qt::LeftButton);
        QCOMPARE(G_Answer, QStringLiteral("0"));

        open(-1);
        QTest::mouseClick(sel->ZelButton1, Qt::LeftButton);
        QCOMPARE(G_Answer, QString());

        // Cancel has just left the answer empty, so without this marker the check after close
        // would pass even if close wrote nothing.
        G_Answer = "untouched";
        open(0);
        sel->close();
        QCOMPARE(G_Answer, QString());
        QVERIFY(opener->isEnabled());
    }

    // "+" and "-" move a slider by one and stop at the ends; the preview
    // follows every change, the slider's own keys included.
    void plus_minus_and_preview()
    {
        settings::setValue("init", "backCol", "FF");
        open(-1);
        QTest::keyClick(sel->Slider1[0], '+');
        QCOMPARE(sel->Slider1[0]->value(), 255);
        QTest::keyClick(sel->Slider1[1], '-');
        QCOMPARE(sel->Slider1[1]->value(), 0);
        QTest::keyClick(sel->Slider1[2], '+');
        QCOMPARE(sel->Slider1[2]->value(), 1);
        QTest::keyClick(sel->Slider1[0], '-');
        QCOMPARE(sel->Slider1[0]->value(), 254);
        QCOMPARE(persistentCanvas::imageOf(sel->Picture1).pixelColor(5, 5), QColor(254, 0, 1));
        sel->Slider1[1]->setFocus();
        QTest::keyClick(sel->Slider1[1], Qt::Key_Up);
        // The size of the slider's own step is left open; the preview is compared with whatever
        // value it reached.
        QVERIFY(sel->Slider1[1]->value() > 0);
        QCOMPARE(persistentCanvas::imageOf(sel->Picture1).pixelColor(5, 5),
                 QColor(254, sel->Slider1[1]->value(), 1));
        QVERIFY(sel->isVisible());
    }

    void renderings()
    {
        settings::setValue("init", "backCol", "AC8FF");
        open(-1);
        QVERIFY(sel->grab().toImage().save(Test_Env::renderings_dir() + "/col_sel_slide.png"));
        QVERIFY(Title_Shown(sel.get(), Rect_In(sel.get(), sel->Slider1[0]).top()));
        const QImage square = sel->grab().toImage().copy(Rect_In(sel.get(), sel->Picture1));
        QVERIFY(Pixels_Near(square, square.rect(), QColor(255, 200, 10), 6) >
                square.width() * square.height() / 2);

        // Red and blue are equal here, so the colour reads the same in either byte order.
        G_Alt_Back = 0x80FF80;
        open(0);
        const QImage shot = sel->grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/col_sel_report.png"));
        // The emblem, moved aside for the title, stays off the frame's corner.
        const QString fault = Emblem_Fault(sel.get(), shot);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Seven bands 200 twips high every 400, plain rows between.
        const QImage rows = persistentCanvas::imageOf(sel->Picture1);
        for (int k = 0; k < 7; ++k) {
            // At 15 twips to the pixel these are the middles of the band and of the plain row: 6
            // and 20 for k = 0, 33 and 46 for k = 1. Column 3 lies left of the text, which is
            // looked for from pixel 53 on.
            const int band = (400 * k + 100) / 15, plain = (400 * k + 300) / 15;
            // Rows below the canvas's lower edge are skipped, as there is no pixel to read there.
            if (band < rows.height())
                QCOMPARE(rows.pixelColor(3, band), QColor(0x80, 0xFF, 0x80));
            if (plain < rows.height())
                QCOMPARE(rows.pixelColor(3, plain), QColor(Qt::white));
            // Text on the band.
            if (band < rows.height())
                QVERIFY(Pixels_Near(rows, QRect(800 / 15, 400 * k / 15, 60, 13), Qt::black, 80) >
                        3);
        }
    }
};

TAVRO_TEST_MAIN(Tst_Col_Sel)
#include "tst_col_sel.moc"
