/*
 * Computes where the pieces of dialog frames, input borders and the page frame go, and which part
 * of the source picture fills each; nothing is painted here. For a dialog frame, a design table
 * first moves the caller's rectangle and sets the cut and bands, then the family's branch finishes
 * the inner rectangle and lays eight pieces round it. Input borders use the same layout outside a
 * given rectangle. The functions share no changing state, so a plan depends on the arguments
 * alone.
 */
#include "dressing/frame_geometry.h"

#include "platform/values.h"

namespace {

// [v]: rounded half to even and kept as a 16-bit integer, as the designs say.
int r16(double v)
{
    // The cast keeps 16 bits, so only results from -32768 to 32767 survive it. A tie goes to the
    // even number: 250 * 1.25 = 312.5 gives 312.
    return qint16(Round_Even_Int(v));
}

// Designs 1 to 6: the moves of the caller's rectangle and the cut.
struct Inset_Design {
    double dx;
    bool dx_scaled; // design 5 scales its 15-twip move
    double dw;      // times Sx
    double dh;      // times Sy
    int cut;        // times Sx
};
constexpr Inset_Design k_inset[6] = {
    {-15, false, 30, 30, 300}, {-15, false, 30, 30, 800}, {-15, false, 30, 15, 300},
    {-15, false, 45, 15, 250}, {-15, true, 45, 0, 250},   {-15, false, 45, 15, 300},
};

// Designs 7 to 9.
struct Bleed_Design {
    int cut;
    int band;
};
constexpr Bleed_Design k_bleed[3] = {{2000, 350}, {865, 300}, {700, 350}};

// Designs 10 to 18: cut and band, then what more comes off the width and the
// height (after 2 bands) and what more the top moves.
struct Band_Design {
    int cut;
    int band;
    double w_more; // times Sx, added to w - 2 bw
    double h_more; // times Sy, added to h - 2 bh
    double y_more; // times Sy, added to y + bh
    bool bh_less;  // design 17: bh = [band Sy - 30 Sx]
};
// Row d - 10 serves design d. The table ends at design 18; a higher number still counts as Band
// but keeps its cut and bands at 0.
constexpr Band_Design k_band[9] = {
    {1020, 250, 0, -30, 0, false},  {1575, 250, 0, -30, 0, false},  {1000, 300, 0, -30, 0, false},
    {1200, 500, 0, -30, 0, false},  {1215, 250, 0, -30, 0, false},  {1000, 300, -30, -30, 0, false},
    {800, 700, -30, -30, 0, false}, {1200, 400, -30, -60, 0, true}, {350, 250, 30, -30, 30, false},
};

// Table A: the eight pieces round an inner rectangle, edges first.
std::array<Frame_Piece, 8> pieces_a(double x, double y, double w, double h, int c, int bw, int bh,
                                    double s, double sx, double sy)
{
    // The order is fixed: top, left, right, bottom, then the corners clockwise from the top left;
    // Draw_Frame picks edges and corners by index. The source is taken as a square of side s: with
    // s = 3000 and c = 300 the top edge is cut from 300 to 2700. Each edge runs 15 scaled twips
    // past the inner rectangle at both ends, under the corners painted after it, so rounding to
    // pixels leaves no gap there.
    return {{
        {{x - 15 * sx, y - bh, w + 30 * sx, double(bh)}, {double(c), 0, s - 2 * c, double(c)}},
        {{x - bw, y - 15 * sy, double(bw), h + 30 * sy}, {0, double(c), double(c), s - 2 * c}},
        {{x + w, y - 15 * sy, double(bw), h + 30 * sy}, {s - c, double(c), double(c), s - 2 * c}},
        {{x - 15 * sx, y + h - 15 * sy, w + 30 * sx, double(bh)},
         {double(c), s - c, s - 2 * c, double(c)}},
        {{x - bw, y - bh, double(bw), double(bh)}, {0, 0, double(c), double(c)}},
        {{x + w, y - bh, double(bw), double(bh)}, {s - c, 0, double(c), double(c)}},
        {{x + w, y + h - 15 * sy, double(bw), double(bh)}, {s - c, s - c, double(c), double(c)}},
        {{x - bw, y + h - 15 * sy, double(bw), double(bh)}, {0, s - c, double(c), double(c)}},
    }};
}

} // namespace

