#include "reports/rich_text_pages.h"

#include "dressing/frame_geometry.h"
#include "dressing/page_frame.h"
#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "platform/values.h"
#include "reports/preview.h"
#include "store/state/details_state.h"
#include "store/state/dressing_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"

#include <QPainter>
#include <QTextDocument>
#include <memory>

namespace {

// One page pass: the choices of a routine.
struct Pass {
    bool size_canvas = false;
    QRectF page;
    bool paint = true;
    // Before each page: true when the page is only laid out, not drawn (a
    // page before the one the canvas shows, or one only counted); it keeps
    // the counters as drawing would.
    std::function<bool()> skip;
    std::function<void()> before;         // before each page
    std::function<bool(bool more)> after; // after each page; true ends the pass
    std::function<void()> end;            // once the whole text is placed
};

QRectF rect_of(double left, double top, double right, double bottom)
{
    const double l = Round_Even_Int(left), t = Round_Even_Int(top);
    return QRectF(l, t, Round_Even_Int(right) - l, Round_Even_Int(bottom) - t);
}

// Text keeps this far (twips) inside the innermost rule of its page's frame.
constexpr double k_frame_gap = 60;

// The page's text area within the frame's inner rule, whatever part of the
// sheet the printer can print on: a small printable area brings the frame
// in farther than the share of the page the text is given.
QRectF rect_inside(double left, double top, double right, double bottom, const QRectF &frame)
{
    return rect_of(std::max(left, frame.left() + k_frame_gap),
                   std::max(top, frame.top() + k_frame_gap),
                   std::min(right, frame.right() - k_frame_gap),
                   std::min(bottom, frame.bottom() - k_frame_gap));
}

// Lays out (and paints) one page from cp; the position after it. A page that
// places nothing, or a cancelled print run, ends the pass.
int format_page(Page_Target &target, RichTextBox &box, const QRectF &page, int cp, bool paint,
                int n)
{
    int next = cp;
    if (!paint) {
        next = box.formatRange(nullptr, page, cp, false);
    } else {
        target.Paint_Twips([&](QPainter &p) { next = box.formatRange(&p, page, cp, true); });
        if (next > cp && target.Recording())
            target.Record_Text(box.Text().mid(cp, next - cp), page);
    }
    return next > cp ? next : n;
}

void run(Page_Target &target, RichTextBox &box, const Pass &pass)
{
    target.Scale_Twips();
    if (pass.size_canvas && !target.Is_Printer())
        target.Set_Size_Twips(G_Page_W, G_Page_H);
    const int n = int(box.Text().size());
    target.Set_DrawWidth(1);
    target.Set_FontTransparent(true);
    int p = 0;
    bool ended = false;
    while (p < n) {
        if (pass.skip && pass.skip()) {
            p = format_page(target, box, pass.page, p, false, n);
            continue;
        }
        if (pass.before)
            pass.before();
        target.Scale_Twips();
        p = format_page(target, box, pass.page, p, pass.paint, n);
        if (pass.after && pass.after(p < n)) {
            ended = true;
            break;
        }
    }
    if (!ended && pass.end)
        pass.end();
    box.releaseFormatCache();
}

void frame_page(Page_Target &target)
{
    const bool printer = target.Is_Printer();
    const double w = target.ScaleWidth(), h = target.ScaleHeight();
    target.Paint_Twips([printer, w, h](QPainter &p) { Paint_Lines(p, printer, w, h); });
}

void double_frame(Page_Target &target)
{
    const double w = target.ScaleWidth(), h = target.ScaleHeight();
    target.Box(1000, 1000, w - 1000, h - 1000, 0);
    target.Box(1030, 1030, w - 1030, h - 1030, 0);
}

void show_page(const std::function<void()> &show)
{
    if (show)
        show();
}

} // namespace

QRectF Rich_Page_Rect(Rich_Pass pass, bool printer, int right_margin, double top, double bottom)
{
    const double w = G_Page_W, h = G_Page_H;
    switch (pass) {
    case Rich_Pass::Print_RTF:
    case Rich_Pass::Count_Ind_Pages: {
        // The preview's frame, the smaller (the printer's reaches 120 twips
        // farther right and down), so the pages break alike on both.
        const Page_Frame_Plan plan =
            Plan_Page_Frame(false, 0, 0, G_Page_W, G_Page_H, G_Scale_X, G_Scale_Y);
        return rect_inside(0.07 * w, 0.05 * h, 0.88 * w, 0.95 * h, plan.boxes[4]);
    }
    case Rich_Pass::Print_AppNotes:
        return rect_of(0.1 * w, top * (h / 100), 0.9 * w, bottom * (h / 100));
    case Rich_Pass::Count_RTF_Pages:
        return rect_of(0.1 * w, 0.1 * h, 0.9 * w, 0.9 * h);
    case Rich_Pass::Print_RTF_Framed: {
        // Inside the inner of the two framing boxes (double_frame).
        const double right = right_margin + 0.1 * w;
        return rect_inside(0.1 * w, 0.1 * h, printer ? right * 1.012 : right, 0.9 * h,
                           QRectF(QPointF(1030, 1030), QPointF(w - 1030, h - 1030)));
    }
    }
    return {};
}

