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
#include <vector>

// The reading of a file of records back to back (collection, contacts,
// tracks, day pages, the lines of a pick list). written(in) passes over one
// record without decoding it and tells whether it is as a save writes it, in
// every check a save's record passes (a live flag, flags and dates a save
// writes, no NUL in a text, a long text's length in its long form only,
// every length within the bytes, a numbered contact, a track of a named disc
// numbered 1 to 999, a whole day): a record that fails one is damage,
// wherever it stands, and so is a record of nothing but zero bytes.
//
// A file is walked once, record after record, from its start. Where that
// walk meets damage (a lost disk block, zeros a crash left, bytes of another
// file, bytes inserted or copied over others), every way of reading the rest
// as records and stretches left unread is weighed, and the way that leaves
// the least unread wins: its unread bytes, each stretch counted as one byte
// less than the smallest record a save writes (a way that splits the damage
// into one place more must read at least a record more). Of two ways that
// leave as much, the one that read on further wins, then the one whose
// unread bytes come later. When some way's last record ends where the file
// does, the way read must end so too (or in the zero bytes ending it). A
// reading out of step (shifted by some empty texts made of the zero flags
// ending the record before) leaves a stretch more, at the file's end; a
// record made of a damaged record's bytes and the start of the intact one
// after it leaves that one's end unread: both lose to the true reading. A
// record as written that another, starting a few bytes later, nearly
// matches (ending as many bytes later) is that one read early, and is not
// read: taking in the last bytes before it, it may read a byte or two more.
//
// The records the walk read before the damage are kept, but the last few
// are weighed again when a record as written starts inside one of them and
// records follow one another from it to the file's end (a damaged record, as
// it now reads, may run into the intact one after it). A record that takes
// nothing but zero bytes of them, and starts with two, is not read: the zero
// flags and empty texts ending a record read as empty texts too, so a
// damaged record read from there (its first bytes made zeros, most often)
// would cost the intact one the walk read in step. The walk may also have read out of step
// without noticing, since some bytes inserted before the damage: when it ends short of the file's
// end by less than a record, or when a record as written starts a few bytes after one of its
// records (the shifted records of a collection pass every check where the memo colour puts -1 under
// Live and no record holds a date). Then every way is weighed from the file's start.
//
// No text is decoded while the ways are weighed: every place of a damaged
// stretch is tried, and one record can hold a text of megabytes.

// Where one record lies in the bytes.
struct Record_Span {
    qsizetype start = 0;
    qsizetype end = 0;
};

namespace record_file_detail {

// The end of the record as written at from; -1 for none. A record of
// nothing but zero bytes is none: it is what a block of zeros reads as (a
// lost disk block, a file a crash extended).
template <class Written>
qsizetype written_end(const QByteArray &bytes, qsizetype from, Written &written, Nul_Finder &nuls)
{
    Record_Reader in(bytes, from, Record_Reader::Nul_Texts::Damage, &nuls);
    const bool as_written = written(in);
    if (!as_written || !in.ok() || in.pos() == from)
        return -1;
    const bool zeros = std::all_of(bytes.constData() + from, bytes.constData() + in.pos(),
                                   [](char c) { return c == 0; });
    return zeros ? -1 : in.pos();
}

// The last records of the walk that are weighed again with the damage after
// them, when another record crosses one of them (see Read_Record_Spans).
inline constexpr qsizetype k_reread = 3;

// What a way of reading has left unread so far, weighed (see above): the
// least is the best reading.
struct Unread {
    qint64 weight = 0;       // its bytes, and a smallest record less one a stretch
    qsizetype last_end = -1; // where its last record read ends
    quint64 places = 0;      // the sum of the places of its unread bytes

