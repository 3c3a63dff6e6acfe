#pragma once

#include "store/damaged_files.h"
#include "store/record_io.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

// The reading of a file of records back to back (collection, contacts,
// tracks, day pages, the lines of a pick list). written(in) passes over one
// record without decoding it and tells whether it is as a save writes it, in
// every check a save's record passes (a live flag, flags and dates a save
// writes, no NUL in a text, every length within the bytes, a track numbered
// 1 or more, a whole day): a record that fails one is damage, wherever it
// stands.
//
// A file read whole is walked once, record after record. Where that walk
// meets damage (a lost disk block, zeros a crash left, bytes of another
// file, bytes inserted or copied over others), every way of reading the bytes
// from a few records before it as records and stretches left unread is
// weighed, and the one that leaves the fewest bytes unread wins; of two that
// leave as many, the one with fewer unread stretches, then the one whose
// unread bytes come first. A reading out of step (shifted by some empty texts
// made of the zero flags before a record) ends short of the file's end, with
// a stretch left over there, and so loses to the true one. No text is
// decoded while the ways are weighed: every place of a damaged stretch is
// tried, and one record can hold a text of megabytes.

// Where one record lies in the bytes.
struct Record_Span {
    qsizetype start = 0;
    qsizetype end = 0;
};

namespace record_file_detail {

// Records before the first damage whose reading is weighed again with the
// damage's: a reading that went out of step there may have read one or two
// records that are none.
inline constexpr int k_reread = 3;

// The end of the record as written at from; -1 for none.
template <class Written>
qsizetype written_end(const QByteArray &bytes, qsizetype from, Written &written, Nul_Finder &nuls)
{
    Record_Reader in(bytes, from, Record_Reader::Nul_Texts::Damage, &nuls);
    const bool as_written = written(in);
    return as_written && in.ok() && in.pos() > from ? in.pos() : -1;
}

// What a way of reading has left unread so far: ordered so that the least is
// the best reading.
struct Unread {
    qint64 bytes = 0;
    qint64 stretches = 0;
    quint64 places = 0; // the sum of their places

    bool operator<(const Unread &o) const
    {
        return std::tie(bytes, stretches, places) < std::tie(o.bytes, o.stretches, o.places);
    }
};

// A way of reading up to some place: what it left unread and the last record
// it read (an index into the records taken; -1 for none).
struct Way {
    Unread unread;
    qsizetype last = -1;
};

struct Taken {
    Record_Span span;
    qsizetype before = -1; // the record read before it, -1 for none
};

inline void keep_better(std::optional<Way> *have, const Way &way)
{
    if (!*have || way.unread < (*have)->unread)
        *have = way;
}

// Whether records as written follow one another from a place to the end of
// the bytes, remembered for every place a walk passed: each chain of records
// is walked once however often its places are asked about.
template <class Written> class Chains_To_End {
public:
    Chains_To_End(const QByteArray &bytes, Written &written, Nul_Finder &nuls)
        : bytes_(bytes), written_(written), nuls_(nuls)
    {
    }

    // end: where the record at from ends.
    bool from(qsizetype from, qsizetype end)
    {
        std::vector<qsizetype> passed{from};
        bool reaches = false;
        for (qsizetype p = end;;) {
            if (p == bytes_.size()) {
                reaches = true;
                break;
            }
            if (const auto known = known_.constFind(p); known != known_.cend()) {
                reaches = *known;
                break;
            }
            const qsizetype next = written_end(bytes_, p, written_, nuls_);
            if (next < 0)
                break;
            passed.push_back(p);
            p = next;
        }
        for (qsizetype p : passed)
            known_.insert(p, reaches);
        return reaches;
    }

private:
    const QByteArray &bytes_;
    Written &written_;
    Nul_Finder &nuls_;
    QHash<qsizetype, bool> known_;
};

// Reads bytes[from, end of the bytes) the best way (see above) and appends its
// records to *spans and its unread stretches to *damage. The ways are weighed
// place by place until one where no record read so far runs on past it and
// records as written follow one another from it to the end of the bytes:
// every reading goes on from there alike, so it is read plainly.
template <class Written>
void read_best_way(const QByteArray &bytes, qsizetype from, Written &written, Nul_Finder &nuls,
                   QList<Record_Span> *spans, QList<Damage_Stretch> *damage, qint64 base)
{
    const qsizetype n = bytes.size();
    Chains_To_End<Written> chains(bytes, written, nuls);
    std::vector<Taken> taken;
    std::map<qsizetype, Way> by_record; // ways arriving by a record ending at the key
    std::optional<Way> at_record = Way{};
    std::optional<Way> unread_byte; // the way arriving by leaving the byte before unread
    std::optional<Way> best;
    qsizetype p = from;
    qsizetype plain_from = n;
    for (;; ++p) {
        if (p > from) {
            at_record.reset();
            if (!by_record.empty() && by_record.begin()->first == p) {
                at_record = by_record.begin()->second;
                by_record.erase(by_record.begin());
            }
        }
        best.reset();
        if (at_record)
            keep_better(&best, *at_record);
        if (unread_byte)
            keep_better(&best, *unread_byte);
        if (p == n)
            break;
        const qsizetype end = written_end(bytes, p, written, nuls);
        if (end >= 0) {
            if (by_record.empty() && chains.from(p, end)) {
                plain_from = p;
                break;
            }
            const auto have = by_record.find(end);
            if (have == by_record.end() || best->unread < have->second.unread) {
                taken.push_back({{p, end}, best->last});
                by_record[end] = Way{best->unread, qsizetype(taken.size()) - 1};
            }
        }
        std::optional<Way> next;
        if (at_record)
            next = Way{{at_record->unread.bytes + 1, at_record->unread.stretches + 1,
                        at_record->unread.places + quint64(p)},
                       at_record->last};
        if (unread_byte)
            keep_better(&next, Way{{unread_byte->unread.bytes + 1, unread_byte->unread.stretches,
                                    unread_byte->unread.places + quint64(p)},
                                   unread_byte->last});
        unread_byte = next;
    }

    // The records of the best way, back to front, then the stretches between.
    QList<Record_Span> read;
    for (qsizetype i = best->last; i >= 0; i = taken[size_t(i)].before)
        read.append(taken[size_t(i)].span);
    std::reverse(read.begin(), read.end());
    qsizetype after = from;
    for (const Record_Span &s : std::as_const(read)) {
        if (s.start > after)
            damage->append({base + after, s.start - after});
        spans->append(s);
        after = s.end;
    }
    if (p > after)
        damage->append({base + after, p - after});
    for (qsizetype q = plain_from; q < n;) {
        const qsizetype end = written_end(bytes, q, written, nuls);
        spans->append({q, end});
        q = end;
    }
}

} // namespace record_file_detail

