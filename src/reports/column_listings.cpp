// The column listings: the short listing (cells wrapped to three lines, rows
// of different heights) and the one-line listing (every page the same rows).

#include "controls/zel_label.h"
#include "platform/page_target.h"
#include "platform/values.h"
#include "reports/preview.h"
#include "reports/text_layout.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <cmath>

namespace {

constexpr quint32 k_red = 255;
constexpr quint32 k_white = 0xFFFFFF;
constexpr int k_cell_lines = 3;

bool table_empty()
{
    return G_Sel_Last < 0 && G_Table(0, 2).trimmed().isEmpty();
}

void list_font(Page_Target &X, bool bold)
{
    X.Set_FontName(G_Label_Font);
    X.Set_FontTransparent(true);
    X.Set_FontSize(8);
    X.Set_FontBold(bold);
}

void fill_columns(std::array<double, 11> &cols)
{
    for (int k = 1; k <= 10; ++k)
        cols[size_t(k)] = G_Col_X[size_t(k)] == 0 ? 96 : G_Col_X[size_t(k)];
}

// The page end of a print run: the pages before the range are dropped, the
// range's pages get their footer. False when the run is over (or was
// cancelled).
bool printer_page_turn(Page_Target &X)
{
    if (X.Cancelled())
        return false;
    if (G_Page_No <= G_First_Page) {
        X.KillDoc();
    } else if (G_Page_No > G_Last_Page) {
        Preview::Footer_Print(X, 1, G_Page_No - 1);
        X.EndDoc();
        return false;
    } else {
        Preview::Footer_Print(X, 1, G_Page_No - 1);
        X.NewPage();
    }
    return true;
}

void headings(Page_Target &X, const std::array<double, 11> &cols, double y, double row_h)
{
    for (int k = 1; k <= 10; ++k) {
        if (cols[size_t(k)] <= 0)
            continue;
        double width = 100;
        int lines = 1;
        Print_Wrapped(X, -1, 0, cols[size_t(k)], width, y, lines, 1, G_Col_Head[size_t(k)], row_h);
    }
}

} // namespace

QString Preview::list_cell(Page_Target &X, int row, int col) const
{
    X.Set_FontSize(8);
    X.Set_FontBold(false);
    X.Set_ForeColor(0);
    QString text = G_Table(row, col);
    if (G_Kind != QLatin1String("V"))
        return text;
    // Red on the preview as on paper, in the listing's own font: a larger
    // font on the preview alone would wrap its cells, and so break its
    // pages, otherwise than the paper does.
    if (col == 3 && G_Report_Kind != QLatin1String("Music"))
        X.Set_ForeColor(k_red);
    if (col == 5 && G_Extra_Col && G_Report_Layout != QLatin1String("Video_ListDD"))
        text = G_Table(row, 6);
    return text;
}

int Preview::list_row_need(Page_Target &X, int row, double line_height)
{
    int need = 0;
    for (int i = 1; i <= 9; ++i) {
        if (G_Col_X[size_t(i)] <= 0)
            continue;
        const QString text = list_cell(X, row, i);
        const double width = List_Col_X[size_t(i) + 1] - List_Col_X[size_t(i)] - 1.5;
        const int n = Wrapped_Lines(X, 0, List_Col_X[size_t(i)] - 0.5, width, 12.6, k_cell_lines,
                                    k_cell_lines, text, line_height);
        need = std::max(need, std::min(n, k_cell_lines));
    }
    return need;
}

