// The geometry of dialog frames, input borders, the rich-text page frame, the
// title fit and the emblem: worked examples as tables, no pixels.

#include "test_env.h"

#include "dressing/emblem.h"
#include "dressing/frame_geometry.h"
#include "dressing/title_banner.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"

#include <QWidget>

namespace {

// The 6000 by 4000 twip dialog of the examples, framed whole.
Frame_Plan plan(int d, double sx = 1, double sy = 1)
{
    // Source sizes in twips: 200 pixels for designs 1 to 6, and so on.
    static const int px[19] = {0,   200, 200, 200, 200, 200, 200, 505, 540, 520,
                               620, 620, 480, 620, 620, 480, 200, 660, 170};
    // Designs index the table directly, so a number outside 1 to 18 gets a source size of 0 and
    // never reads past its end. The table is in pixels and the plan in twips, 15 to the pixel:
    // design 1 gives 200 * 15 = 3000.
    const int s = d >= 1 && d <= 18 ? px[d] * 15 : 0;
    // The framed rectangle and the form have the same size here, so the expected values in the
    // tables can be checked against 6000 and 4000 alone. Designs that frame the whole form cannot
    // be told from the others by this helper; the call for design 9 further down passes a smaller
    // rectangle for that.
    return Plan_Frame(d, 0, 0, 6000, 4000, 6000, 4000, sx, sy, s);
}

} // namespace

Q_DECLARE_METATYPE(QRectF)

