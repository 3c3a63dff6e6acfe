// The comprehensive listing over 1,000 generated records of one kind (stamps
// with their side picture, antiques with a strip of five, coins with two,
// music discs with tracks), each with pictures on disk and long rich-text
// memos: every page drawn on the preview's canvas, and every page printed
// into one PDF.

#include "widget_bench_main.h"

#include "platform/page_target.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "store/record_io.h"
#include "store/record_pics.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"
#include "store/track_rec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// The timed loops run G_Page from 1 up to this number, so it is the count of pages asked for as
// well as of records.
constexpr int k_records = 1000;
constexpr int k_pictures = 12; // distinct picture files a kind's records share

// The benchmarks' argument is an index into this list: a kind added here is timed only if both
// DenseRange(0, 3) calls reach it.
const char *const k_kinds[] = {"S", "A", "C", "V"};

// Forty paragraphs come to nearly 4,000 characters. The record number in each one keeps the memos
// of any two records different.
QString memo(int n)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
    for (int p = 0; p < 40; ++p)
        rtf += QStringLiteral("Paragraph %1 of record %2 tells {\\b where} it was found and what "
                              "became of it over the years.\\par ")
                   .arg(p)
                   .arg(n);
    return rtf + QLatin1Char('}');
}

void write_picture(const QString &path, int n)
{
    QImage img(800, 600, QImage::Format_RGB32);
    // The remainder keeps the hue within the 0 to 359 that fromHsv takes: picture 9 gets 333,
    // picture 10 gets 370 - 360 = 10. The twelve hues all differ.
    img.fill(QColor::fromHsv((n * 37) % 360, 160, 210));
    QPainter p(&img);
    p.setPen(Qt::black);
    p.drawEllipse(100, 100, 600, 400);
    p.end();
    img.save(path, "JPG");
}

// Folders, pictures, tracks and the selection of 1,000 records of a kind.
void generate(const QString &root, const QString &kind)
{
    // Both folders are set first, because Pic_Kind_Folder and Tracks_Path are handed no root when
    // asked for their paths below.
    G_Pic_Dir = root + QStringLiteral("/pics/");
    G_Data_Dir = root + QStringLiteral("/data/");
    QDir().mkpath(Pic_Kind_Folder(kind));
    QDir().mkpath(G_Data_Dir);
    for (int i = 0; i < k_pictures; ++i)
        write_picture(Pic_Kind_Folder(kind) + QStringLiteral("p%1.jpg").arg(i), i);

    Record_Writer tracks;
    G_Sel.clear();
    for (int n = 0; n < k_records; ++n) {
        // Every field gets plain text first; the memos, picture names and disc name then overwrite
        // some of them, so this loop has to stay ahead of those.
        Item_Rec r;
        for (int f = 0; f < 51; ++f)
            r.Fields[size_t(f)] = QStringLiteral("Record %1 field %2").arg(n).arg(f);
        for (int f : {5, 13, 18, 19, 42})
            r.Fields[size_t(f)] = memo(n);
        // The remainder names only files written above, p0 to p11. Record 0 gets p8, p8, p3, p4,
        // p5 and p6: fields 8 and 20 lie twelve apart and so share a picture.
        for (int f : {8, 20, 27, 28, 29, 30})
            r.Fields[size_t(f)] = QStringLiteral("p%1.jpg").arg((n + f) % k_pictures);
        r.Live() = -1;
        r.Purchase_Date() = 38000 + n;
        if (kind == QLatin1String("V")) {
            r.Media_Type() = 2;
            // Each of the disc's twelve tracks carries this same text as its Disc_Name, and the
            // number in it keeps the discs apart.
            r.Fields[7] = QStringLiteral("Disc %1").arg(n);
            for (int t = 1; t <= 12; ++t) {
                Track_Rec tr;
                tr.Disc_Name = r.Fields[7];
                tr.Track_No = qint16(t);
                tr.Track_Title = QStringLiteral("Track %1 of disc %2").arg(t).arg(n);
                tr.Artist = QStringLiteral("Artist %1").arg(t);
                tr.Composer = QStringLiteral("Composer %1").arg(t);
                Write_Track(tracks, tr);
            }
        }
        G_Sel << r;
    }
    // The index of the last record, 999, not the count.
    G_Sel_Last = k_records - 1;
    QFile f(Tracks_Path());
    if (f.open(QIODevice::WriteOnly))
        f.write(tracks.bytes());
}

// The members go in reverse order, so the preview is destroyed before the folder holding its
// pictures is removed.
struct Listing_Setup {
    QTemporaryDir dir;
    std::unique_ptr<Preview> preview;

    explicit Listing_Setup(const QString &kind)
    {
        // The reset comes before the assignments so that it cannot undo them, and the preview is
        // made last, when the kind, fonts and records are in place.
        Reset_Globals();
        G_Stand_Ins.printer_names = [] { return QStringList(); };
        G_Stand_Ins.print_pdf_file = dir.filePath(QStringLiteral("listing.pdf"));
        G_Label_Font = QStringLiteral("DejaVu Sans");
        G_Report_Font = QStringLiteral("DejaVu Serif");
        G_Report_Title = QStringLiteral("Benchmark");
        G_Report_Kind = QStringLiteral("LongList");
        G_Kind = kind;
        generate(dir.path(), kind);
        preview = std::make_unique<Preview>();
        preview->SelCase(*preview->Pic, -1);
    }
};

void BM_Listing_Canvas(benchmark::State &state)
{
    const QString kind = QString::fromLatin1(k_kinds[state.range(0)]);
    Listing_Setup setup(kind);
    Preview &p = *setup.preview;
    // L_List is given only the canvas, so the global G_Page is itself the loop counter. The setup
    // stays outside the timing.
    for (auto _ : state)
        for (G_Page = 1; G_Page <= k_records; ++G_Page)
            p.L_List(*p.Pic);
    state.SetLabel(kind.toStdString());
    state.counters["pages/s"] = benchmark::Counter(double(k_records) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Listing_Canvas)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Listing_Pdf(benchmark::State &state)
{
    const QString kind = QString::fromLatin1(k_kinds[state.range(0)]);
    Listing_Setup setup(kind);
    Preview &p = *setup.preview;
    for (auto _ : state) {
        // Setting up the printer and ending the job are timed with the pages. EndDoc comes once,
        // after the last page, which keeps all pages in one PDF.
        Printer_Setup(&p, 2);
        G_First_Page = 1;
        G_Last_Page = k_records;
        for (G_Page = 1; G_Page <= k_records; ++G_Page)
            p.L_List(The_Printer());
        The_Printer().EndDoc();
    }
    state.SetLabel(kind.toStdString());
    state.counters["pages/s"] = benchmark::Counter(double(k_records) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    // Taken from the printer, not from k_records, so it reports what the last job printed.
    state.counters["pages"] = The_Printer().Last_Job_Pages();
    state.counters["MB"] = double(QFileInfo(G_Stand_Ins.print_pdf_file).size()) / 1e6;
}
BENCHMARK(BM_Listing_Pdf)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

TAVRO_WIDGET_BENCH_MAIN()