void Preview::S_List(Page_Target &X)
{
    fill_columns(List_Col_X);
    list_font(X, false);
    X.Set_DrawWidth(1);
    X.Scale_Percent();
    if (!X.Is_Printer()) {
        X.Set_Size_Twips(G_Page_W, G_Page_H);
        X.Scale_Percent();
        List_Row_H = X.TextHeight(QStringLiteral("Hy")) + 0.2;
        List_Rows = Round_Even_Int((96 - 12.6) / List_Row_H);
        if (G_Pages <= 1)
            G_Pages = GetTotalPages(X, List_Rows, List_Row_H);
        // A page beyond the count would never end the canvas loop.
        G_Page = std::clamp(G_Page, 1, std::max(1, G_Pages));
    }
    G_Page_No = 1;
    List_Row = 0;
    // The page asked for (the first of a print range) starts at its own row;
    // without breaks for these measures the pages before it are laid out.
    const int first_page = X.Is_Printer() ? G_First_Page : G_Page;
    if (const int row = list_page_row(X, first_page); row >= 0) {
        G_Page_No = first_page;
        List_Row = row;
    }

    for (;;) {
        int used = 0;
        X.Set_FontBold(false);
        X.Set_FontTransparent(true);
        if (X.Is_Printer()) {
            if (!printer_page_turn(X))
                return;
        } else {
            X.Cls();
        }
        if (table_empty()) {
            if (X.Is_Printer())
                X.KillDoc(); // nothing to print: no blank page either
            return;
        }
        Header_Print(X, 1, G_Report_Title, G_Report_Sub);
        X.Set_CurrentY(10.5);
        X.Set_ForeColor(0);
        list_font(X, true);
        headings(X, List_Col_X, 10.5, List_Row_H);
        if (G_Orient == 1)
            X.Fill_Box(1, 12, 98, 12.1, k_red);
        else
            X.Fill_Box(1, 14, 98, 14.2, k_red);
        int rows_left = List_Rows;
        for (int k = 1; k <= List_Rows; ++k)
            X.Fill_Box(1, 12.6 + k * List_Row_H, 98, 12.6 + (k + 1) * List_Row_H,
                       k % 2 ? G_Alt_Back : k_white);
        X.Set_FontBold(false);

        while (List_Row <= G_Sel_Last) {
            // A row that would not fit starts the next page, so no cell is
            // cut at a page end; one taller than a page is cut as it comes.
            // No row needs more than a cell's lines: with that much room
            // left the row fits without being measured.
            if (used > 0 && rows_left < k_cell_lines &&
                list_row_need(X, List_Row, List_Row_H) > rows_left)
                break;
            int row_lines = 0;
            bool page_full = false;
            for (int i = 1; i <= 9; ++i) {
                if (G_Col_X[size_t(i)] <= 0)
                    continue;
                const QString text = list_cell(X, List_Row, i);
                double width = List_Col_X[size_t(i) + 1] - List_Col_X[size_t(i)] - 1.5;
                int max_lines = k_cell_lines;
                const int n =
                    Print_Wrapped(X, 0, 0, List_Col_X[size_t(i)] - 0.5, width,
                                  12.6 + used * List_Row_H, max_lines, rows_left, text, List_Row_H);
                if (n == -1) {
                    page_full = true;
                    break;
                }
                row_lines = std::max(row_lines, n);
            }
            if (page_full)
                break;
            used += row_lines;
            rows_left -= row_lines;
            ++List_Row;
            if (rows_left < 1)
                break;
        }
        ++G_Page_No;
        if (X.Is_Printer())
            continue;
        if (G_Page_No == G_Page + 1) {
            Footer_Print(X, 1, G_Page_No - 1);
            ResizeDisplay_Dis();
            return;
        }
    }
}

int Preview::list_page_row(const Page_Target &X, int page) const
{
    const List_Breaks &b = List_Page_Breaks;
    const bool holds = b.sel_last == G_Sel_Last && b.rows == List_Rows && b.row_h == List_Row_H &&
                       b.dpi == X.Layout_Resolution() && b.page_w == G_Page_W &&
                       b.page_h == G_Page_H;
    if (!holds || page < 1 || page > int(b.first_rows.size()))
        return -1;
    return b.first_rows[size_t(page - 1)];
}

