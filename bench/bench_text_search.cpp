// The global text search over 30,000 book records whose description and
// contents are rich text (a word in a few records, a word in none, a word in
// every record), and over 30,000 records of each of the twelve kinds; each
// beside its reference in the same run, a raw case-blind scan of the same
// texts as they are stored. A search is timed as the user repeats it on the
// open collection; the first search, which turns every rich text into plain
// text once, is timed on its own.
#include "platform/plain_text_cache.h"
#include "printtools/text_search.h"
#include "store/state/store_state.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int k_records = 30000;

const char *const k_kinds[] = {"B", "P", "A", "M", "R", "MY", "E", "K", "S", "C", "N", "V"};

QString description(int i)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                          "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs20 A "
                          "\\b well kept\\b0  copy, number %1, in its \\i original\\i0  "
                          "binding with \\cf1 gilt\\cf0  lettering on the spine.\\par "
                          "Some foxing to the first pages.%2\\par}")
        .arg(i)
        .arg(i % 1000 == 0 ? QStringLiteral(" Signed by Quillfeather.") : QString());
}

const QList<Item_Rec> &books()
{
    static const QList<Item_Rec> recs = [] {
        QList<Item_Rec> list;
        list.reserve(k_records);
        for (int i = 0; i < k_records; ++i) {
            Item_Rec r;
            r.Live() = -1;
            r.Fields[7] = QStringLiteral("Volume %1 of the series").arg(i);
            r.Fields[3] = QStringLiteral("Author %1").arg(i % 700);
            r.Fields[0] = QStringLiteral("REF-%1").arg(i, 6, 10, QLatin1Char('0'));
            r.Fields[13] = description(i);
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

// The members a collector writes at length are rich text, the others a
// line of plain text; one record in a thousand names the maker.
bool long_member(const char *caption)
{
    for (const char *memo : {"Description", "Contents", "Story", "Remarks", "Provenance", "Notes",
                             "Comments", "Plots", "Actors etc"})
        if (qstrcmp(caption, memo) == 0)
            return true;
    return false;
}

const QList<Item_Rec> &kind_records(const char *kind)
{
    static std::map<QString, QList<Item_Rec>> made;
    QList<Item_Rec> &list = made[QLatin1String(kind)];
    if (!list.isEmpty())
        return list;
    const Search_Block *block = Search_Block_Of(QLatin1String(kind));
    list.reserve(k_records);
    for (int i = 0; i < k_records; ++i) {
        Item_Rec r;
        r.Live() = i % 50 == 7 ? 0 : -1;
        for (const Search_Member &m : block->members)
            r.Fields[size_t(m.field)] = long_member(m.caption) ? description(i)
                                                               : QStringLiteral("%1 %2 of the %3")
                                                                     .arg(QLatin1String(m.caption))
                                                                     .arg(i)
                                                                     .arg(kind);
        list << r;
    }
    return list;
}

qsizetype raw_scan(const QList<Item_Rec> &recs, const QString &kind, const QString &text)
{
    const Search_Block *block = Search_Block_Of(kind);
    qsizetype hits = 0;
    for (const Item_Rec &r : recs) {
        if (!r.Is_Live())
            continue;
        for (const Search_Member &m : block->members)
            hits += r.Fields[size_t(m.field)].indexOf(text, 0, Qt::CaseInsensitive) >= 0;
    }
    return hits;
}

qsizetype search_once(const QList<Item_Rec> &recs, const QString &kind, const QString &text)
{
    return Search_Records(recs, int(recs.size()) - 1, kind, text).size();
}

void search(benchmark::State &state, const QString &text)
{
    const QList<Item_Rec> &recs = books();
    const QString kind = QStringLiteral("B");
    search_once(recs, kind, text); // the first search keeps the plain texts
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = search_once(recs, kind, text);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}

void scan(benchmark::State &state, const QString &text)
{
    const QList<Item_Rec> &recs = books();
    const QString kind = QStringLiteral("B");
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = raw_scan(recs, kind, text);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}

void BM_Search_30000_Books_Few_Hits(benchmark::State &state)
{
    search(state, QStringLiteral("quillfeather"));
}
BENCHMARK(BM_Search_30000_Books_Few_Hits)->Unit(benchmark::kMillisecond);

void BM_Raw_Scan_30000_Books_Few_Hits(benchmark::State &state)
{
    scan(state, QStringLiteral("quillfeather"));
}
BENCHMARK(BM_Raw_Scan_30000_Books_Few_Hits)->Unit(benchmark::kMillisecond);

void BM_Search_30000_Books_No_Hit(benchmark::State &state)
{
    search(state, QStringLiteral("vellum"));
}
BENCHMARK(BM_Search_30000_Books_No_Hit)->Unit(benchmark::kMillisecond);

void BM_Raw_Scan_30000_Books_No_Hit(benchmark::State &state)
{
    scan(state, QStringLiteral("vellum"));
}
BENCHMARK(BM_Raw_Scan_30000_Books_No_Hit)->Unit(benchmark::kMillisecond);

void BM_Search_30000_Books_Every_Record(benchmark::State &state)
{
    search(state, QStringLiteral("gilt"));
}
BENCHMARK(BM_Search_30000_Books_Every_Record)->Unit(benchmark::kMillisecond);

void BM_Raw_Scan_30000_Books_Every_Record(benchmark::State &state)
{
    scan(state, QStringLiteral("gilt"));
}
BENCHMARK(BM_Raw_Scan_30000_Books_Every_Record)->Unit(benchmark::kMillisecond);

// The first search of the open collection: every rich text turned into
// plain text.
void BM_First_Search_30000_Books(benchmark::State &state)
{
    const QList<Item_Rec> &recs = books();
    for (auto _ : state) {
        state.PauseTiming();
        Record_Plain_Texts().clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(search_once(recs, QStringLiteral("B"), QStringLiteral("vellum")));
    }
}
BENCHMARK(BM_First_Search_30000_Books)->Unit(benchmark::kMillisecond);

// Each of the twelve kinds searched in turn, 30,000 records each.
void BM_Search_Twelve_Kinds(benchmark::State &state)
{
    const QString text = QStringLiteral("quillfeather");
    for (const char *k : k_kinds)
        search_once(kind_records(k), QLatin1String(k), text);
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const char *k : k_kinds)
            hits += search_once(kind_records(k), QLatin1String(k), text);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_Search_Twelve_Kinds)->Unit(benchmark::kMillisecond);

void BM_Raw_Scan_Twelve_Kinds(benchmark::State &state)
{
    const QString text = QStringLiteral("quillfeather");
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const char *k : k_kinds)
            hits += raw_scan(kind_records(k), QLatin1String(k), text);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_Raw_Scan_Twelve_Kinds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
