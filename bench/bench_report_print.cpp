// Printing a short listing: to the PDF fallback (no printer), to a real print
// queue (a private cupsd with a virtual PDF printer, as the tests run it), and,
// as the reference, the same three-column listing drawn straight with Qt's
// own PDF writer (header, frame, 50 rows a page); and drawing its last page on
// the preview's canvas. The queue's
// time runs from the Print button to the job being in the queue.

#include "contacts_listing.h"
#include "widget_bench_main.h"

#include "print_server.h"

#include "platform/page_target.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// The Print button's run of pages 1 to the last, as the user's OK starts it.
void print_all(Preview &p)
{
    G_First_Page = 1;
    G_Last_Page = G_Pages;
    Printer_Setup(&p, 1);
    p.S_List(The_Printer());
}

// Pages a second, and rows a second: the listing's page holds more rows
// than the reference's 50.
void pages_rate(benchmark::State &state, int pages, int rows)
{
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rows/s"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pages"] = pages;
}

void BM_Print_Listing_To_Pdf(benchmark::State &state)
{
    Reset_Globals();
    QTemporaryDir dir;
    G_Stand_Ins.printer_names = [] { return QStringList(); };
    G_Stand_Ins.print_pdf_file = QDir(dir.path()).filePath(QStringLiteral("listing.pdf"));
    Preview p;
    Fill_Listing(p, int(state.range(0)));
    for (auto _ : state)
        print_all(p);
    pages_rate(state, The_Printer().Last_Job_Pages(), G_Sel_Last + 1);
}
BENCHMARK(BM_Print_Listing_To_Pdf)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same listing as a job of the print queue; the queue is left to print
// it before the next run.
void BM_Print_Listing_To_Queue(benchmark::State &state)
{
    static Print_Server server;
    if (!server.ok()) {
        state.SkipWithError(qPrintable(server.reason()));
        return;
    }
    Reset_Globals();
    Preview p;
    Fill_Listing(p, int(state.range(0)));
    for (auto _ : state) {
        print_all(p);
        state.PauseTiming();
        server.Wait_Idle();
        state.ResumeTiming();
    }
    if (The_Printer().Printer_Name() != Print_Server::Queue() || The_Printer().Pages_Sent() == 0)
        state.SkipWithError("the job did not reach the queue");
    pages_rate(state, The_Printer().Last_Job_Pages(), G_Sel_Last + 1);
}
BENCHMARK(BM_Print_Listing_To_Queue)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Qt's own PDF writer drawing the same listing: the heading, a frame and 50
// rows of three columns a page.
void BM_Reference_QPdfWriter(benchmark::State &state)
{
    QTemporaryDir dir;
    const int pages = int(state.range(0));
    for (auto _ : state) {
        QPdfWriter writer(QDir(dir.path()).filePath(QStringLiteral("reference.pdf")));
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&writer);
        QFont body(QStringLiteral("DejaVu Sans"));
        body.setPointSizeF(8);
        QFont head(QStringLiteral("DejaVu Serif"));
        head.setPointSizeF(14);
        head.setBold(true);
        const QRect page = p.viewport();
        const double row_h = page.height() * 0.8 / 50;
        const int col_x[] = {0, int(page.width() * 0.02), int(page.width() * 0.30),
                             int(page.width() * 0.70)};
        int row = 0;
        for (int n = 0; n < pages; ++n) {
            if (n > 0)
                writer.newPage();
            p.setPen(Qt::black);
            p.drawRect(page.adjusted(10, 10, -10, -10));
            p.setFont(head);
            p.drawText(QRectF(0, page.height() * 0.03, page.width(), row_h * 2), Qt::AlignHCenter,
                       QStringLiteral("Contacts"));
            p.setFont(body);
            for (int r = 0; r < 50; ++r, ++row)
                for (int c = 1; c <= 3; ++c)
                    p.drawText(QPointF(col_x[c], page.height() * 0.12 + (r + 1) * row_h),
                               Listing_Cell(row, c));
        }
        p.end();
    }
    pages_rate(state, pages, 50 * pages);
}
BENCHMARK(BM_Reference_QPdfWriter)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_Draw_Last_Page(benchmark::State &state)
{
    Reset_Globals();
    G_Stand_Ins.printer_names = [] { return QStringList(); };
    Preview p;
    Fill_Listing(p, 1000);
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