Frame_Family Frame_Family_Of(int d)
{
    if (d < 7)
        return Frame_Family::Inset;
    if (d <= 9)
        return Frame_Family::Full_Bleed;
    return Frame_Family::Band;
}

int Frame_Source_Box(int d)
{
    // For full-bleed designs 2d is the white-ground picture Draw_Frame paints with, so the cut is
    // measured on the picture in use.
    return Frame_Family_Of(d) == Frame_Family::Inset ? d : 2 * d;
}

Frame_Plan Plan_Frame(int d, double x, double y, double w, double h, double form_w, double form_h,
                      double sx, double sy, int s)
{
    Frame_Plan p;
    p.family = Frame_Family_Of(d);

    // Step 1: the design's own values.
    if (d >= 1 && d <= 6) {
        const Inset_Design &v = k_inset[d - 1];
        x += v.dx_scaled ? v.dx * sx : v.dx;
        y += v.dx_scaled ? v.dx * sy : v.dx;
        w += v.dw * sx;
        h += v.dh * sy;
        p.c = r16(v.cut * sx);
    } else if (d >= 7 && d <= 9) {
        const Bleed_Design &v = k_bleed[d - 7];
        p.c = r16(v.cut * sx);
        p.bw = r16(v.band * sx);
        p.bh = r16(v.band * sy);
    } else if (d >= 10 && d <= 18) {
        const Band_Design &v = k_band[d - 10];
        p.c = r16(v.cut * sx);
        p.bw = r16(v.band * sx);
        p.bh = v.bh_less ? r16(v.band * sy - 30 * sx) : r16(v.band * sy);
        // The rounded bands are used here, so the inner rectangle and the pieces agree. Design 10
        // at factors 1 turns x = 100, w = 1000 into 350 and 500: the left band covers 100 to 350,
        // the right one 850 to 1100.
        x += p.bw;
        y += p.bh + v.y_more * sy;
        w += -2.0 * p.bw + v.w_more * sx;
        h += -2.0 * p.bh + v.h_more * sy;
    }

    switch (p.family) {
    case Frame_Family::Inset:
        p.background = QRectF(0, 0, form_w, form_h);
        p.bw = d == 2 ? r16(400 * sx) : r16(200 * sx);
        p.bh = d == 2 ? r16(400 * sy) : r16(200 * sy);
        // This takes back the outward move of step 1 and steps in by the band. Design 1 at factors
        // 1 with x = 100, w = 1000 goes to 85 and 1030, then to 300 and 600, so the side bands end
        // exactly at 100 and 1100.
        x += p.bw + 15 * sx;
        y += p.bh + 15 * sy;
        w -= 2.0 * p.bw + 30 * sx;
        h -= 2.0 * p.bh + 30 * sy;
        p.pieces = pieces_a(x, y, w, h, p.c, p.bw, p.bh, s, sx, sy);
        break;
    case Frame_Family::Band:
        p.background = QRectF(0, 0, form_w, form_h);
        p.pieces = pieces_a(x, y, w, h, p.c, p.bw, p.bh, s, sx, sy);
        break;
    case Frame_Family::Full_Bleed: {
        // The caller's rectangle is dropped and the form's own size taken; the moves of step 1 do
        // not apply to this family.
        x = 0;
        y = 0;
        w = form_w;
        h = form_h;
        p.white_first = true;
        p.background = QRectF(60 * sx, 60 * sy, form_w - 120 * sx, form_h - 120 * sy);
        const int c = p.c, bw = p.bw, bh = p.bh;
        // The braced rectangles below refuse an int variable as a narrowing conversion, hence the
        // double copy and the casts.
        const double s2 = s;
        // The top edge starts 15 twips inside the left corner. With design 7 at factors 1 and a
        // form 6000 wide it runs from 335 to 5665, while the right corner starts at 5650.
        const double bw15 = qint16(bw - 15), bh15 = qint16(bh - 15);
        p.pieces = {{
            {{bw15, 0, w - 2 * bw + 30, double(bh)}, {double(c), 0, s2 - 2 * c, double(c)}},
            {{0, bh15, double(bw), h - 2 * bh + 30}, {0, double(c), double(c), s2 - 2 * c}},
            {{w - bw, bh15, double(bw), h - 2 * bh}, {s2 - c, double(c), double(c), s2 - 2 * c}},
            {{bw15, h - bh - 15, w - 2 * bw + 30, double(bh)},
             {double(c), s2 - c, s2 - 2 * c, c - 30 * sy}},
            {{0, 0, double(bw), double(bh)}, {0, 0, double(c), double(c)}},
            {{w - bw, 0, double(bw), double(bh)}, {s2 - c, 0, double(c), double(c)}},
            {{w - bw, h - bh - 15, double(bw), double(bh)}, {s2 - c, s2 - c, double(c), double(c)}},
            {{0, h - bh - 15, double(bw), double(bh)}, {0, s2 - c, double(c), double(c)}},
        }};
        break;
    }
    }
    // For full bleed this is the whole form; for the other families it is the room the bands
    // enclose.
    p.inner = QRectF(x, y, w, h);
    return p;
}

