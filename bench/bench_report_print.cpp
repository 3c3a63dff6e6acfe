// Printing a 1,000-page short listing to PDF, and drawing its last page on
// the preview's canvas (which lays out every page before it).

#include "widget_bench_main.h"

#include "platform/page_target.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// A listing of exactly `pages` pages of one-line rows.
void fill_listing(Preview &p, int pages)
{
    G_Report_Kind = QStringLiteral("Short_ADR");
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
    for (int r = 0; r < rows; ++r) {
        G_Table(r, 1) = QStringLiteral("Surname %1, First").arg(r);
        G_Table(r, 2) = QStringLiteral("%1 High Street, Town").arg(r % 300);
        G_Table(r, 3) = QStringLiteral("0123 %1").arg(r);
    }
    G_Sel_Last = rows - 1;
    G_Pages = -1;
    p.SelCase(*p.Pic, -1);
}

void BM_Print_Listing_To_Pdf(benchmark::State &state)
{
    Reset_Globals();
    QTemporaryDir dir;
    G_Stand_Ins.printer_names = [] { return QStringList(); };
    G_Stand_Ins.print_pdf_file = QDir(dir.path()).filePath(QStringLiteral("listing.pdf"));
    Preview p;
    fill_listing(p, 1000);
    for (auto _ : state) {
        G_First_Page = 1;
        G_Last_Page = G_Pages;
        Printer_Setup(&p, 1);
        p.S_List(The_Printer());
    }
    state.counters["pages/s"] = benchmark::Counter(double(G_Pages) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["pages"] = The_Printer().Last_Job_Pages();
}
BENCHMARK(BM_Print_Listing_To_Pdf)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Draw_Last_Page(benchmark::State &state)
{
    Reset_Globals();
    G_Stand_Ins.printer_names = [] { return QStringList(); };
    Preview p;
    fill_listing(p, 1000);
    for (auto _ : state) {
        G_Page = G_Pages;
        p.S_List(*p.Pic);
    }
    state.counters["pages/s"] = benchmark::Counter(double(G_Pages) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Draw_Last_Page)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

TAVRO_WIDGET_BENCH_MAIN()
