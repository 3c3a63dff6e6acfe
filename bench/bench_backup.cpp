// Back Up and Recover of the default folders (the data and address book
// settings naming one folder) holding 20,000 stamps and 2,000 pictures,
// beside a plain copy of the same files that syncs each one, the least a
// copy that must survive a power cut does.
//
// Arguments: --picture-kb N, the size of each picture (default 50, a
// 100 MB tree; 500 gives the 1 GB of a camera-size collection).

#include "dressing/messages.h"
#include "shell/backup.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr int k_stamps = 20000;
constexpr int k_pictures = 2000;
int g_picture_kb = 50;

struct Quiet_Display : Backup_Display {
    void Set_Text(const QString &) override {}
    void Set_Done(double) override {}
    void Show_Track(bool) override {}
    void Close() override {}
};

Item_Rec stamp(int i)
{
    Item_Rec r;
    r.Live() = -1;
    r.Reference() = QStringLiteral("REF-%1").arg(i, 6, 10, QLatin1Char('0'));
    for (int f = 1; f < 20; ++f)
        r.Fields[f] = QStringLiteral("Field %1 of stamp %2 with a few words").arg(f).arg(i);
    r.Main_Pic() = QStringLiteral("s%1.jpg").arg(i % k_pictures);
    r.Fields[40] = QString(600, QLatin1Char('m'));
    return r;
}

// The live folders, made once for the whole run.
struct Live_Tree {
    QTemporaryDir dir;
    qint64 bytes = 0;
    QStringList files; // relative to the live folder root

    Live_Tree()
    {
        const QString live = dir.filePath(QStringLiteral("live"));
        G_Data_Dir = live + QStringLiteral("/data/");
        G_Adr_Dir = G_Data_Dir;
        G_People_Dir = live + QStringLiteral("/people/");
        G_Pic_Dir = live + QStringLiteral("/pics/");
        G_Back_Dir = dir.filePath(QStringLiteral("back/"));
        QDir().mkpath(G_Data_Dir);
        QDir().mkpath(G_People_Dir);
        for (const char *kind : {"A", "R", "B", "C", "E", "K", "M", "MY", "N", "P", "S", "V"})
            QDir().mkpath(G_Pic_Dir + QLatin1String(kind));
        G_Records.clear();
        for (int i = 0; i < k_stamps; ++i)
            G_Records.append(stamp(i));
        G_Rec_Last = k_stamps - 1;
        Save_Records(G_Data_Dir + QStringLiteral("Stamps.zel"), G_Rec_Last);
        G_Records.clear();
        QByteArray picture(g_picture_kb * 1024, Qt::Uninitialized);
        for (int i = 0; i < k_pictures; ++i) {
            QRandomGenerator(i).fillRange(reinterpret_cast<quint32 *>(picture.data()),
                                          picture.size() / 4);
            QFile f(G_Pic_Dir + QStringLiteral("S/s%1.jpg").arg(i));
            if (f.open(QIODevice::WriteOnly))
                f.write(picture);
        }
        QDirIterator it(live, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file = it.nextFileInfo();
            bytes += file.size();
            files << QDir(live).relativeFilePath(file.filePath());
        }
    }
};

Live_Tree &tree()
{
    static std::unique_ptr<Live_Tree> t(new Live_Tree);
    return *t;
}

void count(benchmark::State &state, qint64 copied)
{
    state.counters["MB"] = double(copied) / 1e6;
    state.counters["MB/s"] =
        benchmark::Counter(double(copied), benchmark::Counter::kIsIterationInvariantRate,
                           benchmark::Counter::kIs1000);
}

// One run of Back Up or Recover, each of its questions ("Replace it?",
// "Recover?") answered Yes and nothing shown.
Backup_Result run_answered_yes(Backup_Result (*run)(QWidget *, Backup_Display &))
{
    Msg_Script::Reset();
    Msg_Script::Queue({QStringLiteral("1")});
    Quiet_Display display;
    return run(nullptr, display);
}

void time_runs(benchmark::State &state, Backup_Result (*run)(QWidget *, Backup_Display &),
               const char *failed)
{
    qint64 copied = 0;
    for (auto _ : state) {
        const Backup_Result r = run_answered_yes(run);
        if (!r.ran || r.errors)
            state.SkipWithError(failed);
        copied = r.copied;
    }
    count(state, copied);
}

void BM_Back_Up(benchmark::State &state)
{
    tree();
    // Each repetition replaces the backup of the one before.
    time_runs(state, Backup_Data, "the backup failed");
}

void BM_Recover(benchmark::State &state)
{
    tree();
    if (!QFileInfo::exists(G_Back_Dir + QStringLiteral("Folders.txt")))
        run_answered_yes(Backup_Data);
    time_runs(state, Restore_Data, "the recovery failed");
}

// Each file of the live folders read whole, written over its namesake in a
// folder of its own and synced: the copy without the backup's bookkeeping
// (its record, temporary files renamed into place, the folders' syncs).
void BM_Plain_Copy_Synced(benchmark::State &state)
{
    Live_Tree &t = tree();
    const QString from = t.dir.filePath(QStringLiteral("live/"));
    const QString to = t.dir.filePath(QStringLiteral("plain/"));
    for (const QString &file : std::as_const(t.files))
        QDir().mkpath(QFileInfo(to + file).path());
    for (auto _ : state) {
        for (const QString &file : std::as_const(t.files)) {
            QFile in(from + file);
            QFile out(to + file);
            if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
                state.SkipWithError("a file could not be opened");
                break;
            }
            out.write(in.readAll());
            out.flush();
            ::fsync(out.handle());
        }
    }
    count(state, t.bytes);
}

BENCHMARK(BM_Back_Up)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Recover)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Plain_Copy_Synced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--picture-kb") == 0)
            g_picture_kb = std::max(1, std::atoi(argv[i + 1]));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
