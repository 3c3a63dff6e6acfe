// Moving between records with camera-size pictures, on the stamp form, a
// five-picture form and the coin form, next to the time of one whole decode
// and one decode at the shown size of the same picture, measured in the same
// run. A move to a neighbour is timed after the decodes ahead have finished,
// as they have while the user looks at a record; a jump (first to last) is
// timed with nothing decoded ahead.
//
// Arguments: the picture's width (4000 for 12 megapixels, 1600 for
// 1600 by 1200) and, for the forms, the kind (0 stamp, 1 five pictures,
// 2 coin).

#include "collections/collection_form_base.h"
#include "collections/collection_opener.h"
#include "dressing/messages.h"
#include "platform/picture_cache.h"
#include "platform/picture_loader.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "store/state/reset_globals.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QTemporaryDir>

#include "widget_bench_main.h"

#include <map>
#include <memory>

namespace {

constexpr int k_records = 50;

struct Kind {
    const char *code;
    const char *file;
    bool two_sides;
};
constexpr Kind k_kinds[] = {
    {"S", "Stamps.zel", false}, {"K", "K.zel", false}, {"C", "Coins.zel", true}};

QSize picture_size(int width)
{
    return QSize(width, width * 3 / 4);
}

// A photograph-like picture: smooth shading with fine detail, so the JPEG
// has the size and the decode the work of a real one.
QImage camera_picture(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 255 / size.width() + (x * y) % 23) & 255,
                           (y * 255 / size.height() + (x ^ y) % 17) & 255, ((x + y) / 8) & 255);
    }
    return img;
}

// One folder per picture width: the pictures (one file per record, copies of
// one photograph) and each kind's record file.
struct Folder {
    QTemporaryDir dir;
    QString sample;
};

Folder &folder(int width)
{
    static std::map<int, std::unique_ptr<Folder>> folders;
    auto &f = folders[width];
    if (f)
        return *f;
    f = std::make_unique<Folder>();
    const QString root = f->dir.path() + "/";
    f->sample = root + "sample.jpg";
    if (!camera_picture(picture_size(width)).save(f->sample, "JPG", 90))
        qFatal("cannot write the sample picture");
    for (const Kind &k : k_kinds) {
        const QString pics = root + "pics/" + k.code + "/";
        QDir().mkpath(pics);
        Record_Writer out;
        for (int i = 0; i < k_records; ++i) {
            Item_Rec r;
            r.Live() = -1;
            r.Fields[0] = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
            r.Fields[8] = QStringLiteral("front%1.jpg").arg(i);
            QFile::copy(f->sample, pics + r.Fields[8]);
            if (k.two_sides) {
                r.Fields[20] = QStringLiteral("back%1.jpg").arg(i);
                QFile::copy(f->sample, pics + r.Fields[20]);
            }
            Write_Item(out, r);
        }
        if (!Write_File_Safely(root + k.file, out.bytes()))
            qFatal("cannot write the record file");
    }
    return *f;
}

void settle()
{
    QCoreApplication::processEvents();
    Record_Picture_Cache().wait_for_prefetches();
}

Collection_Form_Base *open_form(const Folder &f, const Kind &k)
{
    Reset_Globals();
    Msg_Script::Reset();
    G_Data_Dir = f.dir.path() + "/";
    G_Pic_Dir = f.dir.path() + "/pics/";
    Collection_Form_Base *form = Show_Collection_Form(QLatin1String(k.code));
    if (!form)
        qFatal("the form did not open");
    settle();
    return form;
}

void close_form(Collection_Form_Base *form)
{
    QPointer<Collection_Form_Base> held(form);
    Msg_Script::Queue({"4", "4", "4"});
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete held.data();
    Msg_Script::Reset();
}

// The shown size of the stamp form's picture: the reference decode.
QSize shown_size(int width)
{
    const QSize natural = picture_size(width);
    return natural.scaled(400, 400, Qt::KeepAspectRatio);
}

void BM_Whole_Decode(benchmark::State &state)
{
    const Folder &f = folder(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(loadPicture(f.sample));
}

void BM_Scaled_Decode(benchmark::State &state)
{
    const Folder &f = folder(int(state.range(0)));
    const QSize at = shown_size(int(state.range(0)));
    for (auto _ : state) {
        QImageReader reader(f.sample);
        reader.setScaledSize(at);
        benchmark::DoNotOptimize(reader.read());
    }
}

// One move and the paint that shows it.
double timed_move(Collection_Form_Base *form, int index)
{
    QElapsedTimer t;
    t.start();
    form->Get_Record(index);
    G_Cur_Rec = index;
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e9;
}

void BM_Move_To_Neighbour(benchmark::State &state)
{
    const Folder &f = folder(int(state.range(0)));
    const Kind &k = k_kinds[state.range(1)];
    Collection_Form_Base *form = open_form(f, k);
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % k_records;
        state.SetIterationTime(timed_move(form, index));
        settle();
    }
    close_form(form);
}

void BM_Jump_First_To_Last(benchmark::State &state)
{
    const Folder &f = folder(int(state.range(0)));
    const Kind &k = k_kinds[state.range(1)];
    Collection_Form_Base *form = open_form(f, k);
    for (auto _ : state) {
        form->Get_Record(0);
        settle();
        // Nothing of the last record held, as after a jump from far away.
        Record_Picture_Cache().clear();
        state.SetIterationTime(timed_move(form, k_records - 1));
        settle();
    }
    close_form(form);
}

void widths(benchmark::internal::Benchmark *b)
{
    b->Arg(4000)->Arg(1600)->Unit(benchmark::kMillisecond);
}

void widths_and_kinds(benchmark::internal::Benchmark *b)
{
    for (int w : {4000, 1600})
        for (int k = 0; k < 3; ++k)
            b->Args({w, k});
    b->Unit(benchmark::kMillisecond)->UseManualTime();
}

} // namespace

BENCHMARK(BM_Whole_Decode)->Apply(widths);
BENCHMARK(BM_Scaled_Decode)->Apply(widths);
BENCHMARK(BM_Move_To_Neighbour)->Apply(widths_and_kinds);
BENCHMARK(BM_Jump_First_To_Last)->Apply(widths_and_kinds);

TAVRO_WIDGET_BENCH_MAIN()
