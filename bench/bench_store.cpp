// Times loading and saving collection files of realistic records.
#include "store/state/store_state.h"
#include "store/item_rec.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK(BM_Load_Records)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Records)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
