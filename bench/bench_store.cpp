// Times loading and saving collection files of realistic records; loading
// next to reading the same file whole (read() and `cat`), in the same run.
// The load decodes its records on a pool of threads, so the CPU counted is the
// process's, over every thread; `cat` runs in a process of its own and is
// timed by the clock.
//
// One load in a fresh process, for its cold time and peak memory:
//   bench_store --write-sample FILE N   writes N records to FILE
//   bench_store --write-long-sample FILE MB
//                                       writes a stamp whose memo is a
//                                       picture's hex text of MB megabytes,
//                                       and a realistic record after it
//   bench_store --load-once FILE        loads it once and prints both
//   bench_store --damage FILE HOW       damages FILE in place: "start" and
//                                       "end" put 4 KB of zeros 1 MB from
//                                       its start or its end; a number N
//                                       writes 0xFF over 64 bytes at N
//                                       places spread evenly through it
//
// And the settling at start of a list of marks not seen whose one line of
// a record being saved names a stamp of a collection of 30,000 records all
// of one length (so that every record is a candidate and is hashed): with
// the stamp as the collection's last record, and with it not there at all;
// beside reading the file once and taking its SHA-256 digest, the cost the
// settling is held to.
#include "platform/unmarked_mail.h"
#include "shell/record_mail.h"
#include "store/record_io.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/item_rec.h"

#include <QCryptographicHash>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>