class Tst_Frame_Geometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. The emblem and round-form
    // tests set G_Scale_X and G_Scale_Y to 1.5, and without the reset those factors would carry
    // over into whatever runs next.
    void init() { Reset_Globals(); }

    // The plain case takes one band off each side: design 1 has bands of 200, so the inner
    // rectangle is 6000 - 400 = 5600 wide and 4000 - 400 = 3600 high. The other rows pin the
    // designs that depart from this by 15 or 30 twips, and such small differences are intended
    // results, not rounding.
    void inner_rectangle_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<QRectF>("inner");
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("band");
        QTest::newRow("1") << 1 << QRectF(200, 200, 5600, 3600) << 300 << 200;
        QTest::newRow("2 wide bands") << 2 << QRectF(400, 400, 5200, 3200) << 800 << 400;
        // Two bands of 200 would leave 5600 by 3600; this design is 15 wider and 30 lower than
        // that.
        QTest::newRow("5 keeps h") << 5 << QRectF(200, 200, 5615, 3570) << 250 << 200;
        QTest::newRow("10") << 10 << QRectF(250, 250, 5500, 3470) << 1020 << 250;
        // With bands of 250 the plain result would be 5500 by 3500 at (250, 250). Here the top
        // moves down by 30, the width grows by 30 and the height shrinks by 30, so the bottom edge
        // stays at 3750.
        QTest::newRow("18 grows") << 18 << QRectF(250, 280, 5530, 3470) << 350 << 250;
        // The inner rectangle is not reduced by the band of 300, because the frame is painted over
        // the form's own area.
        QTest::newRow("8 whole form") << 8 << QRectF(0, 0, 6000, 4000) << 865 << 300;
    }
    void inner_rectangle()
    {
        QFETCH(int, design);
        QFETCH(QRectF, inner);
        QFETCH(int, cut);
        QFETCH(int, band);
        const Frame_Plan p = plan(design);
        QCOMPARE(p.inner, inner);
        QCOMPARE(p.c, cut);
        QCOMPARE(p.bw, band);
        QCOMPARE(p.bh, band);
    }

    // Piece numbers are positions in Frame_Plan::pieces: 0 top, 1 left, 2 right, 3 bottom, then
    // the corners clockwise from the top left, 4 to 7. Changing that order breaks these rows. Both
    // rectangles are in twips; src is cut from the square source picture and stretched or shrunk
    // into dst.
    void pieces_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<int>("piece");
        QTest::addColumn<QRectF>("dst");
        QTest::addColumn<QRectF>("src");
        // Design 1: source 3000 twips, cut 300; the frame ends 15 twips above the bottom.
        QTest::newRow("1 top") << 1 << 0 << QRectF(185, 0, 5630, 200) << QRectF(300, 0, 2400, 300);
        // Sides reach under the corners so that no gap shows at the joins. This one runs from 185
        // to 3815, while the upper corner ends at 200 and the lower one starts at 3785, an overlap
        // of 15 above and 30 below.
        QTest::newRow("1 left") << 1 << 1 << QRectF(0, 185, 200, 3630) << QRectF(0, 300, 300, 2400);
        QTest::newRow("1 right") << 1 << 2 << QRectF(5800, 185, 200, 3630)
                                 << QRectF(2700, 300, 300, 2400);
        QTest::newRow("1 bottom") << 1 << 3 << QRectF(185, 3785, 5630, 200)
                                  << QRectF(300, 2700, 2400, 300);
        QTest::newRow("1 top-left") << 1 << 4 << QRectF(0, 0, 200, 200) << QRectF(0, 0, 300, 300);
        QTest::newRow("1 top-right")
            << 1 << 5 << QRectF(5800, 0, 200, 200) << QRectF(2700, 0, 300, 300);
        QTest::newRow("1 bottom-right")
            << 1 << 6 << QRectF(5800, 3785, 200, 200) << QRectF(2700, 2700, 300, 300);
        QTest::newRow("1 bottom-left")
            << 1 << 7 << QRectF(0, 3785, 200, 200) << QRectF(0, 2700, 300, 300);
        // Design 10: 45 twips above the form's bottom.
        QTest::newRow("10 top") << 10 << 0 << QRectF(235, 0, 5530, 250)
                                << QRectF(1020, 0, 9300 - 2040, 1020);
        // The source length is what two cuts leave of the picture: 9300 - 2 * 1020 = 7260. The far
        // pieces start at 9300 - 1020 = 8280.
        QTest::newRow("10 left") << 10 << 1 << QRectF(0, 235, 250, 3500)
                                 << QRectF(0, 1020, 1020, 9300 - 2040);
        QTest::newRow("10 right") << 10 << 2 << QRectF(5750, 235, 250, 3500)
                                  << QRectF(8280, 1020, 1020, 7260);
        QTest::newRow("10 bottom")
            << 10 << 3 << QRectF(235, 3705, 5530, 250) << QRectF(1020, 8280, 7260, 1020);
        // Design 8, full bleed: source 8100 twips, cut 865.
        QTest::newRow("8 top") << 8 << 0 << QRectF(285, 0, 5430, 300)
                               << QRectF(865, 0, 8100 - 1730, 865);
        QTest::newRow("8 left") << 8 << 1 << QRectF(0, 285, 300, 3430) << QRectF(0, 865, 865, 6370);
        // The left side is 3430 high and reaches 3715, but this one stops at 285 + 3400 = 3685,
        // exactly where the bottom pieces begin. The two sides cannot share one height.
        QTest::newRow("8 right is shorter")
            << 8 << 2 << QRectF(5700, 285, 300, 3400) << QRectF(7235, 865, 865, 6370);
        // The strip is 30 twips thinner than the cut of 865, so it ends at 8070 of the 8100 in the
        // source. The bottom corners still take the full 865.
        QTest::newRow("8 bottom strip 835")
            << 8 << 3 << QRectF(285, 3685, 5430, 300) << QRectF(865, 7235, 6370, 835);
        QTest::newRow("8 top-left") << 8 << 4 << QRectF(0, 0, 300, 300) << QRectF(0, 0, 865, 865);
        QTest::newRow("8 top-right")
            << 8 << 5 << QRectF(5700, 0, 300, 300) << QRectF(7235, 0, 865, 865);
        QTest::newRow("8 bottom-right")
            << 8 << 6 << QRectF(5700, 3685, 300, 300) << QRectF(7235, 7235, 865, 865);
        QTest::newRow("8 bottom-left")
            << 8 << 7 << QRectF(0, 3685, 300, 300) << QRectF(0, 7235, 865, 865);
    }
    void pieces()
    {
        QFETCH(int, design);
        QFETCH(int, piece);
        QFETCH(QRectF, dst);
        QFETCH(QRectF, src);
        const Frame_Plan p = plan(design);
        QCOMPARE(p.pieces[piece].dst, dst);
        QCOMPARE(p.pieces[piece].src, src);
    }

    // White_first marks the full-bleed family. Design 8 has its background set in by 60 twips on
    // each side, 6000 - 120 = 5880 by 4000 - 120 = 3880, whereas the four other designs tried fill
    // the whole form.
    void families_and_backgrounds()
    {
        const Frame_Plan bleed = plan(8);
        QVERIFY(bleed.white_first);
        QCOMPARE(bleed.background, QRectF(60, 60, 5880, 3880));
        for (int d : {1, 5, 10, 18}) {
            QVERIFY(!plan(d).white_first);
            QCOMPARE(plan(d).background, QRectF(0, 0, 6000, 4000));
        }
        // The full-bleed designs frame the whole form whatever the caller passes.
        const Frame_Plan moved = Plan_Frame(9, 100, 100, 300, 300, 6000, 4000, 1, 1, 7800);
        QCOMPARE(moved.inner, QRectF(0, 0, 6000, 4000));
        QCOMPARE(Frame_Source_Box(3), 3);
        QCOMPARE(Frame_Source_Box(7), 14);
        QCOMPARE(Frame_Source_Box(18), 36);
    }

    // Bands are scaled first and then rounded to whole twips, with a half going to the even
    // neighbour: 250 * 1.25 = 312.5 gives 312, where ordinary rounding would give 313.
    void scaled_values_round_half_to_even_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<double>("sx");
        QTest::addColumn<double>("sy");
        QTest::addColumn<int>("bw");
        QTest::addColumn<int>("bh");
        // Unequal factors show that each direction uses its own: the width is 400 * 1.5 = 600,
        // while the height loses 45 twips at factor 1.
        QTest::newRow("17: bh = [400 - 45]") << 17 << 1.5 << 1.0 << 600 << 355;
        QTest::newRow("7: [350 x 1.5] = 525") << 7 << 1.5 << 1.5 << 525 << 525;
        QTest::newRow("10: [312.5] = 312") << 10 << 1.25 << 1.25 << 312 << 312;
        QTest::newRow("1: [250] at 1.25") << 1 << 1.25 << 1.25 << 250 << 250;
    }
    void scaled_values_round_half_to_even()
    {
        QFETCH(int, design);
        QFETCH(double, sx);
        QFETCH(double, sy);
        QFETCH(int, bw);
        QFETCH(int, bh);
        const Frame_Plan p = plan(design, sx, sy);
        QCOMPARE(p.bw, bw);
        QCOMPARE(p.bh, bh);
    }

    // Plan_Frame is called directly, since plan() would pass a source size of 0 for these numbers.
    // With 3000 twips given, an empty piece must come from the design being unknown and not from
    // an empty source.
    void unknown_designs_paint_no_frame()
    {
        for (int d : {0, -3, 19, 50}) {
            const Frame_Plan p = Plan_Frame(d, 0, 0, 6000, 4000, 6000, 4000, 1, 1, 3000);
            QCOMPARE(p.c, 0);
            for (const Frame_Piece &piece : p.pieces)
                QVERIFY2(piece.src.width() * piece.src.height() == 0 ||
                             piece.dst.width() * piece.dst.height() <= 0,
                         qPrintable(QString::number(d)));
        }
    }

    // The border lies outside the given rectangle, with its pieces in the same order as the dialog
    // frame's. With e = f = 200 the top starts at 2000 - 200 = 1800 and the left at 1000 - 200 =
    // 800. The right starts at 1000 + 3000 = 4000, but the bottom at 2400 - 15 = 2385, 15 twips
    // inside the rectangle.
    void border_pieces()
    {
        // Style 3 at factor 1 round (1000, 2000, 3000, 400), source 2400 twips.
        const Border_Plan b = Plan_Border(3, 2400, 1000, 2000, 3000, 400, 1, 1);
        QCOMPARE(b.c, 500);
        QCOMPARE(b.e, 200);
        QCOMPARE(b.f, 200);
        const QRectF want[8][2] = {
            {{985, 1800, 3030, 200}, {500, 0, 1400, 500}},
            {{800, 1985, 200, 430}, {0, 500, 500, 1400}},
            {{4000, 1985, 200, 430}, {1900, 500, 500, 1400}},
            {{985, 2385, 3030, 200}, {500, 1900, 1400, 500}},
            {{800, 1800, 200, 200}, {0, 0, 500, 500}},
            {{4000, 1800, 200, 200}, {1900, 0, 500, 500}},
            {{4000, 2385, 200, 200}, {1900, 1900, 500, 500}},
            {{800, 2385, 200, 200}, {0, 1900, 500, 500}},
        };
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(b.pieces[i].dst, want[i][0]);
            QCOMPARE(b.pieces[i].src, want[i][1]);
        }
    }

    // The cut scales with the factor, 500 * 1.5 = 750. The border's thickness scales by direction:
    // e = 200 * 1.5 = 300 across and f = 200 * 1.25 = 250 down. Styles 0 and 7 have no cut, and
    // the unknown style 9 has no thickness.
    void border_cuts_and_factors()
    {
        const int cuts[8] = {0, 350, 600, 500, 250, 250, 400, 0};
        for (int k = 0; k <= 7; ++k)
            QCOMPARE(Border_Cut(k, 1.0), cuts[k]);
        QCOMPARE(Border_Cut(3, 1.5), 750);
        const Border_Plan scaled = Plan_Border(3, 2400, 0, 0, 100, 100, 1.5, 1.25);
        QCOMPARE(scaled.e, 300);
        QCOMPARE(scaled.f, 250);
        // A rectangle of no width keeps its sides and corners; the top and
        // bottom edges are 30 x Xs wide.
        const Border_Plan thin = Plan_Border(1, 2400, 500, 500, 0, 300, 1.5, 1);
        // Edges are longer than the rectangle by 30 times the factor of their direction, so a
        // width of 0 still leaves 30 * 1.5 = 45, and a height of 300 becomes 330.
        QCOMPARE(thin.pieces[0].dst.width(), 45.0);
        QCOMPARE(thin.pieces[3].dst.width(), 45.0);
        QCOMPARE(thin.pieces[1].dst.height(), 330.0);
        QCOMPARE(Plan_Border(9, 2400, 0, 0, 10, 10, 1, 1).e, 0);
    }

    // The first flag picks which pair of sizes counts: the first pair for the printer, the second
    // for the canvas. The unused pair is passed as 0, so a mix-up would show at once in x2 and y2.
    void page_frame()
    {
        // The preview canvas: 180 twips in from the measured page.
        Page_Frame_Plan canvas = Plan_Page_Frame(false, 0, 0, 11906, 16838, 1, 1);
        QCOMPARE(canvas.x2, 11726.0);
        QCOMPARE(canvas.y2, 16658);
        QCOMPARE(canvas.back, QRectF(60, 60, 11726, 16658));
        QCOMPARE(canvas.boxes[0], QRectF(60, 60, 11666, 16598));
        // The outer rules are 60 twips apart on each side: this box runs from 120 to 11666, inside
        // the first one's 60 to 11726.
        QCOMPARE(canvas.boxes[1], QRectF(120, 120, 11546, 16478));
        QCOMPARE(canvas.boxes[2], QRectF(660, 660, 10466, 15398));
        QCOMPARE(canvas.boxes[3], canvas.boxes[2]);
        QCOMPARE(canvas.boxes[4], QRectF(720, 720, 10346, 15278));
        // The printer: its own scale size, 60 x the factors in; the outer
        // rules stay 60 twips apart unscaled, the inner ones scale.
        Page_Frame_Plan printer = Plan_Page_Frame(true, 12000, 17000, 0, 0, 1.5, 1.25);
        // The printer is inset by 60 times the factors: 12000 - 60 * 1.5 = 11910 and 17000 - 60 *
        // 1.25 = 16925.
        QCOMPARE(printer.x2, 11910.0);
        QCOMPARE(printer.y2, 16925);
        QCOMPARE(printer.boxes[1], QRectF(120, 120, 11910 - 60 - 120, 16925 - 60 - 120));
        QCOMPARE(printer.boxes[4].left(), 60 + 660 * 1.5);
        QCOMPARE(printer.boxes[4].top(), 60 + 660 * 1.25);
        // y2 rounds half to even.
        QCOMPARE(Plan_Page_Frame(true, 0, 1000.5 + 60 * 1, 0, 0, 1, 1).y2, 1000);
    }

    void title_fit()
    {
        // A caption that never fits shrinks 72, 65, 58, ... and stops where 0.9
        // of the size rounds back to itself.
        const QList<int> sizes = Title_Fit(72, 100, [](int) { return 1e9; });
        // Each step is the previous size times 0.9, rounded half to even: 65 gives 58.5 and so 58,
        // and 5 gives 4.5 and so 4. Then 4 gives 3.6, which rounds to 4 again, and the list ends
        // there, so a caption too wide at any size cannot loop forever.
        const QList<int> want = {72, 65, 58, 52, 47, 42, 38, 34, 31, 28, 25, 22, 20,
                                 18, 16, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4};
        QCOMPARE(sizes, want);
        // Fits at once: the size stays.
        QCOMPARE(Title_Fit(72, 1000, [](int s) { return s * 10.0; }), QList<int>{72});
        // Fits after two steps.
        QCOMPARE(Title_Fit(72, 600, [](int s) { return s * 10.0; }), (QList<int>{72, 65, 58}));
    }

    // The divisor depends on the size: 120 from 60 up, 80 from 30 to 59, and 60 below that. The
    // unit therefore jumps at the borders, from 60 / 120 = 0.5 to 59 / 80 = 0.7375. The samples
    // sit on both sides of each border.
    void title_shadow_unit()
    {
        QCOMPARE(Title_Shadow_Unit(72), 0.6);
        QCOMPARE(Title_Shadow_Unit(60), 0.5);
        QCOMPARE(Title_Shadow_Unit(59), 0.7375);
        QCOMPARE(Title_Shadow_Unit(30), 0.375);
        QCOMPARE(Title_Shadow_Unit(29), 29 / 60.0);
    }

    // Top, left and form width are in twips, the emblem's size and the result in pixels. A left of
    // 0 means centred: 6000 twips are 400 pixels, half is 200, less 72 gives 128. The top of -450
    // becomes -30, so the emblem hangs partly above the form.
    void emblem_place_and_opacity()
    {
        // Centred: the form's half width less half the emblem.
        QCOMPARE(Emblem_Place(-450, 144, 144, 0, 6000), QRect(128, -30, 144, 144));
        // A left of its own is taken in twips as it is.
        QCOMPARE(Emblem_Place(0, 80, 80, 300, 6000), QRect(20, 0, 80, 80));
        const int schemes[] = {1, 4, 11, 19, 22, 23, 24, 0, 30};
        const int want[] = {25, 35, 100, 25, 25, 100, 100, 100, 100};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(Emblem_Opacity(schemes[i]), want[i]);
    }

    // Room of a 640 by 480 form under a 24-pixel menu bar, emblem 96 square
    // hanging centred from the bar.
    void emblem_clear_place_data()
    {
        QTest::addColumn<QList<QRect>>("banners");
        QTest::addColumn<QRect>("want");
        // Spans x from 150 to 490 and y from 60 to 140, so it covers part of the wished place. A
        // gap of 8 pixels is kept: beside it the emblem ends at 142, giving x = 142 - 96 = 46.
        const QRect b(150, 60, 340, 80);
        QTest::newRow("nothing covers it")
            << QList<QRect>{QRect(100, 200, 440, 60)} << QRect(272, 24, 96, 96);
        QTest::newRow("beside the banner, whole") << QList<QRect>{b} << QRect(46, 24, 96, 96);
        // Room to the left is 70 less a gap of 8 on both sides, so the emblem shrinks to 54 and
        // stays square.
        QTest::newRow("beside, shrunk to the room")
            << QList<QRect>{QRect(70, 60, 500, 80)} << QRect(8, 24, 54, 54);
        // Only 30 - 16 = 14 pixels remain at the side, but above there are 110 - 24 - 8 = 78. The
        // smaller emblem is centred again: (640 - 78) / 2 = 281.
        QTest::newRow("above, when the side has no room")
            << QList<QRect>{QRect(30, 110, 580, 60)} << QRect(281, 24, 78, 78);
        // The second banner blocks the left. The strip right of b, from 490 to 640, is free but is
        // not chosen; the emblem goes above instead, 60 - 24 - 8 = 28 square.
        QTest::newRow("above, when another banner fills the side")
            << QList<QRect>{b, QRect(0, 24, 140, 40)} << QRect(306, 24, 28, 28);
        // The side offers less than the two gaps, and above 30 - 24 - 8 is negative, so the result
        // is a null rectangle, which callers have to expect.
        QTest::newRow("no room anywhere") << QList<QRect>{QRect(4, 30, 632, 80)} << QRect();
    }
    void emblem_clear_place()
    {
        QFETCH(QList<QRect>, banners);
        QFETCH(QRect, want);
        QCOMPARE(Emblem_Clear_Place(QRect(272, 24, 96, 96), banners, QRect(0, 24, 640, 456)), want);
    }

    // Draw_Shadow changes the caller's variables: afterwards top, w and h hold scaled values, no
    // longer the design's own. Literals cannot be passed for them, which is why named variables
    // are set up here.
    void emblem_writes_back_scaled_values()
    {
        G_Scale_X = 1.5;
        G_Scale_Y = 1.5;
        int top = -300, w = 96, h = 96, opacity = 0, left = 0;
        QWidget form;
        form.resize(400, 300);
        Draw_Shadow(&form, top, w, h, opacity, left);
        QCOMPARE(top, -450);
        QCOMPARE(w, 144);
        QCOMPARE(h, 144);
    }

    void round_form_region()
    {
        QWidget dlg;
        dlg.resize(300, 200);
        G_Scale_X = 1.5;
        G_Scale_Y = 1.5;
        Round_Form(&dlg, 35); // 52.5 rounds to 52
        // Round_Form works through the widget's mask, so the shape can be tested point by point
        // without showing the dialog.
        const QRegion r = dlg.mask();
        QVERIFY(!r.contains(QPoint(150, 0))); // the top row is outside
        QVERIFY(r.contains(QPoint(150, 1)));
        QVERIFY(!r.contains(QPoint(1, 2)));
        QVERIFY(!r.contains(QPoint(3, 3)));
        QVERIFY(r.contains(QPoint(26, 27)));
        QVERIFY(r.contains(QPoint(150, 199)));
        // Radius 0: square corners, still without the top row.
        Round_Form(&dlg, 0);
        QVERIFY(dlg.mask().contains(QPoint(0, 1)));
        QVERIFY(!dlg.mask().contains(QPoint(0, 0)));
        // The region reaches one column past the widget, whose own pixels end at x = 299.
        QVERIFY(dlg.mask().contains(QPoint(300, 199)));
    }
};

TAVRO_TEST_MAIN(Tst_Frame_Geometry)
#include "tst_frame_geometry.moc"
