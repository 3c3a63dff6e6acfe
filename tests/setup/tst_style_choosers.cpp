#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/picture_stores.h"
#include "platform/form_controls.h"
#include "platform/persistent_canvas.h"
#include "platform/settings.h"
#include "setup/style_choosers.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <memory>

class Tst_Style_Choosers : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> setup_form;

    template <class T> std::unique_ptr<T> open()
    {
        auto form = std::make_unique<T>(setup_form.get());
        form->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(form.get());
        return form;
    }
    static void save(QWidget *form, const QString &name)
    {
        QVERIFY(form->grab().toImage().save(Test_Env::renderings_dir() + "/" + name));
    }

private Q_SLOTS:
    void init()
    {
        Reset_Globals();
        Reset_Picture_Stores();
        setup_form = std::make_unique<QWidget>();
        setup_form->show();
        for (const char *k : {"button", "title", "patt"})
            settings::remove("init", k);
    }
    void cleanup() { setup_form.reset(); }

    // A sample's picture and, after F2, its label choose the same design;
    // F3 hides the labels again. The opener is off while the chooser is up.
    void button_sample_and_label()
    {
        auto sel = open<Button_Sel>();
        QVERIFY(!setup_form->isEnabled());
        QVERIFY(!sel->ZelLabel2[14]->isVisible());
        QCOMPARE(sel->Image1[14]->Picture(), Store_Start::ButtonL(29));
        QTest::mouseClick(sel->Image1[14], Qt::LeftButton);
        QCOMPARE(G_Button_Style, 14);
        QCOMPARE(settings::value("init", "button"), QStringLiteral("14"));
        QVERIFY(!sel->isVisible());
        QVERIFY(setup_form->isEnabled());

        G_Button_Style = 23;
        settings::remove("init", "button");
        sel = open<Button_Sel>();
        QTest::keyClick(sel.get(), Qt::Key_F2);
        QVERIFY(sel->ZelLabel2[14]->isVisible());
        QCOMPARE(sel->ZelLabel2[14]->Caption(), QStringLiteral("Index 14"));
        QTest::keyClick(sel.get(), Qt::Key_F3);
        QVERIFY(!sel->ZelLabel2[14]->isVisible());
        QTest::keyClick(sel.get(), Qt::Key_F2);
        QTest::mouseClick(sel->ZelLabel2[14], Qt::LeftButton);
        QCOMPARE(G_Button_Style, 14);
        QCOMPARE(settings::value("init", "button"), QStringLiteral("14"));
        QVERIFY(setup_form->isEnabled());
    }

    // Print is off until the preview draws the button sheet; then it hands
    // over "ButtonSel" and closes, changing no design.
    void button_print()
    {
        auto sel = open<Button_Sel>();
        QVERIFY(sel->MBX1->Disabled());
        QString kind;
        G_Handovers.preview = [&](QWidget *) { kind = G_Report_Kind; };
        sel = open<Button_Sel>();
        QVERIFY(!sel->MBX1->Disabled());
        sel->MBX1_MouseUp();
        QCOMPARE(kind, QStringLiteral("ButtonSel"));
        QVERIFY(!sel->isVisible());
        QCOMPARE(G_Button_Style, 23);
        QVERIFY(!settings::contains("init", "button"));
    }

    // The title bands follow one another without gaps, on any vertical factor.
    void title_bands_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("style");
        QTest::newRow("top") << 0.0 << 0;
        QTest::newRow("just below 1501") << 1500.9 << 0;
        QTest::newRow("1501") << 1501.0 << 1;
        QTest::newRow("2500") << 2500.0 << 1;
        QTest::newRow("2500.5") << 2500.5 << 2;
        QTest::newRow("9500") << 9500.0 << 8;
        QTest::newRow("above 9500") << 9500.5 << 9;
        QTest::newRow("bottom") << 11316.0 << 9;
    }
    void title_bands()
    {
        QFETCH(double, y);
        QFETCH(int, style);
        for (const double f : {1.0, 0.75, 1.25})
            QCOMPARE(Title_Style_At(y * f, f), style);
    }

    // A click stores the style; G_Kind is as before and G_Return_Kind holds
    // it; a close without a click puts back the style it found.
    void title_click_and_close()
    {
        G_Kind = "S";
        G_Title_Style = 4;
        auto sel = open<SelTitle>();
        QCOMPARE(G_Kind, QStringLiteral("S"));
        QCOMPARE(G_Return_Kind, QStringLiteral("S"));
        QCOMPARE(G_Title_Style, 9); // the last banner's, while it is open
        sel->close();
        QCOMPARE(G_Title_Style, 4);
        QVERIFY(!settings::contains("init", "title"));
        QVERIFY(setup_form->isEnabled());

        G_Scale_Mode = 2;
        G_Scale_Y = 0.75;
        G_Scale_X = 0.75;
        sel = open<SelTitle>();
        QTest::mouseClick(sel.get(), Qt::RightButton, {}, QPoint(100, qRound(3000 * 0.75 / 15)));
        QCOMPARE(G_Title_Style, 2);
        QCOMPARE(settings::value("init", "title"), QStringLiteral("2"));
        QVERIFY(!sel->isVisible());

        // The "Click to Select" label is not the form: a click there chooses
        // nothing.
        sel = open<SelTitle>();
        QTest::mouseClick(sel->ZelLabel1, Qt::LeftButton);
        QVERIFY(sel->isVisible());
    }

    // The three swatches store 1, 25 and 0.
    void paper_swatches()
    {
        const int expected[] = {1, 25, 0};
        for (int i = 0; i < 3; ++i) {
            auto sel = open<Paper>();
            QTest::mouseClick(sel->Picture1[size_t(i)], Qt::LeftButton);
            QCOMPARE(G_Back_Design, expected[i]);
            QCOMPARE(settings::value("init", "patt"), QString::number(expected[i]));
            QVERIFY(!sel->isVisible());
            QVERIFY(setup_form->isEnabled());
        }
    }

    void renderings()
    {
        {
            auto sel = open<Button_Sel>();
            QTest::keyClick(sel.get(), Qt::Key_F2);
            save(sel.get(), "button_sel_labels.png");
            const QImage shot = sel->grab().toImage();
            QVERIFY(Title_Shown(sel.get(), Rect_In(sel.get(), sel->Image1[1]).top()));
            // A sample shows its button picture under its label.
            const QRect r = Rect_In(sel.get(), sel->Image1[20]);
            QVERIFY(Unlike_Ink(shot, r, QColor(0xFF, 0xFF, 0xC0), 60).count >
                    r.width() * r.height() / 4);
        }
        {
            auto sel = open<SelTitle>();
            save(sel.get(), "sel_title_banners.png");
            // Ten banners down the form, each in its band.
            const QImage canvas = persistentCanvas::imageOf(sel.get());
            for (int k = 0; k <= 9; ++k) {
                const QRect band(0, (500 + 1000 * k) / 15, canvas.width(), 800 / 15);
                const QColor ground = canvas.pixelColor(40, band.center().y());
                QVERIFY2(Unlike_Ink(canvas, band, ground, 150).count > 200,
                         qPrintable(QString::number(k)));
            }
        }
        {
            auto sel = open<Paper>();
            save(sel.get(), "paper.png");
            const QImage shot = sel->grab().toImage();
            // The small banner above the label, the emblem left out.
            const QRect emblem = Emblem_Rect(sel.get());
            const QImage canvas = persistentCanvas::imageOf(sel.get());
            const QRect above(emblem.right() + 1, 0, canvas.width() - emblem.right() - 1,
                              Rect_In(sel.get(), sel->ZelLabel1).top());
            QVERIFY(Find_Ink(canvas, above, Is_Title_Ink).count > 300);
            QVERIFY(shot.copy(Rect_In(sel.get(), sel->Picture1[0])) !=
                    shot.copy(Rect_In(sel.get(), sel->Picture1[1])));
        }
    }
};

TAVRO_TEST_MAIN(Tst_Style_Choosers)
#include "tst_style_choosers.moc"
