// Paging through a 1,000-page short listing on the preview: every page from
// the last back to the first (Last, then Previous), each as the user sees
// it, beside showing page 1 (First) and the last page from page 1. A page
// turn should cost what page 1 costs wherever it lands.

#include "widget_bench_main.h"

#include "reports/preview.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"

namespace {

constexpr int k_pages = 1000;

QString cell(int row, int col)
{
    switch (col) {
    case 1:
        return QStringLiteral("Surname %1, First").arg(row);
    case 2:
        return QStringLiteral("%1 High Street, Town").arg(row % 300);
    default:
        return QStringLiteral("0123 %1").arg(row);
    }
}

// A contacts listing of exactly `pages` pages of one-line rows, on show.
void fill_listing(Preview &p, int pages)
{
    G_Report_Kind = QStringLiteral("Short_ADR");
    G_Report_Title = QStringLiteral("Contacts");
    G_Table.Redim(0, 10);
    G_Sel_Last = 0;
    G_Col_X = {};
    G_Col_X[1] = 2;
    G_Col_X[2] = 30;
    G_Col_X[3] = 70;
    G_Col_Head = {};
    G_Col_Head[1] = QStringLiteral("Name");
    G_Col_Head[2] = QStringLiteral("Address");
    G_Col_Head[3] = QStringLiteral("Phone");
    p.SelCase(*p.Pic, -1);
    const int rows = p.List_Rows * pages;
    G_Table.Redim(rows - 1, 10);
    for (int r = 0; r < rows; ++r)
        for (int c = 1; c <= 3; ++c)
            G_Table(r, c) = cell(r, c);
    G_Sel_Last = rows - 1;
    G_Pages = -1;
    p.SelCase(*p.Pic, -1);
}

struct Listing {
    Listing()
    {
        Reset_Globals();
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        fill_listing(preview, k_pages);
    }
    Preview preview;
};

Listing &listing()
{
    static Listing l;
    return l;
}

void pages_counter(benchmark::State &state, int pages)
{
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Show_First_Page(benchmark::State &state)
{
    Preview &p = listing().preview;
    for (auto _ : state)
        p.Page_Image_MouseUp(Preview::Page_Command::First);
    if (G_Page != 1 || G_Pages != k_pages)
        state.SkipWithError("the listing is not as made");
    pages_counter(state, 1);
}
BENCHMARK(BM_Show_First_Page)->Unit(benchmark::kMillisecond);

// Last from page 1 (a page the listing's end).
void BM_Show_Last_Page(benchmark::State &state)
{
    Preview &p = listing().preview;
    for (auto _ : state) {
        state.PauseTiming();
        p.Page_Image_MouseUp(Preview::Page_Command::First);
        state.ResumeTiming();
        p.Page_Image_MouseUp(Preview::Page_Command::Last);
    }
    if (G_Page != k_pages || G_Pages != k_pages)
        state.SkipWithError("the listing is not as made");
    pages_counter(state, 1);
}
BENCHMARK(BM_Show_Last_Page)->Unit(benchmark::kMillisecond);

// Last, then Previous down to page 1: every page shown once.
void BM_Page_Back_From_Last(benchmark::State &state)
{
    Preview &p = listing().preview;
    for (auto _ : state) {
        p.Page_Image_MouseUp(Preview::Page_Command::Last);
        while (G_Page > 1)
            p.Page_Image_MouseUp(Preview::Page_Command::Previous);
    }
    if (G_Page != 1 || G_Pages != k_pages)
        state.SkipWithError("the listing is not as made");
    pages_counter(state, k_pages);
}
BENCHMARK(BM_Page_Back_From_Last)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

TAVRO_WIDGET_BENCH_MAIN()