namespace {

Item_Rec realistic(int i)
{
    Item_Rec r;
    r.Live() = -1;
    r.Reference() = QStringLiteral("REF-%1").arg(i, 6, 10, QLatin1Char('0'));
    for (int f = 1; f < 20; ++f)
        r.Fields[f] = QStringLiteral("Field %1 of item %2 with a few words").arg(f).arg(i);
    r.Main_Pic() = QStringLiteral("pic%1.jpg").arg(i);
    r.Fields[40] = QString(600, QLatin1Char('m')); // a short rich-text memo
    r.Purchase_Price() = 12345678;
    r.Purchase_Date() = 38000 + i % 3000;
    return r;
}

void fill(int n)
{
    G_Records.clear();
    G_Records.reserve(n);
    for (int i = 0; i < n; ++i)
        G_Records.append(realistic(i));
    G_Rec_Last = n - 1;
}

void BM_Save_Records(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Stamps.zel");
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fill(n);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Save_Records(path, G_Rec_Last));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Load_Records(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Stamps.zel");
    const int n = int(state.range(0));
    fill(n);
    Save_Records(path, G_Rec_Last);
    for (auto _ : state)
        benchmark::DoNotOptimize(Load_Records(path));
    state.SetItemsProcessed(state.iterations() * n);
}

// The same, with the records of the last load dropped outside the timing:
// what a first load costs.
void BM_Load_Records_First(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Stamps.zel");
    const int n = int(state.range(0));
    fill(n);
    Save_Records(path, G_Rec_Last);
    for (auto _ : state) {
        state.PauseTiming();
        G_Records = {};
        state.ResumeTiming();
        benchmark::DoNotOptimize(Load_Records(path));
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

// A collection whose first record holds a text of mb megabytes (a large
// picture pasted into its memo, kept as hex), a realistic record after it:
// longer than the walk's doubled piece, it is read where it stands in the
// file. Set beside BM_Load_Records_First/30000 per megabyte of file.
void write_long_sample(const QString &path, int mb)
{
    Item_Rec first = realistic(0);
    QString hex(qsizetype(mb) << 20, Qt::Uninitialized);
    static const char digits[] = "0123456789abcdef";
    quint32 x = 2463534242u;
    for (QChar &c : hex) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5; // a picture's bytes look random
        c = QLatin1Char(digits[x & 15]);
    }
    first.Fields[40] = QStringLiteral("{\\rtf1{\\pict\\pngblip ") + hex + QStringLiteral("}}");
    G_Records = {first, realistic(1)};
    G_Rec_Last = 1;
    Save_Records(path, G_Rec_Last);
}

void BM_Load_Long_First_Record(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Stamps.zel");
    write_long_sample(path, int(state.range(0)));
    const qint64 size = QFile(path).size();
    for (auto _ : state) {
        state.PauseTiming();
        G_Records = {};
        state.ResumeTiming();
        if (Load_Records(path) != 1) {
            state.SkipWithError("the records were not read whole");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}

// The peak memory, in MB, of one load of path in a fresh process of this
// program (--load-once); -1 when it did not run.
qint64 peak_of_fresh_load(const QString &path)
{
    QProcess once;
    once.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
               {QStringLiteral("--load-once"), path});
    if (!once.waitForFinished(-1) || once.exitCode() != 0)
        return -1;
    const QByteArray out = once.readAllStandardOutput();
    const qsizetype at = out.indexOf("peak memory ");
    return at < 0 ? -1 : out.mid(at + 12).split(' ')[0].toLongLong();
}

// The peak memory of a load over the file's size (counter peak_over_size),
// each load in a fresh process: its peak less that of a load of one record,
// over the file's size. Case 0: a stamp (reference, country, year) then a
// record of a 40 MiB text; 1: the same two the other way round; 2: the
// 30,000 realistic records. Time: the two processes of an iteration.
void BM_Load_Peak_Over_Size(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Stamps.zel");
    const QString one = dir.filePath("One.zel");
    const int shape = int(state.range(0));
    fill(1);
    Save_Records(one, G_Rec_Last);
    if (shape == 2) {
        fill(30000);
    } else {
        Item_Rec stamp;
        stamp.Live() = -1;
        stamp.Reference() = QStringLiteral("CH-1907-12");
        stamp.Fields[2] = QStringLiteral("Schweiz");
        stamp.Numbers[0] = 1907;
        Item_Rec long_text;
        long_text.Live() = -1;
        long_text.Fields[40] = QString(qsizetype(40) << 20, QLatin1Char('a'));
        G_Records =
            shape == 0 ? QList<Item_Rec>{stamp, long_text} : QList<Item_Rec>{long_text, stamp};
        G_Rec_Last = 1;
    }
    Save_Records(path, G_Rec_Last);
    G_Records = {};
    const double size_mb = double(QFile(path).size()) / double(1 << 20);
    double ratio = 0;
    for (auto _ : state) {
        const qint64 base = peak_of_fresh_load(one);
        const qint64 peak = peak_of_fresh_load(path);
        if (base < 0 || peak < 0) {
            state.SkipWithError("a load in a fresh process did not run");
            return;
        }
        ratio = double(peak - base) / size_mb;
    }
    state.counters["peak_over_size"] = ratio;
    state.counters["file_MiB"] = size_mb;
}

// A damaged file of n records: what reading it past its damage costs, every
// way of reading it weighed from its start. Case 0: cut short inside its
// last record (a crash: weighed to the end); 1: 4 KB of zeros over records
// in the middle; 2: every record of yellow memo colour and without dates,
// six zero bytes inserted between two records near the start (every record
// after it can be read six bytes early).
void BM_Load_Damaged_Records(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Stamps.zel");
    const int n = int(state.range(0));
    const int damage = int(state.range(1));
    fill(n);
    if (damage == 2)
        for (Item_Rec &r : G_Records) {
            r.Memo_Color() = 0x00FFFF;
            r.Dates.fill(0);
        }
    qsizetype boundary = 0; // where record 100 starts
    for (int i = 0; i < 100 && i < n; ++i)
        boundary += Item_To_Bytes(G_Records[i]).size();
    Save_Records(path, G_Rec_Last);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QByteArray bytes = f.readAll();
    f.close();
    if (damage == 0)
        bytes.chop(100);
    else if (damage == 1)
        bytes.replace(bytes.size() / 2, 4096, QByteArray(4096, '\0'));
    else
        bytes.insert(boundary, QByteArray(6, '\0'));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(Load_Records(path));
    state.SetItemsProcessed(state.iterations() * n);
}

// The same file read whole into memory, as the reference for the load.
void BM_Read_Whole_File(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Stamps.zel");
    const int n = int(state.range(0));
    fill(n);
    Save_Records(path, G_Rec_Last);
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
}

// `cat` of the same file to /dev/null, started and waited for.
void BM_Cat_File(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Stamps.zel");
    const int n = int(state.range(0));
    fill(n);
    Save_Records(path, G_Rec_Last);
    for (auto _ : state) {
        QProcess cat;
        cat.setStandardOutputFile(QProcess::nullDevice());
        cat.start(QStringLiteral("cat"), {path});
        cat.waitForFinished();
    }
}

int load_once(const char *path)
{
    timespec cpu_before{}, cpu_after{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_before);
    QElapsedTimer t;
    t.start();
    const int last = Load_Records(QString::fromLocal8Bit(path));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_after);
    const double cpu_ms = double(cpu_after.tv_sec - cpu_before.tv_sec) * 1e3 +
                          double(cpu_after.tv_nsec - cpu_before.tv_nsec) / 1e6;
    // The process's own peak (VmHWM): getrusage's keeps, across the exec,
    // the peak of the process that started it.
    qint64 peak_kb = -1;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                peak_kb = line.mid(6).trimmed().split(' ')[0].toLongLong();
    std::printf(
        "records %d  load %.1f ms  process CPU %.1f ms  peak memory %lld MB  file %lld MB\n",
        last + 1, ms, cpu_ms, peak_kb / 1024, QFile(QString::fromLocal8Bit(path)).size() / 1000000);
    return 0;
}

int damage(const char *path, const char *how)
{
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadWrite))
        return 1;
    const qint64 size = f.size();
    const auto over = [&](qint64 at, const QByteArray &with) {
        return f.seek(at) && f.write(with) == with.size();
    };
    bool ok = true;
    if (std::strcmp(how, "start") == 0 || std::strcmp(how, "end") == 0) {
        const qint64 at = how[0] == 's' ? (qint64(1) << 20) : size - (qint64(1) << 20);
        ok = size > (qint64(2) << 20) && over(at, QByteArray(4096, '\0'));
    } else {
        const int places = std::atoi(how);
        ok = places > 0;
        for (int i = 0; ok && i < places; ++i)
            ok = over(size / (places + 1) * (i + 1), QByteArray(64, '\xFF'));
    }
    return ok ? 0 : 1;
}

} // namespace

