// The calendar's pages: the appointments and reminders of the day handed
// over (two portrait pages of 24 half-hour bands) and the notes book (the 25
// tab pages joined into one document behind their labels).

#include "platform/ole_color.h"
#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "reports/preview.h"
#include "reports/rich_text_pages.h"
#include "reports/text_layout.h"
#include "store/sheet_tables.h"
#include "store/state/cal_state.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <algorithm>

namespace {

constexpr quint32 k_white = 0xFFFFFF;
constexpr int k_rows_a_page = 24;
const QString k_crlf = QStringLiteral("\r\n");

// The reminder wraps at the band's right end, never past the page's edge.
constexpr double k_reminder_x = 65, k_band_right = 95;

void label_font(Page_Target &X, bool bold)
{
    X.Set_FontName(G_Label_Font);
    X.Set_FontSize(G_Label_Size);
    X.Set_FontBold(bold);
    X.Set_ForeColor(0);
}

void apps_page(Page_Target &X)
{
    X.Set_DrawWidth(1);
    X.Scale_Percent();
    Preview::Header_Print(X, 1, QStringLiteral("My Appointments and Reminders"), G_Report_Sub);
    G_Report_Title = QStringLiteral("My Appointments and Reminders");
    Preview::Footer_Print(X, 1, G_Page);
    label_font(X, true);

    // The column headings stand below the header's rule, the half hours
    // below them, the last band clear of the footer's rule.
    constexpr double k_header_rule = 10.1, k_footer_rule = 96.8;
    const double heading_y = k_header_rule + 0.3;
    double width = 45;
    int one = 1;
    Print_Wrapped(X, -1, 0, 19, width, heading_y, one, 20, QStringLiteral("Appointments"), 3);
    width = 38;
    one = 1;
    Print_Wrapped(X, -1, 0, 65, width, heading_y, one, 20, QStringLiteral("Reminders"), 3);
    const double band = 2 * (X.TextHeight(QStringLiteral("Hy")) + 0.1);
    const double first_y = heading_y + X.TextHeight(QStringLiteral("Hy")) + 0.4;
    const double pitch = (k_footer_rule - 0.3 - band - first_y) / (k_rows_a_page - 1);

    const int first = G_Page == 1 ? 1 : k_rows_a_page + 1;
    for (int r = first; r < first + k_rows_a_page; ++r) {
        const int k = r - first;
        label_font(X, true);
        const double y = first_y + k * pitch;
        X.Fill_Box(5, y, k_band_right, y + band, r % 2 == 1 ? k_white : G_Alt_Back);
        const QStringList cells = G_Cal_Day_Rows.value(r - 1);
        X.Set_FontBold(false);
        const double line = X.TextHeight(QStringLiteral("Hy"));
        // One line stands in the middle of the band and two fill it, so the
        // time and a one-line appointment or reminder share their baseline.
        const auto top_for = [&](int lines) {
            return y + (band - std::clamp(lines, 1, 2) * line) / 2;
        };
        X.Set_FontBold(true);
        X.Set_CurrentY(top_for(1));
        X.Set_CurrentX(5);
        X.Print(cells.value(0), false);

        X.Set_FontName(G_Label_Font);
        X.Set_FontBold(false);
        const auto wrapped = [&](double x, double w, const QString &text) {
            const int lines = Wrapped_Lines(X, 0, x, w, y, 2, 20, text, line);
            int two = 2;
            Print_Wrapped(X, 0, 0, x, w, top_for(lines), two, 20, text, line);
        };
        wrapped(19, 47, cells.value(1));
        wrapped(k_reminder_x, k_band_right - k_reminder_x, cells.value(2));
    }
}

} // namespace

void Preview::Apps_P(Page_Target &X)
{
    G_Pages = 2;
    const bool printer = X.Is_Printer();
    if (printer) {
        G_Orient = 1;
        G_Page = 1;
    } else {
        X.Set_Size_Twips(G_Page_W, G_Page_H);
        X.Cls();
    }
    for (;;) {
        apps_page(X);
        if (!printer)
            break;
        ++G_Page;
        if (G_Page >= G_Pages + 1)
            break;
        X.NewPage();
    }
    if (printer)
        X.EndDoc();
    else
        ResizeDisplay_Dis();
}

void Preview::TextAdd_2(const QString &T, const QString &T1)
{
    RTB->setText(Note_Label_Piece(T));
    const auto at_end = [this] { RB->setSelStart(int(RB->Text().size())); };
    at_end();
    RB->setSelFontName(G_Report_Font);
    RB->setSelFontSize(G_Report_Size);
    RB->setSelBold(G_Report_Bold);
    RB->setSelColor(translateOleColor(G_Report_Col));
    RB->setSelIndent(0);
    RB->setSelText(RTB->Text());

    if (T1.startsWith(QLatin1String("{\\rtf")))
        RTB->setTextRTF(T1);
    else
        RTB->setText(T1 + k_crlf);
    const QString plain = RTB->Text();
    at_end();
    RB->setSelText(plain + k_crlf);
}

void Preview::Notes_P(Page_Target &X)
{
    if (!X.Is_Printer()) {
        X.Set_Size_Twips(G_Page_W, G_Page_H);
        X.Cls();
    }
    X.Set_DrawWidth(1);
    X.Scale_Percent();
    G_Report_Title = QStringLiteral("My Appointment's Notes");
    RB->setTextRTF(QString());
    for (int i = 0; i < k_note_tabs; ++i)
        TextAdd_2(Note_Tab_Label(i), G_Cal_Notes.value(i));
    const auto show = [this] { ResizeDisplay_Dis(); };
    Print_AppNotes(X, *RB, 12.3, 96, false, show);
    Print_AppNotes(X, *RB, 12.3, 96, true, show);
}
