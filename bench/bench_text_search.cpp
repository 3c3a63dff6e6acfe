// The global text search over 30,000 book records whose description and
// contents are rich text (a word in a few records, a word in none, a word in
// every record), and over 30,000 records of each of the twelve kinds; each
// beside two case-blind byte scans of the same texts as the collection file
// stores them, in its code page, rich texts as their RTF, in the same run:
// memchr for the first letter (once through the text for each of its two
// cases), and one SSE2 pass over both cases at once, the rest compared
// through a fold table. Neither is the faster on every case, so a case's
// reference is the faster of the two. A search is timed as the user repeats
// it on the open collection; the first search, which turns every rich text
// into plain text once, is timed on its own.
#include "platform/cp1252.h"
#include "platform/plain_text_cache.h"
#include "printtools/text_search.h"
#include "store/state/store_state.h"

#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The searched members of every record as the file stores them: bytes of
// the code page, made once, as a program reading the file would hold them.
struct Stored_Record {
    bool live = false;
    std::vector<QByteArray> members;
};
using Stored_Texts = std::vector<Stored_Record>;

const Stored_Texts &stored_texts(const QList<Item_Rec> &recs, const QString &kind)
{
    static std::map<std::pair<const void *, QString>, Stored_Texts> made;
    Stored_Texts &texts = made[{&recs, kind}];
    if (!texts.empty())
        return texts;
    const Search_Block *block = Search_Block_Of(kind);
    for (const Item_Rec &r : recs) {
        Stored_Record stored{r.Is_Live(), {}};
        for (const Search_Member &m : block->members)
            stored.members.push_back(cp1252::encode(r.Fields[size_t(m.field)]));
        texts.push_back(std::move(stored));
    }
    return texts;
}

// Lower case of every letter of the code page, byte for byte.
const std::array<unsigned char, 256> &fold_table()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[size_t(c)] = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)
                               ? (unsigned char)(c + 0x20)
                               : (unsigned char)c;
        t[0x8A] = 0x9A; // S caron
        t[0x8C] = 0x9C; // OE
        t[0x8E] = 0x9E; // Z caron
        t[0x9F] = 0xFF; // Y diaeresis
        return t;
    }();
    return table;
}

// A needle folded through the table, with both cases of its first letter
// (one where the letter has no other case).
struct Folded_Needle {
    explicit Folded_Needle(const QString &text) : fold_(fold_table())
    {
        for (const char c : cp1252::encode(text))
            needle_.push_back(fold_[(unsigned char)c]);
        if (needle_.empty())
            return;
        first_ = first_other_ = needle_[0];
        for (int c = 0; c < 256; ++c)
            if (c != first_ && fold_[size_t(c)] == first_)
                first_other_ = (unsigned char)c;
    }

    const std::array<unsigned char, 256> &fold_;
    std::vector<unsigned char> needle_;
    unsigned char first_ = 0, first_other_ = 0;
};

// The needle's first letter found in either case by memchr, the rest
// compared through the fold table. Each case is scanned once: a memchr
// resumes after its own last find, so no stretch of text is read twice.
// glibc's memchr reads 32 or 64 bytes a step, which pays where the first
// letter is rare; each find costs a call.
class Folded_Search : Folded_Needle {
public:
    explicit Folded_Search(const QString &text) : Folded_Needle(text) {}

    bool in(const QByteArray &bytes) const
    {
        const size_t m = needle_.size();
        if (m == 0)
            return true;
        const char *const begin = bytes.constData();
        const char *const end = begin + bytes.size();
        if (size_t(end - begin) < m)
            return false;
        const auto find = [end](const char *from, unsigned char c) {
            return static_cast<const char *>(std::memchr(from, c, size_t(end - from)));
        };
        const char *lower = find(begin, first_);
        const char *other = first_other_ == first_ ? nullptr : find(begin, first_other_);
        for (;;) {
            const char *const at = lower && (!other || lower < other) ? lower : other;
            if (!at || size_t(end - at) < m)
                return false;
            size_t i = 1;
            while (i < m && fold_[(unsigned char)at[i]] == needle_[i])
                ++i;
            if (i == m)
                return true;
            if (at == lower)
                lower = find(at + 1, first_);
            else
                other = find(at + 1, first_other_);
        }
    }
};

#if defined(__SSE2__)
// Sixteen places a step, each compared with both cases of the first letter
// at once; a place where it stands is compared whole through the fold table.
// No call for each find, which pays where the first letter is common.
class One_Pass_Search : Folded_Needle {
public:
    explicit One_Pass_Search(const QString &text) : Folded_Needle(text) {}

