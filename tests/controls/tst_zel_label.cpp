// The shadowed label: self-sizing, wrapping, shadow directions, Click and its
// stored design.

#include "rendering_checks.h"
#include "test_env.h"

#include "controls/zel_label.h"

#include <QSignalSpy>

// The label works in twips, 15 to the pixel, with rectangles counted from its own top left corner,
// while its widget size is in pixels; the tests convert by 15. init() makes a new 200 by 60 pixel
// label for every test, so a size or shadow set in one does not reach the next.
class Tst_Zel_Label : public QObject {
    Q_OBJECT

    QWidget *form = nullptr;
    // Owned by form, and gone once cleanup() has deleted it.
    ZelLabel *label = nullptr;

private Q_SLOTS:
    void init()
    {
        form = new QWidget;
        form->resize(500, 300);
        label = new ZelLabel(form);
        label->setGeometry(10, 10, 200, 60);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
    }

    // The label is 120 twips larger than its text both ways, with the text 30 in from the top
    // left. A text of 1500 by 240 twips gives a label of 1620 by 360, or 108 by 24 pixels. The 120
    // is a whole 8 pixels, so the comparison is exact.
    void auto_size_measures_text_plus_margin()
    {
        QFont f("DejaVu Sans");
        f.setPointSize(11);
        label->Set_Font(f);
        label->Set_Caption("Purchase Date");
        label->Set_AutoSize(true);
        const QFontMetrics fm(f);
        const QSizeF text(fm.horizontalAdvance("Purchase Date") * 15.0, fm.height() * 15.0);
        QCOMPARE(label->Caption_Rect().size(), text);
        QCOMPARE(label->Caption_Rect().topLeft(), QPointF(30, 30));
        QCOMPARE(QSizeF(label->width() * 15.0, label->height() * 15.0), text + QSizeF(120, 120));
        QVERIFY(!label->Word_Wrap());
    }

    // Without AutoSize the caption gets the label's size less 60 twips each way: 200 * 15 - 60 =
    // 2940 by 60 * 15 - 60 = 840. A resize alone keeps that rectangle; the next setter that lays
    // out the text, here the font size, brings it to 4440 by 1140.
    void fixed_size_wraps_inside_and_waits_for_a_layout()
    {
        label->Set_Caption("A long note that cannot stand on one line of this label");
        QVERIFY(label->Word_Wrap());
        QCOMPARE(label->Caption_Rect(), QRectF(30, 30, 200 * 15 - 60, 60 * 15 - 60));
        label->resize(300, 80); // the host alone: nothing moves
        QCOMPARE(label->Caption_Rect().size(), QSizeF(200 * 15 - 60, 60 * 15 - 60));
        label->Set_FontSize(9);
        QCOMPARE(label->Caption_Rect().size(), QSizeF(300 * 15 - 60, 80 * 15 - 60));
    }