// Appends where the records of bytes lie to *spans, read the best way past
// any damage (see above), and returns the stretches left unread (none when
// the bytes read whole), their places counted from base (where bytes stand in
// their file).
template <class Written>
QList<Damage_Stretch> Read_Record_Spans(const QByteArray &bytes, QList<Record_Span> *spans,
                                        Written written, qint64 base = 0)
{
    using namespace record_file_detail;
    QList<Damage_Stretch> damage;
    Nul_Finder nuls;
    const qsizetype first = spans->size();
    qsizetype p = 0;
    while (p < bytes.size()) {
        const qsizetype end = written_end(bytes, p, written, nuls);
        if (end < 0)
            break;
        spans->append({p, end});
        p = end;
    }
    if (p == bytes.size())
        return damage;
    // The last few records are weighed again with the damage.
    const qsizetype again = std::max(first, spans->size() - k_reread);
    const qsizetype from = again < spans->size() ? (*spans)[again].start : p;
    spans->resize(again);
    read_best_way(bytes, from, written, nuls, spans, &damage, base);
    return damage;
}

// Appends the records of bytes to *records, read the best way past any
// damage, and returns the stretches left unread (see Read_Record_Spans).
// read_one(in, &rec) decodes one record that written found as written.
template <class Rec, class Read, class Written>
QList<Damage_Stretch> Parse_Records(const QByteArray &bytes, QList<Rec> *records, Read read_one,
                                    Written written, qint64 base = 0)
{
    QList<Record_Span> spans;
    const QList<Damage_Stretch> damage = Read_Record_Spans(bytes, &spans, written, base);
    records->reserve(records->size() + spans.size());
    for (const Record_Span &s : std::as_const(spans)) {
        Record_Reader in(bytes, s.start);
        Rec rec;
        read_one(in, &rec);
        records->append(std::move(rec));
    }
    return damage;
}

// Reads the file at path whole and appends its records to *records, reading
// past damage (Parse_Records, with written). The report tells whether the
// file was missing, unreadable, damaged (and where) or read whole, and counts
// the records appended that counted(rec) holds for. The load is noted
// (Note_Load), so that a damaged file is not written over before it has its
// copy.
template <class Rec, class Read, class Counted, class Written>
Load_Report Load_Record_File(const QString &path, QList<Rec> *records, Read read_one,
                             Counted counted, Written written)
{
    QByteArray bytes;
    Load_Report found;
    switch (Read_Data_File(path, &bytes)) {
    case File_Read::Missing:
        break;
    case File_Read::Unreadable:
        found.state = Load_Report::State::Unreadable;
        break;
    case File_Read::Read: {
        const qsizetype first = records->size();
        found.stretches = Parse_Records(bytes, records, read_one, written);
        found.state =
            found.stretches.isEmpty() ? Load_Report::State::Whole : Load_Report::State::Damaged;
        found.records = int(std::count_if(records->cbegin() + first, records->cend(), counted));
        break;
    }
    }
    Note_Load(path, found);
    return found;
}