    // Of two ways as light, the one that read on further, then the one whose
    // unread bytes come later (in step from the start the longer), wins.
    bool operator<(const Unread &o) const
    {
        if (weight != o.weight)
            return weight < o.weight;
        if (last_end != o.last_end)
            return last_end > o.last_end;
        return places > o.places;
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

// How far records as written follow one another from a place: the end of
// the last of them (the place itself when no record starts there),
// remembered for every place a walk passed, so that each run of records is
// walked once however often its places are asked about.
template <class Written> class Runs {
public:
    Runs(const QByteArray &bytes, Written &written, Nul_Finder &nuls)
        : bytes_(bytes), written_(written), nuls_(nuls)
    {
    }

    qsizetype from(qsizetype p)
    {
        std::vector<qsizetype> passed;
        qsizetype reach = p;
        for (;;) {
            if (const auto known = known_.constFind(reach); known != known_.cend()) {
                reach = *known;
                break;
            }
            const qsizetype next = written_end(bytes_, reach, written_, nuls_);
            if (next < 0)
                break;
            passed.push_back(reach);
            reach = next;
        }
        for (qsizetype q : passed)
            known_.insert(q, reach);
        return reach;
    }

private:
    const QByteArray &bytes_;
    Written &written_;
    Nul_Finder &nuls_;
    QHash<qsizetype, qsizetype> known_;
};

// True when the walk could have gone out of step without noticing: a record
// as written starts two, four or six bytes after the start of one of its
// records (the walk then read one to three empty texts made of zeros
// inserted before the true record: in a collection whose memo colour puts -1
// under Live and whose records hold no dates, such a reading passes every
// check). A few walks a record, and only for a damaged file.
template <class Written>
bool reads_out_of_step(const QByteArray &bytes, const QList<Record_Span> &spans, qsizetype first,
                       Written &written, Nul_Finder &nuls)
{
    for (qsizetype i = first; i < spans.size(); ++i)
        for (qsizetype later : {2, 4, 6})
            if (spans[i].start + later < spans[i].end &&
                written_end(bytes, spans[i].start + later, written, nuls) >= 0)
                return true;
    return false;
}

// True when a record as written starts too within eight bytes after from:
// which of the two is in step only the rest of the bytes can tell (a record
// read some bytes early takes in the last bytes of the one before, zero flags
// or damage).
template <class Written>
bool shifted_too(const QByteArray &bytes, qsizetype from, Written &written, Nul_Finder &nuls)
{
    for (qsizetype later = 1; later <= 8 && from + later < bytes.size(); ++later)
        if (written_end(bytes, from + later, written, nuls) >= 0)
            return true;
    return false;
}

// True when the record as written at [from, end) is a record read early: another
// starts one to eight bytes later and ends one to eight bytes after it,
// no more than two bytes shorter. The earlier reading takes in the last
// bytes before the true record (the empty texts ending the record before it,
// or damage) and leaves out its last field, so it reads about as many bytes
// and can win by a byte or two. Lines have no fields: a pick list has none.
template <class Written>
bool read_early(const QByteArray &bytes, qsizetype from, qsizetype end, Written &written,
                qsizetype smallest, Nul_Finder &nuls)
{
    if (smallest <= 1)
        return false;
    for (qsizetype later = 1; later <= 8 && from + later < bytes.size(); ++later) {
        const qsizetype other = written_end(bytes, from + later, written, nuls);
        if (other > end && other - end <= 8 && (other - from - later) + 2 >= end - from)
            return true;
    }
    return false;
}

// True when p lies inside one of the walk's records (weighed again), every
// byte from p to that record's end is zero and so are the first two from p.
// A record's last fields (zero flags, empty texts) read as empty texts just
// as well: a record starting there takes them for its first texts, and its
// start tells nothing. The walk read that record in step with the ones
// before it: it keeps them. (A lone zero byte before one that is not zero
// is more often the first byte of a record the walk's last one, damaged, now
// runs into: a day's number.)
inline bool in_zeros_ending(const QByteArray &bytes, const QList<Record_Span> &walked, qsizetype p)
{
    return std::any_of(walked.cbegin(), walked.cend(), [&](const Record_Span &w) {
        const qsizetype zeros_to = std::min(bytes.size(), std::max(w.end, p + 2));
        return w.start < p && p < w.end &&
               std::all_of(bytes.constData() + p, bytes.constData() + zeros_to,
                           [](char c) { return c == 0; });
    });
}

// Reads bytes[from, end of the bytes) the best way (see above) and appends its
// records to *spans and its unread stretches to *damage. The ways are weighed
// place by place until one where no record read so far runs on past it and
// records as written follow one another from it to the end of the bytes:
// every reading goes on from there alike, so it is read plainly.
//
// When some way's last record ends where the bytes do, a way must read on to
// there: its last record ends at the end or in the zero bytes ending the
// bytes (zeros a crash appended, which a record may take in at its end). A
// record made of a damaged record's bytes and the start of the intact one
// after it leaves the rest of that one unread: it loses to the true one.
// walked: the records of the walk weighed again (in_zeros_ending).
template <class Written>
qsizetype read_best_way(const QByteArray &bytes, qsizetype from, qsizetype failed,
                        bool take_up_again, Written &written, qsizetype smallest, Nul_Finder &nuls,
                        QList<Record_Span> *spans, QList<Damage_Stretch> *damage, qint64 base,
                        const QList<Record_Span> &walked = {})
{
    const qint64 stretch = std::max<qint64>(0, smallest - 1);
    const qsizetype n = bytes.size();
    // Where the zero bytes ending the bytes begin.
    qsizetype zeros = n;
    while (zeros > from && bytes[zeros - 1] == 0)
        --zeros;

    quint64 places_after = 0; // the sum of the places from here to the end
    for (qsizetype q = from; q < n; ++q)
        places_after += quint64(q);

    Runs<Written> runs(bytes, written, nuls);
    std::vector<Taken> taken;
    std::map<qsizetype, Way> by_record; // ways arriving by a record ending at the key
    // The bytes before from may be a stretch left unread already: leaving
    // more unread then makes no stretch more.
    const bool unread_before =
        !damage->isEmpty() && damage->last().at + damage->last().length == base + from;
    std::optional<Way> at_record;
    std::optional<Way> unread_byte; // the way arriving by leaving the byte before unread
    (unread_before ? unread_byte : at_record) = Way{};
    std::optional<Way> best;
    std::optional<Way> to_end; // the best way whose last record ends in the zeros
    bool at_end = false;       // some way's last record ends where the bytes do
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
        if (at_record && at_record->last >= 0 && p >= zeros) {
            keep_better(&to_end, Way{{at_record->unread.weight + (n - p) + (p < n ? stretch : 0), p,
                                      at_record->unread.places + places_after},
                                     at_record->last});
            at_end = at_end || p == n;
        }
        best.reset();
        if (at_record)
            keep_better(&best, *at_record);
        if (unread_byte)
            keep_better(&best, *unread_byte);
        if (p == n) {
            if (at_end)
                best = to_end;
            break;
        }
        places_after -= quint64(p);
        qsizetype end = written_end(bytes, p, written, nuls);
        if (end >= 0 && (in_zeros_ending(bytes, walked, p) ||
                         read_early(bytes, p, end, written, smallest, nuls)))
            end = -1;
        if (end >= 0) {
            // Past the damage, where no record read so far runs on past this
            // place: every way goes on from here alike, to the end of the
            // bytes, or (taking up again) as the walk reads.
            const qsizetype reach = runs.from(p);
            if (by_record.empty() && p > failed &&
                (reach == n || (take_up_again && !shifted_too(bytes, p, written, nuls)))) {
                plain_from = p;
                break;
            }
            // Records follow one another from here to the end (or into the
            // zeros ending the bytes): a record that runs on into this one by
            // less than the part of it before this place, and whose reading
            // stops short of there, is not read (a damaged record that now
            // reads on into this intact one, or one made of damage and its
            // start). One crossing its last six bytes only may be this
            // record's neighbour, and this its successor read out of step; one
            // starting a little before this may be this read out of step: the
            // weighing tells.
            if (reach >= zeros)
                for (auto it = by_record.begin(); it != by_record.end();) {
                    const qsizetype start = taken[size_t(it->second.last)].span.start;
                    const bool runs_into = it->first > p + 6 && p - start > it->first - p;
                    it = runs_into && runs.from(it->first) < zeros ? by_record.erase(it)
                                                                   : std::next(it);
                }
            const auto have = by_record.find(end);
            if (have == by_record.end() || best->unread < have->second.unread) {
                taken.push_back({{p, end}, best->last});
                by_record[end] = Way{{best->unread.weight, end, best->unread.places},
                                     qsizetype(taken.size()) - 1};
            }
        }
        std::optional<Way> next;
        if (at_record)
            next = Way{{at_record->unread.weight + 1 + stretch, at_record->unread.last_end,
                        at_record->unread.places + quint64(p)},
                       at_record->last};
        if (unread_byte)
            keep_better(&next, Way{{unread_byte->unread.weight + 1, unread_byte->unread.last_end,
                                    unread_byte->unread.places + quint64(p)},
                                   unread_byte->last});
        unread_byte = next;
    }

    // The records of the best way, back to front, and the stretches between;
    // the walk goes on from where it was stopped.
    QList<Record_Span> read;
    for (qsizetype i = best->last; i >= 0; i = taken[size_t(i)].before)
        read.append(taken[size_t(i)].span);
    std::reverse(read.begin(), read.end());
    qsizetype after = from;
    const auto unread = [&](qsizetype to) {
        if (to <= after)
            return;
        if (!damage->isEmpty() && damage->last().at + damage->last().length == base + after)
            damage->last().length += to - after;
        else
            damage->append({base + after, to - after});
    };
    for (const Record_Span &s : std::as_const(read)) {
        unread(s.start);
        spans->append(s);
        after = s.end;
    }
    unread(plain_from);
    return plain_from;
}

} // namespace record_file_detail

// Appends where the records of bytes lie to *spans, read the best way past
// any damage (see above), and returns the stretches left unread (none when
// the bytes read whole), their places counted from base (where bytes stand in
// their file). smallest: the fewest bytes a record as written takes.
template <class Written>
QList<Damage_Stretch> Read_Record_Spans(const QByteArray &bytes, QList<Record_Span> *spans,
                                        Written written, qsizetype smallest, qint64 base = 0)
{
    using namespace record_file_detail;
    QList<Damage_Stretch> damage;
    Nul_Finder nuls;
    Runs<Written> runs(bytes, written, nuls);
    const qsizetype n = bytes.size();
    for (qsizetype p = 0;;) {
        // The walk, from the start or from where the reading took up again.
        const qsizetype walked = spans->size();
        const qsizetype walk_from = p;
        while (p < n) {
            const qsizetype end = written_end(bytes, p, written, nuls);
            if (end < 0)
                break;
            spans->append({p, end});
            p = end;
        }
        if (p == n)
            return damage;
        const qsizetype failed = p;
        if ((walk_from == 0 && n - p < smallest) ||
            reads_out_of_step(bytes, *spans, walked, written, nuls)) {
            // Perhaps out of step since some place before: every way from
            // where the walk began is weighed, to the end (or to a run of
            // records that reaches it).
            spans->resize(walked);
            p = read_best_way(bytes, walk_from, walk_from - 1, false, written, smallest, nuls,
                              spans, &damage, base);
            if (p == n)
                return damage;
            continue;
        }
        // A damaged record as it now reads may run on into the intact one
        // after it, and the walk stop inside that: the last records are
        // weighed again when a record as written starts inside one of them
        // and another follows it, or records follow one another from it to
        // the end of the bytes.
        qsizetype from = p;
        qsizetype again = spans->size();
        QList<Record_Span> weighed_again;
        for (qsizetype i = spans->size() - 1; i >= std::max(walked, spans->size() - k_reread); --i)
            for (qsizetype q = (*spans)[i].start + 1; q < (*spans)[i].end && again > i; ++q) {
                const qsizetype end = written_end(bytes, q, written, nuls);
                if (end >= 0 && (written_end(bytes, end, written, nuls) >= 0 || runs.from(q) == n))
                    again = i;
            }
        if (again < spans->size()) {
            from = (*spans)[again].start;
            weighed_again = spans->mid(again);
            spans->resize(again);
        }
        p = read_best_way(bytes, from, failed, true, written, smallest, nuls, spans, &damage, base,
                          weighed_again);
        if (p == n)
            return damage;
    }
}

// Appends the records of bytes to *records, read the best way past any
// damage, and returns the stretches left unread (see Read_Record_Spans).
// read_one(in, &rec) decodes one record that written found as written.
template <class Rec, class Read, class Written>
QList<Damage_Stretch> Parse_Records(const QByteArray &bytes, QList<Rec> *records, Read read_one,
                                    Written written, qsizetype smallest, qint64 base = 0)
{
    QList<Record_Span> spans;
    const QList<Damage_Stretch> damage = Read_Record_Spans(bytes, &spans, written, smallest, base);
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
// past damage (Parse_Records, with written and smallest). The report tells
// whether the file was missing, unreadable, damaged (and where) or read
// whole, and counts
// the records appended that counted(rec) holds for. The load is noted
// (Note_Load), so that a damaged file is not written over before it has its
// copy.
template <class Rec, class Read, class Counted, class Written>
Load_Report Load_Record_File(const QString &path, QList<Rec> *records, Read read_one,
                             Counted counted, Written written, qsizetype smallest)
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
        found.stretches = Parse_Records(bytes, records, read_one, written, smallest);
        found.state =
            found.stretches.isEmpty() ? Load_Report::State::Whole : Load_Report::State::Damaged;
        found.records = int(std::count_if(records->cbegin() + first, records->cend(), counted));
        break;
    }
    }
    Note_Load(path, found);
    return found;
}