    // The offset is the same across and down. Types 1 and 2 go up and left by one and two pixels,
    // types 3 and 4 go down and right by as much.
    void shadow_goes_left_and_up_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("offset");
        QTest::newRow("1") << 1 << -15.0;
        QTest::newRow("2") << 2 << -30.0;
        QTest::newRow("3") << 3 << 15.0;
        QTest::newRow("4") << 4 << 30.0;
    }
    void shadow_goes_left_and_up()
    {
        QFETCH(int, type);
        QFETCH(double, offset);
        label->Set_Caption("Grade");
        label->Set_ShadowType(type);
        QVERIFY(label->Shadow_Shown());
        QCOMPARE(label->Shadow_Rect().topLeft() - label->Caption_Rect().topLeft(),
                 QPointF(offset, offset));
        // An unknown type must change neither the offset nor whether the shadow is shown; only 0
        // turns it off.
        label->Set_ShadowType(7); // unknown: left as it was
        QVERIFY(label->Shadow_Shown());
        QCOMPARE(label->Shadow_Rect().topLeft() - label->Caption_Rect().topLeft(),
                 QPointF(offset, offset));
        label->Set_ShadowType(0);
        QVERIFY(!label->Shadow_Shown());
    }

    // The sign must not be taken for a shortcut mark, which would swallow it: the width is
    // compared with that of the full text, "&" included.
    void ampersand_is_shown_as_typed()
    {
        label->Set_Caption("Bread & Butter");
        label->Set_AutoSize(true);
        QCOMPARE(label->Shown_Text(), QStringLiteral("Bread & Butter"));
        const QFontMetrics fm(label->Font());
        QCOMPARE(label->Caption_Rect().width(), fm.horizontalAdvance("Bread & Butter") * 15.0);
    }

    void click_anywhere_raises_click_once()
    {
        label->Set_Caption("Cal");
        label->Set_ShadowType(4);
        QSignalSpy click(label, &ZelLabel::Click);
        const QRectF sh = label->Shadow_Rect();
        // The shadow's lower right corner lies outside the caption.
        const QPoint on_shadow(int((sh.right() - 10) / 15), int((sh.bottom() - 10) / 15));
        QTest::mouseClick(label, Qt::LeftButton, {}, on_shadow);
        QCOMPARE(click.count(), 1);
        // Pixel 1 is 15 twips, inside the 30 twip margin, so neither the caption nor its shadow is
        // hit.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(1, 1)); // the surface
        QCOMPARE(click.count(), 2);
    }

    // An empty bag gives the defaults. The second bag mixes forms the reader must accept: a key in
    // capitals, "True" as text, and the same system colour once as "&H" text and once as a number.
    // The colour is kept as its code, not turned into a fixed colour.
    void bag_defaults_and_round_trip()
    {
        ZelLabel l(form);
        l.resize(150, 30);
        l.Read_Properties(Property_Bag());
        QCOMPARE(l.Caption(), QString());
        QCOMPARE(l.ForeColor(), 0xFFFFFFu);
        QCOMPARE(l.ShadowColor(), 0u);
        QCOMPARE(l.FontSize(), 10.f);
        QCOMPARE(l.Alignment(), 0);
        QVERIFY(!l.AutoSize());

        const Property_Bag in{{"AUTOSIZE", "True"},
                              {"ForeColor", "&H80000008"},
                              {"ShadowColor", 0x80000008u},
                              {"Caption", "Value"},
                              {"ShadowType", 2},
                              {"Alignment", 2},
                              {"FontName", "DejaVu Serif"},
                              {"FontSize", 12}};
        l.Read_Properties(in);
        QVERIFY(l.AutoSize());
        QCOMPARE(l.ForeColor(), k_window_text);
        QCOMPARE(l.ShadowColor(), k_window_text);
        QCOMPARE(l.FontName(), QStringLiteral("DejaVu Serif"));
        Property_Bag out;
        l.Write_Properties(out);
        QCOMPARE(out.keys(), QStringList({"Alignment", "ShadowColor", "Caption", "Font", "FontName",
                                          "FontSize", "ForeColor", "ShadowType", "Autosize"}));
        QCOMPARE(out.read_colour("forecolor", 0), k_window_text);
        ZelLabel again(form);
        again.Read_Properties(out);
        QVERIFY(again.AutoSize());
        QCOMPARE(again.ShadowType(), 2);
        QCOMPARE(again.FontName(), QStringLiteral("DejaVu Serif"));
        // The size is not among the stored keys. It comes out equal because AutoSize measures the
        // same caption in the same font again.
        QCOMPARE(again.size(), l.size());
    }

    // Each setter announces its key once, in the order of the calls. The name sent is "AutoSize",
    // while the bag stores "Autosize".
    void setters_mark_their_keys()
    {
        QSignalSpy changed(label, &ZelLabel::PropertyChanged);
        label->Set_AutoSize(true);
        label->Set_ShadowType(1);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("AutoSize"));
        QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("ShadowType"));
    }

    void renders_each_state()
    {
        QWidget board;
        board.setStyleSheet("background: #2f4a6d");
        board.resize(520, 120);
        const int shadows[] = {0, 2, 4};
        QList<ZelLabel *> labels;
        for (int i = 0; i < 3; ++i) {
            auto *l = new ZelLabel(&board);
            l->Read_Properties({{"Caption", QString("Shadow type %1").arg(shadows[i])},
                                {"ShadowType", shadows[i]},
                                {"ForeColor", "&HFFFFFF"},
                                {"ShadowColor", 0},
                                {"FontName", "DejaVu Sans"},
                                {"FontSize", 11},
                                {"FontBold", true},
                                {"Autosize", true}});
            l->move(10 + i * 170, 10);
            labels << l;
        }
        auto *wrapped = new ZelLabel(&board);
        // The size is set before the properties are read, because a later resize would not lay out
        // the text again.
        wrapped->setGeometry(10, 55, 300, 60);
        wrapped->Read_Properties({{"Caption", "A wrapped note: the text breaks inside the label's "
                                              "own box, 60 twips in from its edges."},
                                  {"ShadowType", 3},
                                  {"ForeColor", "&H80FFFF"},
                                  {"FontName", "DejaVu Sans"},
                                  {"FontSize", 9}});
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        const QImage shot = board.grab().toImage();
        QVERIFY(shot.save(Test_Env::renderings_dir() + "/zel_label_states.png"));

        // White letters in each caption's place; the black shadow only where
        // a shadow type asks for one.
        const auto place = [&](const ZelLabel *l, const QRectF &twips) {
            return QRectF(twips.topLeft() / 15, twips.size() / 15)
                .toAlignedRect()
                .translated(l->mapTo(&board, QPoint(0, 0)));
        };
        for (int i = 0; i < 3; ++i) {
            const QRect whole = Rect_In(&board, labels[i]);
            const Ink letters = Find_Ink(shot, whole, [](QRgb p) { return qGray(p) > 220; });
            QVERIFY(letters.count > 50);
            QVERIFY(place(labels[i], labels[i]->Caption_Rect()).contains(letters.bounds));
            const int shadow = Pixels_Near(shot, whole, Qt::black, 40);
            // Type 0 must leave no black pixel at all, so a shadow drawn by mistake shows up even
            // if it is faint in extent.
            if (shadows[i] == 0)
                QCOMPARE(shadow, 0);
            else
                QVERIFY(shadow > 20);
        }
        // The note wraps onto a second line inside its own box.
        const QRect note = Rect_In(&board, wrapped);
        // The colour is written blue, green, red: &H80FFFF is full red and green with blue at 128,
        // a light yellow, which is what these limits pick out.
        const Ink lines = Find_Ink(shot, note, [](QRgb p) {
            return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 180; // &H80FFFF
        });
        QVERIFY(lines.count > 100);
        // One line of letters is no taller than a single font height, so nearly two heights can
        // only come from wrapped text. The 4 pixels allow for the empty space above and below the
        // letters.
        QVERIFY(lines.bounds.height() > 2 * QFontMetrics(wrapped->font()).height() - 4);
        QVERIFY(note.contains(lines.bounds));
    }
};

TAVRO_TEST_MAIN(Tst_Zel_Label)
#include "tst_zel_label.moc"