int Preview::GetTotalPages(Page_Target &X, int TT, double T)
{
    int pages = 0;
    int rows_left = TT;
    int used = 0;
    List_Breaks breaks{{0}, G_Sel_Last, TT, X.Layout_Resolution(), G_Page_W, G_Page_H, T};
    for (int row = 0; row <= G_Sel_Last; ++row) {
        // The same page breaks as the drawing: a row that does not fit goes
        // to the next page (only a room below a cell's lines can be short).
        if (used > 0 && rows_left < k_cell_lines && list_row_need(X, row, T) > rows_left) {
            ++pages;
            rows_left = TT;
            used = 0;
            breaks.first_rows.push_back(row);
        }
        int row_lines = 0;
        for (int i = 1; i <= 9; ++i) {
            if (G_Col_X[size_t(i)] <= 0)
                continue;
            const QString text = list_cell(X, row, i);
            const double width = List_Col_X[size_t(i) + 1] - List_Col_X[size_t(i)] - 1.5;
            row_lines = std::max(row_lines,
                                 Wrapped_Lines(X, 0, List_Col_X[size_t(i)] - 0.5, width,
                                               12.6 + used * T, k_cell_lines, rows_left, text, T));
        }
        used += row_lines;
        rows_left -= row_lines;
        if (rows_left < 1 && row < G_Sel_Last) {
            ++pages;
            rows_left = TT;
            used = 0;
            breaks.first_rows.push_back(row + 1);
        }
    }
    List_Page_Breaks = std::move(breaks);
    List_Row = 0;
    X.Cls();
    X.Set_FontSize(8);
    X.Set_FontBold(false);
    return pages + 1;
}

void Preview::A_List(Page_Target &X)
{
    if (X.Is_Printer() && G_Last_Page == 0)
        return;
    fill_columns(List_Col_X);
    list_font(X, false);
    X.Set_DrawWidth(1);
    if (X.Is_Printer())
        X.Set_Orientation(G_Orient);
    else
        X.Set_Size_Twips(G_Page_W, G_Page_H);
    X.Scale_Percent();
    List_Row_H = X.TextHeight(QStringLiteral("Hy")) + 0.2;
    List_Rows = int((95 - 15.1) / List_Row_H) + 1;
    G_Pages = std::max(1, G_Sel_Last / List_Rows + 1);
    if (!X.Is_Printer())
        G_Page = std::clamp(G_Page, 1, G_Pages);
    G_Page_No = X.Is_Printer() ? G_First_Page : G_Page;

    for (;;) {
        X.Set_FontBold(false);
        X.Set_FontTransparent(true);
        if (X.Is_Printer()) {
            X.Set_Orientation(G_Orient);
            if (!printer_page_turn(X))
                return;
        } else {
            X.Cls();
        }
        ZelLabel1->Set_Caption(G_Report_Title + QStringLiteral(" - Page ") +
                               QString::number(G_Page) + QStringLiteral(" of ") +
                               QString::number(G_Pages));
        if (table_empty()) {
            ResizeDisplay_Dis();
            return;
        }
        Header_Print(X, G_Orient, G_Report_Title, G_Report_Sub);
        X.Set_CurrentY(15.1);
        X.Set_ForeColor(0);
        list_font(X, true);
        headings(X, List_Col_X, 12.5, List_Row_H);
        if (G_Orient == 1)
            X.Fill_Box(1, 12, 98, 12.1, k_red);
        else
            X.Fill_Box(1, 14.7, 98, 14.9, k_red);
        for (int k = 0; k < List_Rows; ++k)
            X.Fill_Box(1, 15.1 + k * List_Row_H, 98, 15.1 + (k + 1) * List_Row_H,
                       k % 2 ? k_white : G_Alt_Back);
        X.Set_FontBold(false);
        X.Set_ForeColor(0);
        const int first = (G_Page_No - 1) * List_Rows;
        for (int k = 0; k < List_Rows && first + k <= G_Sel_Last; ++k) {
            List_Row = first + k;
            for (int i = 1; i <= 9; ++i) {
                if (G_Col_X[size_t(i)] <= 0)
                    continue;
                double width = List_Col_X[size_t(i) + 1] - List_Col_X[size_t(i)] - 1.5;
                int max_lines = 1;
                Print_Wrapped(X, 0, 0, List_Col_X[size_t(i)], width, 15.1 + k * List_Row_H,
                              max_lines, List_Rows, G_Table(List_Row, i), List_Row_H);
            }
        }
        ++G_Page_No;
        if (X.Is_Printer()) {
            // The range never runs past the last page.
            if (G_Page_No > G_Pages && G_Last_Page > G_Pages)
                G_Last_Page = G_Pages;
            continue;
        }
        if (G_Page_No == G_Page + 1) {
            Footer_Print(X, 1, G_Page_No - 1);
            ResizeDisplay_Dis();
            return;
        }
    }
}