int Border_Cut(int style, double sx)
{
    switch (style) {
    case 1:
        return 350;
    case 2:
        return 600;
    case 3:
        // Only this style's cut follows the screen factor: 500 at 1.25 gives 625.
        return Round_Even_Int(500 * sx);
    case 4:
    case 5:
        return 250;
    case 6:
        return 400;
    default:
        return 0;
    }
}

Border_Plan Plan_Border(int style, int source_twips, double left, double top, double width,
                        double height, double sx, double sy)
{
    Border_Plan b;
    b.d = source_twips;
    b.c = Border_Cut(style, sx);
    // An unknown style gets cut and bands of 0, so its pieces have no area and nothing of the
    // border shows.
    const bool known = style >= 1 && style <= 6;
    b.e = known ? Round_Even_Int(200 * sx) : 0;
    b.f = known ? Round_Even_Int(200 * sy) : 0;
    const double c = b.c, d = b.d, e = b.e, f = b.f;
    b.pieces = {{
        {{left - 15 * sx, top - f, width + 30 * sx, f}, {c, 0, d - 2 * c, c}},
        {{left - e, top - 15 * sy, e, height + 30 * sy}, {0, c, c, d - 2 * c}},
        {{left + width, top - 15 * sy, e, height + 30 * sy}, {d - c, c, c, d - 2 * c}},
        {{left - 15 * sx, top + height - 15 * sy, width + 30 * sx, f}, {c, d - c, d - 2 * c, c}},
        {{left - e, top - f, e, f}, {0, 0, c, c}},
        {{left + width, top - f, e, f}, {d - c, 0, c, c}},
        {{left + width, top + height - 15 * sy, e, f}, {d - c, d - c, c, c}},
        {{left - e, top + height - 15 * sy, e, f}, {0, d - c, c, c}},
    }};
    return b;
}

Page_Frame_Plan Plan_Page_Frame(bool on_printer, double scale_w, double scale_h, int page_w,
                                int page_h, double sx, double sy)
{
    Page_Frame_Plan p;
    if (on_printer) {
        p.x2 = scale_w - 60 * sx;
        p.y2 = Round_Even_Int(scale_h - 60 * sy);
    } else {
        p.x2 = page_w - 180 * sx;
        p.y2 = Round_Even_Int(page_h - 180 * sy);
    }
    const double x2 = p.x2, y2 = p.y2;
    p.back = QRectF(60, 60, x2, y2);
    // The boxes are given by opposite corners, while QRectF wants a size: from 60 to 11000 the
    // width is 10940.
    auto corners = [](double l, double t, double r, double b) {
        return QRectF(l, t, r - l, b - t);
    };
    // The first two boxes are the outer double rule. The third and fourth are the same rectangle,
    // the fill and then the rule over it, so the fill must come first. With x2 = 11000 and factor
    // 1 they span 660 to 10400, and the last box 720 to 10340.
    p.boxes = {
        corners(60, 60, x2, y2),
        corners(120, 120, x2 - 60, y2 - 60),
        corners(60 + 600 * sx, 60 + 600 * sy, x2 - 600 * sx, y2 - 600 * sy),
        corners(60 + 600 * sx, 60 + 600 * sy, x2 - 600 * sx, y2 - 600 * sy),
        corners(60 + 660 * sx, 60 + 660 * sy, x2 - 660 * sx, y2 - 660 * sy),
    };
    return p;
}
