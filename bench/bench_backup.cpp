// Back Up and Recover of the default folders (the data and address book
// settings naming one folder) holding 20,000 stamps and 2,000 pictures,
// beside the fastest copy of the same files the benchmark can make that is
// just as safe: every file copied to a temporary file beside its namesake,
// the disk started on each as it is written (sync_file_range), then all
// synced, then all renamed over their namesakes, then each folder synced
// once. A power cut at any point leaves each file old or new, and at its
// end everything is on the disk: the least a copy that promises that does.
// The copy is made both by the system (copy_file_range) and by reading and
// writing; neither is the faster on every machine and load, so the
// reference is the faster of the two in the same run.
// Beside it, the same copy with the whole disk synced twice instead (all
// written, syncfs, all renamed, syncfs).
//
// Each benchmark runs with and without a sync before it (sync_before:1 and
// :0): with, it is charged only with its own writing; without, it meets
// what was written just before, as a Back Up right after editing does.
//
// Arguments: --picture-kb N, the size of each picture (default 50, a
// 100 MB tree; 500 gives the 1 GB of a camera-size collection); --tree DIR,
// a folder to keep the tree in from one run to the next (made when missing),
// so that each case can be run in a fresh process (backup_fresh_runs.sh).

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
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int k_stamps = 20000;
constexpr int k_pictures = 2000;
int g_picture_kb = 50;
QString g_tree_dir; // empty: a temporary folder for this run only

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

// The live folders, made once (or found made by a run before, with --tree).
struct Live_Tree {
    std::optional<QTemporaryDir> temporary;
    QString root;
    qint64 bytes = 0;
    QStringList files; // relative to the live folder root

    Live_Tree()
    {
        if (g_tree_dir.isEmpty()) {
            temporary.emplace();
            root = temporary->path();
        } else {
            root = QDir(g_tree_dir).absolutePath();
        }
        const QString live = root + QStringLiteral("/live");
        G_Data_Dir = live + QStringLiteral("/data/");
        G_Adr_Dir = G_Data_Dir;
        G_People_Dir = live + QStringLiteral("/people/");
        G_Pic_Dir = live + QStringLiteral("/pics/");
        G_Back_Dir = root + QStringLiteral("/back/");
        // The mark names the picture size, so that a kept tree of another
        // size is never timed as this one.
        const QString made = root + QStringLiteral("/made-%1kb").arg(g_picture_kb);
        if (!QFileInfo::exists(made)) {
            // Only what the benchmark makes goes: the folder given may hold
            // anything else.
            if (!g_tree_dir.isEmpty()) {
                for (const QString &folder :
                     {QStringLiteral("live"), QStringLiteral("back"), QStringLiteral("reference")})
                    QDir(root + QLatin1Char('/') + folder).removeRecursively();
                for (const QString &mark :
                     QDir(root).entryList({QStringLiteral("made-*kb")}, QDir::Files))
                    QFile::remove(root + QLatin1Char('/') + mark);
            }
            make();
            QFile mark(made);
            if (!mark.open(QIODevice::WriteOnly))
                qFatal("%s could not be made", qPrintable(made));
        }
        QDirIterator it(live, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file = it.nextFileInfo();
            bytes += file.size();
            files << QDir(live).relativeFilePath(file.filePath());
        }
    }

