// Sorting a large collection the way a collection form does after loading it,
// beside its reference in the same run: the same keys (the system's text
// order, case ignored) sorted by std::stable_sort and the records moved into
// that order in place.

#include "store/state/store_state.h"
#include "store/sorts.h"
#include "store/text_collation.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Titles with shared beginnings and mixed case, as collections have them,
// and a second key slot that is often empty.
QList<Item_Rec> make_records(int count)
{
    static const char *words[] = {"Queen", "penny", "Black", "red",   "Mint",    "used",
                                  "Cover", "block", "Pair",  "strip", "Airmail", "definitive"};
    QRandomGenerator rng(42);
    QList<Item_Rec> recs(count);
    for (Item_Rec &r : recs) {
        r.Live() = -1;
        QString title;
        for (int w = 0; w < 3; ++w)
            title += QLatin1String(words[rng.bounded(12)]) + QLatin1Char(' ');
        r.Fields[4] = title + QString::number(rng.bounded(1000));
        if (rng.bounded(3) == 0)
            r.Fields[0] = QString::number(rng.bounded(100000));
    }
    return recs;
}

void BM_Sort_Records(benchmark::State &state)
{
    const QList<Item_Rec> recs = make_records(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        G_Records = recs;
        G_Records.detach(); // a loaded collection shares its records with nothing
        state.ResumeTiming();
        Sort_Records(int(recs.size()) - 1, 4, 0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sort_Records)->Arg(1000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Reference_Std_Stable_Sort(benchmark::State &state)
{
    const QList<Item_Rec> recs = make_records(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        G_Records = recs;
        G_Records.detach();
        state.ResumeTiming();
        const Text_Collation collation;
        std::vector<Text_Collation::Key> keys;
        keys.reserve(size_t(G_Records.size()));
        for (const Item_Rec &r : std::as_const(G_Records))
            keys.push_back(collation.key(r.Fields[4] + r.Fields[0]));
        std::vector<int> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
            return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
        });
        // The records moved into that order where they stand, one cycle of
        // the order at a time: no second list.
        Item_Rec *const data = G_Records.data();
        std::vector<bool> placed(order.size());
        for (size_t start = 0; start < order.size(); ++start) {
            if (placed[start] || order[start] == int(start))
                continue;
            Item_Rec held = std::move(data[start]);
            size_t at = start;
            for (size_t from = size_t(order[at]); from != start; from = size_t(order[at])) {
                data[at] = std::move(data[from]);
                placed[at] = true;
                at = from;
            }
            data[at] = std::move(held);
            placed[at] = true;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Reference_Std_Stable_Sort)
    ->Arg(1000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_Sort_Records_Already_Sorted(benchmark::State &state)
{
    G_Records = make_records(int(state.range(0)));
    Sort_Records(int(G_Records.size()) - 1, 4, 0);
    const QList<Item_Rec> sorted = G_Records;
    for (auto _ : state) {
        state.PauseTiming();
        G_Records = sorted;
        G_Records.detach();
        state.ResumeTiming();
        Sort_Records(int(sorted.size()) - 1, 4, 0);
    }
}
BENCHMARK(BM_Sort_Records_Already_Sorted)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_Sort_Selection(benchmark::State &state)
{
    const QList<Item_Rec> recs = make_records(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        G_Sel = recs;
        G_Sel.detach();
        state.ResumeTiming();
        Sort_Selection(int(recs.size()) - 1, 4, 0);
    }
}
BENCHMARK(BM_Sort_Selection)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