// The references first: the records a load gives back are freed on a thread
// of their own, whose CPU would otherwise count in what runs next.
// Records of one length whatever their number.
Item_Rec same_length(int i)
{
    Item_Rec r = realistic(0);
    r.Reference() = QStringLiteral("REF-%1").arg(i, 6, 10, QLatin1Char('0'));
    return r;
}

struct Settling_Files {
    QTemporaryDir dir;
    QByteArray list;
    bool ok = false;
};

// A data folder whose stamps' file holds 30,000 records of one length, and
// the list as an import cut short leaves it: one line of a record being
// saved, present (the file's last record) or not.
Settling_Files &settling_files(bool present)
{
    static Settling_Files files[2];
    Settling_Files &f = files[present];
    if (f.ok)
        return f;
    constexpr int n = 30000;
    G_Records.clear();
    for (int i = 0; i < n; ++i)
        G_Records.append(same_length(i));
    const Item_Rec wanted = same_length(present ? n - 1 : n);
    const QString stamps = f.dir.filePath(QStringLiteral("Stamps.zel"));
    if (!Save_Records(stamps, n - 1))
        return f;
    const QByteArray bytes = Item_To_Bytes(wanted);
    f.list = "!saving " +
             Saving_Word("S", 1, bytes.size(),
                         QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)) +
             " ann@mail.example 77 5\n";
    f.ok = true;
    return f;
}

void BM_Settle_At_Start(benchmark::State &state)
{
    Settling_Files &f = settling_files(state.range(0) != 0);
    if (!f.ok) {
        state.SkipWithError("the stamps could not be written");
        return;
    }
    G_Data_Dir = f.dir.path() + QLatin1Char('/');
    const QString list = G_Data_Dir + QStringLiteral("Unmarked_Mail.txt");
    for (auto _ : state) {
        state.PauseTiming();
        if (!Write_File_Safely(list, f.list)) {
            state.SkipWithError("the list could not be written");
            return;
        }
        state.ResumeTiming();
        Settle_Record_Mail_Savings();
    }
    QByteArray left;
    Read_Whole_File(list, &left);
    if (left.contains("!saving") || left.isEmpty() != (state.range(0) == 0))
        state.SkipWithError("the list was settled otherwise");
}

// The reference: the same file read once and hashed whole.
void BM_Hash_Whole_File(benchmark::State &state)
{
    Settling_Files &f = settling_files(true);
    const QString stamps = f.dir.filePath(QStringLiteral("Stamps.zel"));
    for (auto _ : state) {
        QFile file(stamps);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the stamps could not be read");
            return;
        }
        const QByteArray digest =
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        benchmark::DoNotOptimize(digest.constData());
    }
}

BENCHMARK(BM_Settle_At_Start)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5);
BENCHMARK(BM_Hash_Whole_File)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_Read_Whole_File)
    ->Arg(1000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_Cat_File)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load_Records)
    ->Arg(1000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_Load_Records_First)
    ->Arg(1000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
// Side by side, per megabyte of file (bytes per second).
BENCHMARK(BM_Load_Long_First_Record)
    ->Arg(36)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_Load_Peak_Over_Size)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Damaged_Records)
    ->Args({30000, 0})
    ->Args({30000, 1})
    ->Args({30000, 2})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_Save_Records)
    ->Arg(1000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--write-sample") == 0) {
        fill(std::atoi(argv[3]));
        return Save_Records(QString::fromLocal8Bit(argv[2]), G_Rec_Last) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--write-long-sample") == 0) {
        write_long_sample(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
        return QFile::exists(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--load-once") == 0)
        return load_once(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--damage") == 0)
        return damage(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