    QString path(const QString &below) const { return root + QLatin1Char('/') + below; }

private:
    void make()
    {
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
            if (!f.open(QIODevice::WriteOnly) || f.write(picture) != picture.size())
                qFatal("%s could not be written", qPrintable(f.fileName()));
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

// With sync_before, a timed run starts with nothing of another's left to be
// written: the live tree's making and the run before would otherwise be
// written out in the middle of it, and charged to it.
void settle_disk(benchmark::State &state)
{
    if (state.range(0) == 0)
        return;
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

enum class Way {
    System,    // copy_file_range: no byte passes through the process
    ReadWrite, // read into a buffer and written from it
};

// The file at from written whole to the new file fd; false when a read or
// a write failed. The system's own copy falls back to reading and writing
// where it cannot copy between the two files.
bool copy_into(const QByteArray &from, int fd, Way way, QByteArray &buffer)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    bool ok = true;
    bool by_system = way == Way::System;
    for (;;) {
        ssize_t n;
        if (by_system) {
            n = ::copy_file_range(in, nullptr, fd, nullptr, size_t(1) << 30, 0);
            if (n < 0 &&
                (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                by_system = false; // nothing was copied: the offsets stand
                continue;
            }
        } else {
            n = ::read(in, buffer.data(), size_t(buffer.size()));
            if (n > 0 && ::write(fd, buffer.constData(), size_t(n)) != n)
                n = -1;
        }
        if (n <= 0) {
            ok = n == 0;
            break;
        }
    }
    ::close(in);
    return ok;
}

enum class Syncs {
    EachFile, // each temporary file synced, each folder once
    Disk,     // the whole disk synced after the writes, and after the renames
};

// Empty where the copy of the live folders into to went well.
QString safe_copy(const Live_Tree &t, const QString &to, Syncs syncs, Way way)
{
    const QString from = t.path(QStringLiteral("live/"));
    struct Waiting {
        QByteArray temp;
        QByteArray target;
        int fd;
    };
    std::vector<Waiting> files;
    files.reserve(size_t(t.files.size()));
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    const auto close_all = [&]() {
        for (const Waiting &w : files)
            ::close(w.fd);
    };
    for (const QString &file : std::as_const(t.files)) {
        const QByteArray target = QFile::encodeName(to + file);
        const QByteArray temp = target + ".tmp";
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            close_all();
            return QStringLiteral("%1 could not be made").arg(file);
        }
        files.push_back({temp, target, fd});
        if (!copy_into(QFile::encodeName(from + file), fd, way, buffer)) {
            close_all();
            return QStringLiteral("%1 could not be copied").arg(file);
        }
        if (syncs == Syncs::EachFile)
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    QString failed;
    if (syncs == Syncs::EachFile) {
        for (const Waiting &w : files)
            if (::fsync(w.fd) != 0 && failed.isEmpty())
                failed = QStringLiteral("a sync failed");
    } else if (!files.empty() && ::syncfs(files.front().fd) != 0) {
        failed = QStringLiteral("the disk could not be synced");
    }
    const int disk = syncs == Syncs::Disk && !files.empty() ? ::dup(files.front().fd) : -1;
    close_all();
    if (failed.isEmpty()) {
        std::set<QByteArray> folders;
        for (const Waiting &w : files) {
            if (::rename(w.temp.constData(), w.target.constData()) != 0) {
                failed = QStringLiteral("a rename failed");
                break;
            }
            if (syncs == Syncs::EachFile)
                folders.insert(w.target.left(w.target.lastIndexOf('/')));
        }
        if (failed.isEmpty() && syncs == Syncs::Disk && ::syncfs(disk) != 0)
            failed = QStringLiteral("the disk could not be synced");
        for (const QByteArray &folder : folders) {
            if (!failed.isEmpty())
                break;
            const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0 || ::fsync(fd) != 0)
                failed = QStringLiteral("a folder could not be synced");
            if (fd >= 0)
                ::close(fd);
        }
    }
    if (disk >= 0)
        ::close(disk);
    return failed;
}

// A reference copy timed (BM_Back_Up's own copies are replaced in place the
// same way, so each side replaces files of the same name).
void time_safe_copy(benchmark::State &state, Syncs syncs, Way way)
{
    Live_Tree &t = tree();
    const QString to = t.path(QStringLiteral("reference/"));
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
        safe_copy(t, to, syncs, way);
    }
    for (auto _ : state) {
        settle_disk(state);
        const QString failed = safe_copy(t, to, syncs, way);
        if (!failed.isEmpty())
            state.SkipWithError(failed.toUtf8().constData());
    }
    if (raised)
        ::setrlimit(RLIMIT_NOFILE, &before);
    count(state, t.bytes);
}

void BM_Batched_Safe_Copy(benchmark::State &state)
{
    time_safe_copy(state, Syncs::EachFile, Way::System);
}

void BM_Batched_Safe_Copy_Read_Write(benchmark::State &state)
{
    time_safe_copy(state, Syncs::EachFile, Way::ReadWrite);
}

void BM_Two_Syncfs_Copy(benchmark::State &state)
{
    time_safe_copy(state, Syncs::Disk, Way::System);
}

void each_way(benchmark::internal::Benchmark *b)
{
    b->ArgName("sync_before")->Arg(1)->Arg(0);
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK(BM_Back_Up)->Apply(each_way);
BENCHMARK(BM_Recover)->Apply(each_way);
BENCHMARK(BM_Batched_Safe_Copy)->Apply(each_way);
BENCHMARK(BM_Batched_Safe_Copy_Read_Write)->Apply(each_way);
BENCHMARK(BM_Two_Syncfs_Copy)->Apply(each_way);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--picture-kb") == 0)
            g_picture_kb = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--tree") == 0)
            g_tree_dir = QString::fromLocal8Bit(argv[i + 1]);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
