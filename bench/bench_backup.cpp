// Back Up and Recover of the default folders (the data and address book
// settings naming one folder) holding 20,000 stamps and 2,000 pictures,
// beside a copy of the same files that is just as safe, its syncs together:
// every file written to a temporary file beside its namesake, then all
// synced, then all renamed over their namesakes, then each folder synced
// once. A power cut at any point leaves each file old or new, and at its
// end everything is on the disk: the least a copy that promises that does.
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

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Each timed run starts with nothing of another's left to be written: the
// live tree's making and the run before would otherwise be written out in
// the middle of the next one, and charged to it.
void settle_disk(benchmark::State &state)
{
    state.PauseTiming();
    ::sync();
    state.ResumeTiming();
}

void time_runs(benchmark::State &state, Backup_Result (*run)(QWidget *, Backup_Display &),
               const char *failed)
{
    qint64 copied = 0;
    for (auto _ : state) {
        settle_disk(state);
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
    // Each repetition replaces the backup of the one before, the first too.
    if (!QFileInfo::exists(G_Back_Dir + QStringLiteral("Folders.txt")))
        run_answered_yes(Backup_Data);
    time_runs(state, Backup_Data, "the backup failed");
}

void BM_Recover(benchmark::State &state)
{
    tree();
    if (!QFileInfo::exists(G_Back_Dir + QStringLiteral("Folders.txt")))
        run_answered_yes(Backup_Data);
    time_runs(state, Restore_Data, "the recovery failed");
}

// Empty where the batched copy of the live folders into to went well.
QString batched_safe_copy(const Live_Tree &t, const QString &to)
{
    const QString from = t.dir.filePath(QStringLiteral("live/"));
    struct Waiting {
        QByteArray temp;
        QByteArray target;
        int fd;
    };
    std::vector<Waiting> files;
    files.reserve(size_t(t.files.size()));
    QString failed;
    for (const QString &file : std::as_const(t.files)) {
        QFile in(from + file);
        const QByteArray target = QFile::encodeName(to + file);
        const QByteArray temp = target + ".tmp";
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (!in.open(QIODevice::ReadOnly) || fd < 0) {
            failed = QStringLiteral("%1 could not be opened").arg(file);
            break;
        }
        files.push_back({temp, target, fd});
        const QByteArray bytes = in.readAll();
        if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
            failed = QStringLiteral("%1 could not be written").arg(file);
            break;
        }
    }
    for (const Waiting &w : files)
        if (::fsync(w.fd) != 0 && failed.isEmpty())
            failed = QStringLiteral("a sync failed");
    for (const Waiting &w : files)
        ::close(w.fd);
    if (!failed.isEmpty())
        return failed;
    std::set<QByteArray> folders;
    for (const Waiting &w : files) {
        if (::rename(w.temp.constData(), w.target.constData()) != 0)
            return QStringLiteral("a rename failed");
        folders.insert(w.target.left(w.target.lastIndexOf('/')));
    }
    for (const QByteArray &folder : folders) {
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0)
            return QStringLiteral("a folder could not be synced");
        ::close(fd);
    }
    return {};
}

// The reference: the same files copied as safely, every sync of a file
// together before the renames (BM_Back_Up's own copies are replaced in
// place the same way, so each side replaces files of the same name).
void BM_Batched_Safe_Copy(benchmark::State &state)
{
    Live_Tree &t = tree();
    const QString to = t.dir.filePath(QStringLiteral("reference/"));
    // Every file waits open until all are synced; the limit is set back
    // after, so that Back Up's batches are the size they are outside.
    struct rlimit before {};
    const bool raised = ::getrlimit(RLIMIT_NOFILE, &before) == 0 && before.rlim_cur < before.rlim_max;
    if (raised) {
        struct rlimit all = before;
        all.rlim_cur = all.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &all);
    }
    if (!QFileInfo::exists(to)) {
        for (const QString &file : std::as_const(t.files))
            QDir().mkpath(QFileInfo(to + file).path());
        batched_safe_copy(t, to);
    }
    for (auto _ : state) {
        settle_disk(state);
        const QString failed = batched_safe_copy(t, to);
        if (!failed.isEmpty())
            state.SkipWithError(failed.toUtf8().constData());
    }
    if (raised)
        ::setrlimit(RLIMIT_NOFILE, &before);
    count(state, t.bytes);
}

BENCHMARK(BM_Back_Up)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Recover)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Batched_Safe_Copy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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
