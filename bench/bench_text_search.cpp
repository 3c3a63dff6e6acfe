// The global text search over 30,000 book records whose description and
// contents are rich text: a word in a few records, and a word in none.
#include "printtools/text_search.h"

#include <benchmark/benchmark.h>

namespace {

const QList<Item_Rec> &books()
{
    static const QList<Item_Rec> recs = [] {
        QList<Item_Rec> list;
        list.reserve(30000);
        for (int i = 0; i < 30000; ++i) {
            Item_Rec r;
            r.Live() = -1;
            r.Fields[7] = QStringLiteral("Volume %1 of the series").arg(i);
            r.Fields[3] = QStringLiteral("Author %1").arg(i % 700);
            r.Fields[0] = QStringLiteral("REF-%1").arg(i, 6, 10, QLatin1Char('0'));
            r.Fields[13] =
                QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                               "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs20 A "
                               "\\b well kept\\b0  copy, number %1, in its \\i original\\i0  "
                               "binding with \\cf1 gilt\\cf0  lettering on the spine.\\par "
                               "Some foxing to the first pages.%2\\par}")
                    .arg(i)
                    .arg(i % 1000 == 0 ? QStringLiteral(" Signed by Quillfeather.") : QString());
            r.Fields[12] =
                QStringLiteral("{\\rtf1\\ansi\\pard Chapter one\\par Chapter two\\par Chapter "
                               "three, with %1 plates\\par}")
                    .arg(i % 40);
            r.Fields[15] = QStringLiteral("Good");
            r.Fields[17] = QStringLiteral("Bought at the spring fair");
            list << r;
        }
        return list;
    }();
    return recs;
}

void search(benchmark::State &state, const QString &text)
{
    const QList<Item_Rec> &recs = books();
    qsizetype hits = 0;
    for (auto _ : state) {
        const QList<Search_Hit> found =
            Search_Records(recs, int(recs.size()) - 1, QStringLiteral("B"), text);
        hits = found.size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}

void BM_Search_30000_Books_Few_Hits(benchmark::State &state)
{
    search(state, QStringLiteral("quillfeather"));
}
BENCHMARK(BM_Search_30000_Books_Few_Hits)->Unit(benchmark::kMillisecond);

void BM_Search_30000_Books_No_Hit(benchmark::State &state)
{
    search(state, QStringLiteral("vellum"));
}
BENCHMARK(BM_Search_30000_Books_No_Hit)->Unit(benchmark::kMillisecond);

void BM_Search_30000_Books_Every_Record(benchmark::State &state)
{
    search(state, QStringLiteral("gilt"));
}
BENCHMARK(BM_Search_30000_Books_Every_Record)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