void Print_RTF(Page_Target &target, RichTextBox &box, const std::function<void()> &show)
{
    const bool printer = target.Is_Printer();
    Pass pass;
    pass.size_canvas = true;
    pass.page = Rich_Page_Rect(Rich_Pass::Print_RTF, printer);
    pass.skip = [&] {
        if (printer || G_Page_No + 1 >= G_Page)
            return false;
        ++G_Page_No;
        return true;
    };
    pass.before = [&] {
        if (printer) {
            if (G_Page_No >= 0)
                target.NewPage();
        } else {
            target.Cls();
        }
        ++G_Page_No;
        frame_page(target);
    };
    pass.after = [&](bool) {
        if (!printer && G_Page_No == G_Page) {
            show_page(show);
            return true;
        }
        return false;
    };
    pass.end = [&] {
        if (printer && G_Report_Kind != QLatin1String("CAT"))
            target.EndDoc();
    };
    run(target, box, pass);
}

void Print_AppNotes(Page_Target &target, RichTextBox &box, double top, double bottom, bool draw,
                    const std::function<void()> &show)
{
    const bool printer = target.Is_Printer();
    Pass pass;
    pass.page = Rich_Page_Rect(Rich_Pass::Print_AppNotes, printer, 0, top, bottom);
    if (!printer)
        target.Cls(); // an empty text leaves a blank page
    G_Page_No = 0;
    pass.skip = [&] {
        if (draw && (printer || G_Page_No + 1 >= G_Page))
            return false;
        ++G_Page_No;
        if (!draw)
            G_Pages = G_Page_No;
        return true;
    };
    pass.before = [&] {
        ++G_Page_No;
        if (!printer)
            target.Cls();
        Preview::Header_Print2(target, 1, QStringLiteral("My Appointment's Notes"), QString());
        Preview::Footer_Print2(target, 1, G_Page_No);
    };
    pass.after = [&](bool more) {
        if (!draw)
            return false;
        if (!printer && G_Page_No == G_Page) {
            show_page(show);
            return true;
        }
        // No blank sheet after the last page.
        if (printer && more)
            target.NewPage();
        return false;
    };
    pass.end = [&] {
        if (!printer)
            return;
        if (draw) {
            target.EndDoc();
        } else {
            target.KillDoc();
            target.Set_Orientation(G_Orient);
        }
    };
    run(target, box, pass);
}

void Count_Ind_Pages(Page_Target &target, RichTextBox &box)
{
    const bool printer = target.Is_Printer();
    Pass pass;
    pass.size_canvas = true;
    pass.page = Rich_Page_Rect(Rich_Pass::Count_Ind_Pages, printer);
    // Contacts, coins, bank notes and photos count their sheet as one page.
    static const QStringList one_page_sheets = {QStringLiteral("ADR"), QStringLiteral("C"),
                                                QStringLiteral("N"), QStringLiteral("P")};
    G_Pages = one_page_sheets.contains(G_Kind) ? 1 : G_Page_No;
    pass.before = [&] {
        ++G_Pages;
        if (!printer)
            target.Cls();
    };
    pass.end = [&] {
        G_Count_Pages = 0;
        if (printer)
            target.KillDoc();
        if (!G_Handovers.individual_sheet)
            return;
        Page_Target *quote =
            G_Edit_Quote && G_Handovers.quote_canvas ? G_Handovers.quote_canvas() : nullptr;
        G_Handovers.individual_sheet(quote ? *quote : target);
    };
    run(target, box, pass);
}

void Count_RTF_Pages(Page_Target &target, RichTextBox &box)
{
    Pass pass;
    pass.page = Rich_Page_Rect(Rich_Pass::Count_RTF_Pages, target.Is_Printer());
    pass.paint = false;
    G_Page_No = 0;
    pass.after = [](bool) {
        ++G_Page_No;
        return false;
    };
    pass.end = [] { G_Pages = G_Page_No; };
    run(target, box, pass);
}

void Count_Framed_Pages(Page_Target &target, RichTextBox &box)
{
    Pass pass;
    pass.page = Rich_Page_Rect(Rich_Pass::Print_RTF_Framed, false, box.RightMargin());
    pass.paint = false;
    G_Page_No = 0;
    pass.after = [](bool) {
        ++G_Page_No;
        return false;
    };
    pass.end = [] { G_Pages = G_Page_No; };
    run(target, box, pass);
}

void Print_RTF_Framed(Page_Target &target, RichTextBox &box, const std::function<void()> &show,
                      bool as_shown)
{
    const bool printer = target.Is_Printer();
    Pass pass;
    pass.page =
        Rich_Page_Rect(Rich_Pass::Print_RTF_Framed, printer && !as_shown, box.RightMargin());
    G_Page_No = 0;
    pass.skip = [&] {
        if (printer || G_Page_No + 1 >= G_Page)
            return false;
        // Page 1 is drawn over what the canvas holds, a later one on a
        // cleared canvas.
        if (G_Page_No == 0)
            target.Cls();
        ++G_Page_No;
        return true;
    };
    pass.before = [&] { double_frame(target); };
    pass.after = [&](bool more) {
        ++G_Page_No;
        if (!printer) {
            if (G_Page_No == G_Page) {
                show_page(show);
                return true;
            }
            target.Cls();
        } else if (more) {
            target.NewPage(); // no blank sheet after the last page
        }
        return false;
    };
    pass.end = [&] {
        if (printer)
            target.EndDoc();
    };
    run(target, box, pass);
}

void Print_RTF_Framed_Pages(Page_Target &canvas, RichTextBox &box,
                            const std::function<bool(int page)> &each)
{
    Pass pass;
    pass.page = Rich_Page_Rect(Rich_Pass::Print_RTF_Framed, false, box.RightMargin());
    G_Page_No = 0;
    pass.before = [&] { double_frame(canvas); };
    pass.after = [&](bool) {
        ++G_Page_No;
        if (!each(G_Page_No))
            return true;
        canvas.Cls();
        return false;
    };
    run(canvas, box, pass);
}
