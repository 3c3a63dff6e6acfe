// Paging through a 1,000-page short listing on the preview: every page from
// the last back to the first (Last, then Previous), each as the user sees
// it, beside showing page 1 (First) and the last page from page 1. A page
// turn should cost what page 1 costs wherever it lands.

#include "contacts_listing.h"
#include "widget_bench_main.h"

#include "reports/preview.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"

namespace {

constexpr int k_pages = 1000;

struct Listing {
    Listing()
    {
        Reset_Globals();
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        Fill_Listing(preview, k_pages);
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
