// The comprehensive listing: one record (or contact) a landscape page, every
// row of its kind under its caption, with the kind's pictures. The rows are
// data (store/listing_rows); this draws them.

#include "reports/listing_page.h"

#include "controls/zel_label.h"
#include "dressing/picture_stores.h"
#include "platform/page_target.h"
#include "reports/framed_pictures.h"
#include "reports/preview.h"
#include "reports/text_layout.h"
#include "store/record_pics.h"
#include "store/report_options.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

namespace {

constexpr quint32 k_red = 255;
constexpr int k_video_back = 25;

int wrapped(Page_Target &X, int bold, int colon, double x, double width, double y, int max_lines,
            int room, const QString &text, double line_height)
{
    return Print_Wrapped(X, bold, colon, x, width, y, max_lines, room, text, line_height);
}

// A music disc's rows 10 to 20: the column heads, then one track a row.
int print_track_row(Page_Target &X, int row, const QString &value, double y, int room, double h)
{
    // Row 10 prints the heads and returns, so t runs from 1 to 10 below: row 11 reads G_Tracks[1],
    // row 20 reads G_Tracks[10], and element 0 is not printed here.
    if (row == 10) {
        wrapped(X, -1, 0, 20, 30, y, 10, room, QStringLiteral("Title"), h);
        wrapped(X, -1, 0, 50, 30, y, 10, room, QStringLiteral("Artist"), h);
        return wrapped(X, -1, 0, 80, 19, y, 10, room, QStringLiteral("Composer"), h);
    }
    const int count = wrapped(X, 0, 0, 20, 30, y, 1, room, value, h);
    const int t = row - 10;
    // A disc with fewer tracks than rows still gets its title cell; the artist and composer
    // columns stay empty.
    if (t >= G_Tracks.size())
        return count;
    const Track_Rec &track = G_Tracks[t];
    wrapped(X, 0, 0, 50, 30, y, 1, room, track.Artist.trimmed(), h);
    return wrapped(X, 0, 0, 80, 19, y, 1, room, track.Composer.trimmed(), h);
}

} // namespace

QList<Listing_Placed> Print_Listing_Rows(Page_Target &X, const Listing_Table &rows,
                                         const Listing_Print &spec)
{
    QList<Listing_Placed> placed;
    const double h = spec.h;
    const Layout_Stops &s = spec.stops;
    const bool music = spec.shape == Listing_Shape::Music_Disc;
    const bool video = music || spec.shape == Listing_Shape::Video;
    int rows_left = spec.rows_left;
    int line = spec.start_line;
    for (int k = 0; k < k_listing_rows && rows_left >= 1; ++k) {
        const QString &caption = rows[size_t(k)][0];
        if (caption.trimmed().isEmpty())
            continue;
        // y is a percentage of the page height: with h = 2 and line = 3 the row starts at 12.3 + 6
        // + 0.2 = 18.5.
        const double y = k_listing_top + line * h + 0.2;
        // The caption stops one unit short of the value column. With stops 2 and 20 it spans 2 to
        // 19 and the value 20 to 99. The count from this call is replaced by the value's below.
        int count =
            wrapped(X, -1, 1, s.stop1, s.stop2 - s.stop1 - 1, y, 1, rows_left, caption, 1.02 * h);
        // The colour is set after the caption is printed, so only the value of row 9 turns red;
        // the reset at the end of the loop keeps the next caption black.
        X.Set_ForeColor(video && k == 9 ? k_red : 0);
        if (music && k >= 10 && k <= 20)
            count = print_track_row(X, k, rows[size_t(k)][1], y, rows_left, h);
        else
            count = wrapped(X, 0, 0, s.stop2, 99 - s.stop2, y, Listing_Allowance(spec.shape, k),
                            rows_left, rows[size_t(k)][1], h);
        // An empty value may take no line, but its caption has taken one. Without the floor of 1
        // the next caption would be printed over it.
        count = std::max(count, 1);
        placed.append({k, line, count});
        rows_left -= count;
        line += count;
        X.Set_ForeColor(0);
    }
    return placed;
}

void Preview::L_List(Page_Target &obj)
{
    Listing_Rows = {};

    // Only a page inside the selection lists anything; any other shows its
    // header and footer alone.
    const bool contacts = G_Kind == QLatin1String("ADR");
    // G_Page counts from 1 and G_Sel_Last is the last index, not a count. With G_Sel_Last = 4,
    // pages 1 to 5 find an item and page 6 finds none.
    const int index = G_Page - 1;
    const Item_Rec *rec = nullptr;
    const Contact_Rec *contact = nullptr;
    if (index >= 0 && index <= G_Sel_Last) {
        if (contacts && index < G_Adr_Sel.size())
            contact = &G_Adr_Sel[index];
        else if (!contacts && index < G_Sel.size())
            rec = &G_Sel[index];
    }
    const Listing_Shape shape =
        rec || contact ? Listing_Shape_Of(G_Kind, rec) : Listing_Shape::None;
    // Captions decide which rows are printed, since Print_Listing_Rows passes over a row whose
    // caption is blank, whatever its value.
    Fill_Listing_Captions(shape, Listing_Rows, My_Field_Caption);

    Set_Up_Label_Page(obj);
    const double h = obj.TextHeight(QStringLiteral("Hy"));
    G_Pages = G_Sel_Last + 1;
    // The page being drawn, also while it is printed.
    ZelLabel1->Set_Caption(G_Report_Title + QStringLiteral(" - Page ") + QString::number(G_Page) +
                           QStringLiteral(" of ") + QString::number(G_Pages));
    // The background covers the whole page, so the header has to be drawn after it, and again each
    // time the background changes.
    const auto furnish = [&](int design) {
        obj.PaintPicture(Store_DG::Image1(design), 0, 0, 100, 100, Rop::Src_Copy);
        Header_Print(obj, 2, G_Report_Title, G_Report_Sub);
    };
    furnish(G_Back_Design);

    if (shape != Listing_Shape::None) {
        if (shape == Listing_Shape::Video || shape == Listing_Shape::Music_Disc)
            furnish(k_video_back);
        // A shape other than None needs rec or contact to be set, so without a contact rec is not
        // null here.
        if (contact)
            Fill_Contact_Values(*contact, G_People_Dir, Listing_Rows);
        else
            Fill_Listing_Values(shape, *rec, Pic_Kind_Folder(G_Kind), Listing_Rows);
        const Listing_Layout layout = Layout_Of(shape);

        // A picture's name is the value of its row, so the values must be filled in before this
        // loop.
        for (const Listing_Picture &p : Listing_Pictures(shape, rec))
            Print_Picture(*this, obj, Listing_Rows[size_t(p.row)][1], p.x, p.y, p.w, p.h);
        obj.Set_DrawWidth(1);
        const Listing_Rule rule = Rule_Of(layout);
        obj.Line(rule.x1, rule.y1, rule.x2, rule.y2, 0);

        obj.Set_FontName(G_Label_Font);
        obj.Set_FontSize(8);
        Print_Listing_Rows(obj, Listing_Rows,
                           {shape, h, Stops_Of(layout), Listing_Start_Line(layout, h),
                            Listing_Rows_Left(layout, h)});
    }

    // The footer belongs to the current sheet and so comes before NewPage. The last page asks for
    // no new one, which would add a blank sheet.
    Footer_Print(obj, 2, G_Page);
    if (obj.Is_Printer()) {
        if (G_Page < G_Last_Page)
            obj.NewPage();
    } else {
        ResizeDisplay_Dis();
    }
}