    bool in(const QByteArray &bytes) const
    {
        const qsizetype m = qsizetype(needle_.size());
        if (m == 0)
            return true;
        if (bytes.size() < m)
            return false;
        const auto *const text = reinterpret_cast<const unsigned char *>(bytes.constData());
        const qsizetype last = bytes.size() - m;
        const __m128i first = _mm_set1_epi8(char(first_));
        const __m128i other = _mm_set1_epi8(char(first_other_));
        qsizetype at = 0;
        for (; at + 15 <= last; at += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
            const __m128i found =
                _mm_or_si128(_mm_cmpeq_epi8(block, first), _mm_cmpeq_epi8(block, other));
            for (auto mask = unsigned(_mm_movemask_epi8(found)); mask != 0; mask &= mask - 1)
                if (rest_at(text + at + std::countr_zero(mask)))
                    return true;
        }
        for (; at <= last; ++at)
            if (fold_[text[at]] == needle_[0] && rest_at(text + at))
                return true;
        return false;
    }

private:
    bool rest_at(const unsigned char *at) const
    {
        for (size_t i = 1; i < needle_.size(); ++i)
            if (fold_[at[i]] != needle_[i])
                return false;
        return true;
    }
};
#endif

template <typename Search> qsizetype byte_scan(const Stored_Texts &texts, const QString &text)
{
    const Search search(text);
    qsizetype hits = 0;
    for (const Stored_Record &r : texts) {
        if (!r.live)
            continue;
        for (const QByteArray &t : r.members)
            hits += search.in(t);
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

template <typename Search> void scan(benchmark::State &state, const QString &text)
{
    const Stored_Texts &texts = stored_texts(books(), QStringLiteral("B"));
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = byte_scan<Search>(texts, text);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}

void BM_Search_30000_Books_Few_Hits(benchmark::State &state)
{
    search(state, QStringLiteral("quillfeather"));
}
BENCHMARK(BM_Search_30000_Books_Few_Hits)->Unit(benchmark::kMillisecond);

void BM_Byte_Scan_30000_Books_Few_Hits(benchmark::State &state)
{
    scan<Folded_Search>(state, QStringLiteral("quillfeather"));
}
BENCHMARK(BM_Byte_Scan_30000_Books_Few_Hits)->Unit(benchmark::kMillisecond);

#if defined(__SSE2__)
void BM_One_Pass_Scan_30000_Books_Few_Hits(benchmark::State &state)
{
    scan<One_Pass_Search>(state, QStringLiteral("quillfeather"));
}
BENCHMARK(BM_One_Pass_Scan_30000_Books_Few_Hits)->Unit(benchmark::kMillisecond);
#endif

void BM_Search_30000_Books_No_Hit(benchmark::State &state)
{
    search(state, QStringLiteral("vellum"));
}
BENCHMARK(BM_Search_30000_Books_No_Hit)->Unit(benchmark::kMillisecond);

void BM_Byte_Scan_30000_Books_No_Hit(benchmark::State &state)
{
    scan<Folded_Search>(state, QStringLiteral("vellum"));
}
BENCHMARK(BM_Byte_Scan_30000_Books_No_Hit)->Unit(benchmark::kMillisecond);

#if defined(__SSE2__)
void BM_One_Pass_Scan_30000_Books_No_Hit(benchmark::State &state)
{
    scan<One_Pass_Search>(state, QStringLiteral("vellum"));
}
BENCHMARK(BM_One_Pass_Scan_30000_Books_No_Hit)->Unit(benchmark::kMillisecond);
#endif

void BM_Search_30000_Books_Every_Record(benchmark::State &state)
{
    search(state, QStringLiteral("gilt"));
}
BENCHMARK(BM_Search_30000_Books_Every_Record)->Unit(benchmark::kMillisecond);

void BM_Byte_Scan_30000_Books_Every_Record(benchmark::State &state)
{
    scan<Folded_Search>(state, QStringLiteral("gilt"));
}
BENCHMARK(BM_Byte_Scan_30000_Books_Every_Record)->Unit(benchmark::kMillisecond);

#if defined(__SSE2__)
void BM_One_Pass_Scan_30000_Books_Every_Record(benchmark::State &state)
{
    scan<One_Pass_Search>(state, QStringLiteral("gilt"));
}
BENCHMARK(BM_One_Pass_Scan_30000_Books_Every_Record)->Unit(benchmark::kMillisecond);
#endif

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

template <typename Search> void scan_twelve_kinds(benchmark::State &state)
{
    const QString text = QStringLiteral("quillfeather");
    std::vector<const Stored_Texts *> texts;
    for (const char *k : k_kinds)
        texts.push_back(&stored_texts(kind_records(k), QLatin1String(k)));
    qsizetype hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Stored_Texts *t : texts)
            hits += byte_scan<Search>(*t, text);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}

void BM_Byte_Scan_Twelve_Kinds(benchmark::State &state)
{
    scan_twelve_kinds<Folded_Search>(state);
}
BENCHMARK(BM_Byte_Scan_Twelve_Kinds)->Unit(benchmark::kMillisecond);

#if defined(__SSE2__)
void BM_One_Pass_Scan_Twelve_Kinds(benchmark::State &state)
{
    scan_twelve_kinds<One_Pass_Search>(state);
}
BENCHMARK(BM_One_Pass_Scan_Twelve_Kinds)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
