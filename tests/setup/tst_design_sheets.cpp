#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "platform/persistent_canvas.h"
#include "platform/settings.h"
#include "setup/frame_sel.h"
#include "setup/sheet_bands.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/setup_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <memory>

namespace {

// Screens the band tables run on: the design screen and two others, with
// factors that binary fractions hold exactly.
struct Factors {
    const char *name;
    double x, y;
};
constexpr Factors k_screens[] = {
    {"1x1", 1, 1}, {"1.25x0.75", 1.25, 0.75}, {"0.625x1.25", 0.625, 1.25}};

int init_value(const char *key)
{
    // Read the way start-up reads it: the key's spelling does not matter.
    return settings::value("init", key).toInt();
}

// The smallest rectangle holding every pixel where a and b differ.
QRect differences(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32),
                 y = b.convertToFormat(QImage::Format_RGB32);
    QRect r;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i)
            if (x.pixel(i, j) != y.pixel(i, j))
                r |= QRect(i, j, 1, 1);
    return r;
}

bool same_image(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class Tst_Design_Sheets : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> setup_form;
    std::unique_ptr<Frame_Sel> sel;

    Frame_Sel &open(int mode)
    {
        G_Sheet_Mode = mode;
        sel = std::make_unique<Frame_Sel>(setup_form.get());
        sel->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(sel.get());
        return *sel;
    }
    // A click at design twips (x, y) on the current screen's factors.
    void click(double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at(qRound(x * G_Scale_X / 15), qRound(y * G_Scale_Y / 15));
        QTest::mouseClick(sel.get(), button, {}, at);
    }
    void save(const QString &name)
    {
        QVERIFY(sel->grab().toImage().save(Test_Env::renderings_dir() + "/" + name));
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Reset_Picture_Stores();
        Msg_Script::Queue({});
        setup_form = std::make_unique<QWidget>();
        setup_form->setObjectName("SetUp");
    }
    void cleanup()
    {
        sel.reset();
        setup_form.reset();
        Msg_Script::Reset();
        for (const char *k : {"schema", "gpics1", "boxT", "dframe", "diabk"})
            settings::remove("init", k);
    }

    // Every mode's bands, bounds included, with its fallback on a miss, on
    // screens of several factors.
    void click_bands_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("design");
        QTest::addColumn<bool>("missed");
        struct Row {
            const char *name;
            int mode;
            double x, y;
            int design;
            bool missed;
        };
        const Row rows[] = {
            {"1 top-left bound", 1, 630, 2550, 1, false},
            {"1 bottom-right bound", 1, 12255, 9840, 24, false},
            {"1 column 2 row 3", 1, 3000, 7000, 7, false},
            {"1 right strip of a cell", 1, 2300, 3000, 19, true},
            {"1 banner", 1, 6000, 800, 19, true},
            {"1 between rows", 1, 1000, 4300, 19, true},
            {"2 first", 2, 1005, 2685, 1, false},
            {"2 last", 2, 12015, 9855, 24, false},
            {"2 column 3 row 2", 2, 5000, 5000, 10, false},
            {"3 first", 3, 3000, 3500, 1, false},
            {"3 column 1 row 2", 3, 10000, 9000, 6, false},
            {"3 between columns", 3, 6500, 4000, 3, true},
            {"3 above", 3, 4000, 3499, 3, true},
            {"4 top row frame 1", 4, 1100, 3000, 1, false},
            {"4 top row frame 6", 4, 10350 + 1536, 4035, 6, false},
            {"4 top row between frames", 4, 2700, 3000, 3, true},
            {"4 y 2500 falls to the grid", 4, 1500, 2500, 3, true},
            {"4 y 4036 falls to the grid", 4, 1700, 4036, 3, true},
            {"4 below the top row, above the grid", 4, 2000, 4200, 3, true},
            {"4 grid first column row 1", 4, 1600, 4352, 7, false},
            {"4 grid first column row 2", 4, 3136, 7000, 8, false},
            {"4 grid first column row 3", 4, 2000, 9472, 9, false},
            {"4 grid last", 4, 11584, 9000, 18, false},
            {"4 right of the grid", 4, 12000, 5000, 3, true},
            {"5 first", 5, 1800, 2500, 25, false},
            {"5 far corner", 5, 11500, 10500, 30, false},
            {"5 column 1 row 1", 5, 6800, 5100, 29, false},
            {"5 between columns", 5, 6500, 3000, 25, true},
            {"5 between rows", 5, 3000, 5050, 25, true},
        };
        for (const Factors &f : k_screens)
            for (const Row &r : rows)
                QTest::addRow("%s %s", f.name, r.name)
                    << r.mode << r.x * f.x << r.y * f.y << r.design << r.missed;
    }
    void click_bands()
    {
        QFETCH(int, mode);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, design);
        QFETCH(bool, missed);
        const QString tag = QTest::currentDataTag();
        const Factors *f = &k_screens[0];
        for (const Factors &s : k_screens)
            if (tag.startsWith(QLatin1String(s.name) + ' '))
                f = &s;
        bool was_missed = !missed;
        QCOMPARE(Sheet_Design_At(mode, x, y, f->x, f->y, &was_missed), design);
        QCOMPARE(was_missed, missed);
    }

    // A click through the form: the global, the setting and, for modes 1 and
    // 5, the current background hold the choice; the opener is disabled while
    // the chooser is up and enabled after. Also on a scaled screen.
    void click_stores_choice_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("scale_x");
        QTest::addColumn<double>("scale_y");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("design");
        QTest::addRow("1 background 6") << 1 << 1.0 << 1.0 << 3000.0 << 3000.0 << 5;
        QTest::addRow("1 scaled") << 1 << 1.25 << 0.75 << 3000.0 << 3000.0 << 5;
        QTest::addRow("2 frame 10") << 2 << 1.0 << 1.0 << 5000.0 << 5000.0 << 10;
        QTest::addRow("3 border 5") << 3 << 1.0 << 1.0 << 8000.0 << 6000.0 << 5;
        QTest::addRow("3 scaled") << 3 << 0.75 << 1.25 << 8000.0 << 6000.0 << 5;
        QTest::addRow("4 frame 12") << 4 << 1.0 << 1.0 << 5000.0 << 8000.0 << 12;
        QTest::addRow("5 background 28") << 5 << 1.0 << 1.0 << 8000.0 << 4000.0 << 28;
        QTest::addRow("5 scaled") << 5 << 1.25 << 0.75 << 8000.0 << 4000.0 << 28;
    }
    void click_stores_choice()
    {
        QFETCH(int, mode);
        QFETCH(double, scale_x);
        QFETCH(double, scale_y);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, design);
        if (scale_x != 1 || scale_y != 1) {
            G_Scale_Mode = 2;
            G_Scale_X = scale_x;
            G_Scale_Y = scale_y;
            G_Aspect = scale_x / scale_y;
        }
        setup_form->show();
        open(mode);
        QVERIFY(!setup_form->isEnabled());
        click(x, y);
        QVERIFY(!sel->isVisible());
        QVERIFY(setup_form->isEnabled());
        const int *global[] = {&G_Schema, &G_Pic_Frame, &G_Box_Type, &G_Dia_Frame, &G_Dia_Back};
        QCOMPARE(*global[mode - 1], design);
        const char *start_up_key[] = {"schema", "gpics1", "BoxT", "dframe", "diabk"};
        QCOMPARE(init_value(start_up_key[mode - 1]), design);
        if (mode == 1)
            QVERIFY(same_image(Store_G::Back(), Store_G::Image1(design)));
        if (mode == 5)
            QVERIFY(same_image(Store_DG::DiaBack(), Store_DG::Image1(design)));
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    // A right-button click chooses like a left one; a miss in mode 2 says so
    // first and then stores frame 13; a miss elsewhere stores the fallback
    // without a word.
    void right_click_and_misses()
    {
        open(3);
        click(4000, 4000, Qt::RightButton);
        QCOMPARE(G_Box_Type, 1);

        Msg_Script::Queue({"4"});
        open(2);
        click(600, 600);
        QCOMPARE(Msg_Script::Asked_List().size(), 1);
        QCOMPARE(Msg_Script::Asked_List()[0].text, QStringLiteral("Default Frame Selected"));
        QCOMPARE(G_Pic_Frame, 13);
        QCOMPARE(init_value("gpics1"), 13);

        Msg_Script::Reset();
        Msg_Script::Queue({});
        G_Schema = 4;
        open(1);
        click(2300, 3000); // the strip right of column 1's band
        QCOMPARE(G_Schema, 19);
        QVERIFY(same_image(Store_G::Back(), Store_G::Image1(19)));
        QVERIFY(Msg_Script::Asked_List().isEmpty());
    }

    // Esc does not end the chooser; F1 and F4 open help and the key list;
    // F2 and F3 act on the background sheet only. A close by the window
    // manager stores nothing and enables the opener again.
    void keys()
    {
        int helps = 0, keys = 0;
        G_Handovers.help = [&](QWidget *) { ++helps; };
        G_Handovers.keys = [&](QWidget *) { ++keys; };
        setup_form->show();
        open(2);
        QTest::keyClick(sel.get(), Qt::Key_Escape);
        QVERIFY(sel->isVisible());
        const QImage before = persistentCanvas::imageOf(sel.get()).copy();
        QTest::keyClick(sel.get(), Qt::Key_F2);
        QTest::keyClick(sel.get(), Qt::Key_F3);
        QVERIFY(same_image(before, persistentCanvas::imageOf(sel.get())));
        QTest::keyClick(sel.get(), Qt::Key_F1);
        QTest::keyClick(sel.get(), Qt::Key_F4);
        QCOMPARE(helps, 1);
        QCOMPARE(G_Help_Topic, 16);
        QCOMPARE(keys, 1);
        QCOMPARE(G_Keys_Page, 20);
        sel->close();
        QVERIFY(!sel->isVisible());
        QVERIFY(setup_form->isEnabled());
        QCOMPARE(G_Pic_Frame, 8);
        QVERIFY(!settings::contains("init", "gpics1"));

        // Mode 1: F2 prints the labels (twice over the same places), F3 draws
        // the sheet afresh without them.
        open(1);
        const QImage plain = persistentCanvas::imageOf(sel.get()).copy();
        QTest::keyClick(sel.get(), Qt::Key_F2);
        const QImage labelled = persistentCanvas::imageOf(sel.get()).copy();
        QVERIFY(!same_image(plain, labelled));
        QTest::keyClick(sel.get(), Qt::Key_F2);
        // The second print lands on the same places (only the smoothed edges
        // of the letters darken).
        QCOMPARE(differences(plain, persistentCanvas::imageOf(sel.get())),
                 differences(plain, labelled));
        QTest::keyClick(sel.get(), Qt::Key_F3);
        // Cell 1's label spot shows the background again.
        const QRect label1 = QRect(700 / 15, 2500 / 15 + 6, 1700 / 15, 20);
        const QImage redrawn = persistentCanvas::imageOf(sel.get());
        QVERIFY(same_image(redrawn.copy(label1), plain.copy(label1)));
        QVERIFY(!same_image(labelled.copy(label1), plain.copy(label1)));
    }

    // Print stays off until the preview can draw the mode's sample sheet;
    // then it sets the report kind, hands over, closes and changes nothing.
    void print()
    {
        open(4);
        QVERIFY(sel->MBX1->Disabled());
        sel.reset();

        QString shown_kind;
        G_Handovers.preview = [&](QWidget *) { shown_kind = G_Report_Kind; };
        G_Handovers.preview_draws = [](const QString &kind) { return kind == "DiaSel"; };
        open(1);
        QVERIFY(sel->MBX1->Disabled());
        sel.reset();
        setup_form->show();
        open(4);
        QVERIFY(!sel->MBX1->Disabled());
        QTest::keyClick(sel.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(shown_kind, QStringLiteral("DiaSel"));
        QVERIFY(!sel->isVisible());
        QVERIFY(setup_form->isEnabled());
        QCOMPARE(G_Dia_Frame, 3);
        QVERIFY(!settings::contains("init", "dframe"));
    }

    // The five sheets and the labels of the background sheet.
    void renderings()
    {
        const char *names[] = {"frame_sel_1_backgrounds.png", "frame_sel_2_frames.png",
                               "frame_sel_3_borders.png", "frame_sel_4_dialog_frames.png",
                               "frame_sel_5_dialog_backgrounds.png"};
        for (int mode = 1; mode <= 5; ++mode) {
            open(mode);
            save(names[mode - 1]);
            const QImage shot = sel->grab().toImage();
            QVERIFY(Title_Shown(sel.get(), Rect_In(sel.get(), sel->ZelLabel1).top()));
            QCOMPARE(sel->ZelLabel1->Caption(), QString::fromLatin1(Sheet_Mode(mode)->caption));
            // Each sheet shows its samples: the first sample's place differs
            // from the chooser's plain ground.
            const QPoint first[] = {
                {800, 2600}, {1100, 2800}, {3200, 3700}, {1300, 2700}, {2200, 2700}};
            const QRect spot(first[mode - 1] / 15, QSize(20, 20));
            QVERIFY(Unlike_Ink(shot, spot, QColor(0xE0, 0xE0, 0xE0), 40).count > 0);
        }
        open(1);
        QTest::keyClick(sel.get(), Qt::Key_F2);
        save("frame_sel_1_labels.png");
        const QImage shot = sel->grab().toImage();
        // Label 2 is light yellow text on a dark shadow.
        const QRect label2(700 / 15, (600 + 1900 * 2 + 100) / 15, 1700 / 15, 25);
        QVERIFY(Pixels_Near(shot, label2, QColor(255, 255, 208), 10) > 10);
    }
};

TAVRO_TEST_MAIN(Tst_Design_Sheets)
#include "tst_design_sheets.moc"
