// The picture gallery of 15 and of 60 camera photographs (12 megapixels,
// 4000 by 3000) printed into the PDF of no printer at 300 dots per inch,
// beside its reference in the same run: a plain Qt program that decodes the
// photographs on every core (QtConcurrent::mapped) at the very size the
// program decodes them (the framed picture's pixels, which QImageReader's
// setScaledSize reaches through libjpeg's own scaling) and draws each, in
// order, into a 300-dpi PDF of the same page. Both are timed in wall time and
// in the process's CPU time over all its threads. Each print starts with no
// picture decoded, as the user's first print of the gallery does. The
// photographs are made at the start of the run (smooth shading under fine
// noise, so the JPEG has the size and the decode the work of a real one).

#include "widget_bench_main.h"

#include "platform/page_target.h"
#include "platform/picture_cache.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "store/record_pics.h"
#include "store/sheet_tables.h"
#include "store/state/report_state.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

namespace {

constexpr int k_most_photos = 60;
const QSize k_photo_size(4000, 3000);

QImage camera_photo(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < size.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525 + 1013904223;
            const int n = int(seed >> 28) - 8;
            line[x] =
                qRgb(qBound(0, 40 + x * 170 / size.width() + n, 255),
                     qBound(0, 60 + y * 150 / size.height() + n, 255),
                     qBound(0, 200 - (x + y) * 120 / (size.width() + size.height()) + n, 255));
        }
    }
    return img;
}

// The photographs (copies of one, each under its own name) and the stamps
// that show them.
struct Photos {
    QTemporaryDir dir;
    QStringList files;

    Photos()
    {
        G_Pic_Dir = dir.path() + QStringLiteral("/pics/");
        const QString folder = Pic_Kind_Folder(QStringLiteral("S"));
        QDir().mkpath(folder);
        const QString first = folder + QStringLiteral("photo00.jpg");
        if (!camera_photo(k_photo_size).save(first, "JPG", 90))
            qFatal("cannot write the photograph");
        files << first;
        for (int i = 1; i < k_most_photos; ++i) {
            const QString name = folder + QStringLiteral("photo%1.jpg").arg(i, 2, 10, QChar('0'));
            QFile::copy(first, name);
            files << name;
        }
    }
};

Photos &photos()
{
    static Photos made;
    return made;
}

void open_stamps(int count)
{
    Reset_Globals();
    G_Pic_Dir = photos().dir.path() + QStringLiteral("/pics/");
    G_Stand_Ins.printer_names = [] { return QStringList(); };
    G_Stand_Ins.print_pdf_file = photos().dir.filePath(QStringLiteral("gallery.pdf"));
    G_Label_Font = QStringLiteral("DejaVu Sans");
    G_Data_Font = QStringLiteral("DejaVu Sans");
    G_Report_Font = QStringLiteral("DejaVu Serif");
    G_Report_Kind = QStringLiteral("Gallery");
    G_Kind = QStringLiteral("S");
    G_Records.clear();
    for (int n = 0; n < count; ++n) {
        Item_Rec r;
        r.Live() = -1;
        r.Main_Pic() = QFileInfo(photos().files[n]).fileName();
        r.Fields[3] = QStringLiteral("SG");
        r.Fields[4] = QString::number(n + 1);
        G_Records << r;
    }
    G_Rec_Last = count - 1;
}

void BM_Gallery_Print(benchmark::State &state)
{
    const int count = int(state.range(0));
    photos();
    open_stamps(count);
    Preview p;
    for (auto _ : state) {
        Record_Picture_Cache().clear();
        Printer_Setup(&p, 2);
        G_With_Back = false;
        G_First_Page = 1;
        G_Last_Page = Gallery_Pages(count);
        p.Gallery(The_Printer());
    }
    state.counters["pages"] = The_Printer().Last_Job_Pages();
    state.counters["MB"] = double(QFileInfo(G_Stand_Ins.print_pdf_file).size()) / 1e6;
    state.counters["decoded_w"] = p.Picture1.width();
    state.counters["decoded_h"] = p.Picture1.height();
}

// The size the program decodes each photograph at, read from one print.
QSize program_decode_size(int count)
{
    open_stamps(count);
    Preview p;
    Record_Picture_Cache().clear();
    Printer_Setup(&p, 2);
    G_With_Back = false;
    G_First_Page = 1;
    G_Last_Page = 1;
    p.Gallery(The_Printer());
    return p.Picture1.size();
}

// The same cells on the same page, the photographs decoded on every core at
// the program's decode size and drawn in order as each is ready.
void BM_Reference_Parallel_Scaled_Decode_Print(benchmark::State &state)
{
    const int count = int(state.range(0));
    photos();
    const QSize at = program_decode_size(count);
    Preview p;
    Printer_Setup(&p, 2);
    const Page_Target &printer = The_Printer();
    const double page_w = printer.Page_Width_Twips(), page_h = printer.Page_Height_Twips();
    const int dpi = printer.Resolution();
    const QString pdf = photos().dir.filePath(QStringLiteral("reference.pdf"));
    const QStringList files = photos().files.mid(0, count);
    for (auto _ : state) {
        QFuture<QImage> decoded = QtConcurrent::mapped(files, [at](const QString &file) {
            QImageReader reader(file);
            reader.setScaledSize(at);
            return reader.read();
        });
        QPdfWriter writer(pdf);
        writer.setResolution(dpi);
        writer.setPageSize(QPageSize(QSizeF(page_w / 20, page_h / 20), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double px = page_w * dpi / 1440 / 100, py = page_h * dpi / 1440 / 100;
        for (int n = 0; n < count; ++n) {
            if (n > 0 && n % k_gallery_cells == 0)
                writer.newPage();
            const int cell = n % k_gallery_cells + 1;
            const QPointF centre((Gallery_Cell_X(cell) + 9.5) * px,
                                 (Gallery_Cell_Y(cell) + 13) * py);
            const QImage photo = decoded.resultAt(n);
            painter.drawImage(QRectF(centre - QPointF(at.width(), at.height()) / 2, at), photo);
        }
    }
    state.counters["pages"] = Gallery_Pages(count);
    state.counters["MB"] = double(QFileInfo(pdf).size()) / 1e6;
    state.counters["decoded_w"] = at.width();
    state.counters["decoded_h"] = at.height();
}

} // namespace

BENCHMARK(BM_Gallery_Print)
    ->Arg(15)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_Reference_Parallel_Scaled_Decode_Print)
    ->Arg(15)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

TAVRO_WIDGET_BENCH_MAIN()
