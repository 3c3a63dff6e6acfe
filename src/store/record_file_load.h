#pragma once

#include "store/damaged_files.h"
#include "store/record_io.h"
#include "store/short_of_memory.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <thread>
#include <vector>

// The reading of a file of records back to back (collection, contacts,
// tracks, day pages, the lines of a pick list). written(in) passes over one
// record without decoding it and tells whether it is as a save writes it, in
// every check a save's record passes (a live flag, flags and dates a save
// writes, no NUL in a text, a long text's length in its long form only,
// every length within the bytes, a numbered contact, a track of a named disc
// numbered 1 to 999, a whole day): a record that fails one is damage,
// wherever it stands, and so is a record of nothing but zero bytes. A record
// that fails only because the loading leaves it out (a collection record not
// live, a contact marked deleted) is passed over without a word, as the
// loading always has: written says so (Record_Found::Skipped).
//
// A file that walks whole, record after record, is read so. Any other is
// weighed: of every way of reading it as records and stretches left unread,
// the one that leaves the least unread wins. A way weighs its unread bytes,
// each stretch one byte less than the smallest record a save writes more (a
// way that splits the damage into one place more must read at least a record
// more). The zero bytes ending the file (zeros a crash appended after the
// records) weigh nothing past the end of every record as written that a way
// may read (one not refused below); before that end they weigh their bytes.
// A stretch that starts among them pays no stretch of its own, wherever it
// starts: they are still named as unread. A record's own last bytes are
// never free zeros: a contact ends in empty texts, and a way that leaves
// them unread pays for each. Of two ways as light, the one whose last record
// ends further on wins, then the one whose unread bytes come earlier: damage
// most often comes before what it puts out of step (bytes inserted, zeros
// read as a record's first empty texts), so a reading that takes it in and
// leaves the end of the intact record after it unread is the later one.
//
// Records the loading skips. One that a reading out of step finds by chance
// (a collection record not live: read a few bytes late, a record finds a
// zero flag under Live) weighs as its bytes left unread would, but makes no
// stretch and is not named: it is read only where a record read, or the
// file's start, comes right before it (inside damage its bytes are unread
// like any), and a reading out of step made of such records gains nothing.
// One that no reading out of step finds by chance (a contact marked
// deleted: its id is the one byte "*" after a length of one, which neither
// the digits nor the empty texts ending a contact read as) holds its place
// as one the loading keeps does: it is read wherever it stands, weighs
// nothing read, and stands as a kept one wherever a rule below asks what
// stands in step. Were its bytes weighed as unread, contacts read from the
// digits ending a live one, through deleted ones (each read a text early,
// its "*" taken for a title), would be lighter than the truth: they would
// cost the live contact before them, anywhere in a file, and show deleted
// contacts as live ones. Below, "kept" means either.
//
// Refusals narrow the records a way may read. A record read early: a record
// as written that another, starting one to eight bytes later, nearly matches
// (kept, ending one to eight bytes after it, at most two bytes shorter, with
// records going on where it ends) is that one read early: taking in the last
// bytes before the true record (the zero flags of the one before, or damage)
// and leaving out its last field, it would read a byte or two more and win.
// (The other must be kept: read a few bytes late, a collection record finds
// a zero flag under Live and passes for one the loading skips.) Records that
// end with texts (contacts) are read early by whole texts: a contact read
// from the digits ending the one before (a post code, a phone number, taken
// for its id) leaves out its own last texts, a country or a post code of its
// own at most; so one that another, starting one to 32 bytes later, outruns
// by one to 32 bytes is that one read early too, unless every such other is
// itself refused (see "Taken back", below), or it starts at the file's start
// or where a record ends that itself starts at a place in step (below): two
// in step lead to it. Such a record is read all the same: a digit text of
// its own (a work phone number) taken for an id starts a chance record whose
// other texts are empty and which runs on into the damage after it, and
// refused for that, the intact record would be lost to a record the bytes
// never held, the reading heavier than reading every record outside the
// damage. One record in step before it is not enough: a contact read from
// the digits ending an intact one, through the damaged one after it, ends
// where another read from the damaged one's last digits starts, read early
// of the intact contact after; read, that one would lead the first on
// further than the intact one it starts in reaches back, and cost both
// intact ones (the overlaps, below).
//
// The four refusals that follow hold only for a record that does not start
// at a place in step: the file's start, or the end of a record refused on
// none of the grounds before the overlaps (read early, and these four) that
// the loading keeps (or that holds its place so), or that it skips and that
// itself starts at a place in step. A record refused marks none: records
// read ten bytes early, each where the one before ends, would otherwise run
// in step with one another through a whole file. Nor does a collection
// record the loading skips outside a run from the file's start or from a
// kept one's end: read a few bytes late, a record finds a zero flag under
// Live and passes for one not live, anywhere in damage (a record not live,
// found inside zeros written over a file, would otherwise let zeros after it
// read as a record in step, below).
//
// A contact marked deleted read early. A contact not at a place in step one
// of whose texts after its own id is a deleted contact's id "*", or ends in
// it, wherever in the contact, is that deleted one read early, whatever it
// ends at, and is not read: a contact read from damage, or from the digits
// ending a live one, through a deleted one would show the deleted one's name
// and fields as a live contact's. Damage to the deleted one's last bytes
// makes it none as written, but its id still shows where it starts: no
// reading out of step finds it by chance. Bytes inserted between the id's
// length and its "*" leave the "*" ending a text of a contact read from them
// (the next text's length after it, most often zero bytes, ends any text
// that holds it). A contact in step is read all the same: a collector may
// type "*" into a field, or end one with it (one that does, standing right
// after damage, is not read: its bytes are named unread). No rule keeps out
// a deleted contact whose "*" the damage wrote over: nothing shows where it
// starts then, and read as a live one (a digit for its "*") or inside a
// contact read early through it, its texts come back as a live contact's.
//
// A collection record not live read early. A record kept, not at a place in
// step, that starts two, four or six zero bytes before one the loading
// skips, and ends where that one ends, or before it where no record starts
// that is not read early itself, is that one read early, and is not read:
// the zeros are the last bytes of the record before (its zero flags), taken
// for its first empty texts, and read so the record not live would come
// back live, its texts moved into other fields and its Live taken from
// another flag. (The rule "read early" above asks that the later record be
// kept, and one not live is not.) Read early itself, there: a record read
// early of a kept one (as the rule "read early" has it, whether or not
// records go on where the kept one ends), and the next record not live,
// read as early, by this same rule, so that a run of records not live, read
// early one after another, is refused from its end back, whatever stands in
// step. No place in the zeros ending the bytes is one where a record starts
// (a record of zero bytes is none): the last record of a file, not live,
// read early ends there, and the intact record it starts in is read.
// Bytes inserted right before a record not live (zeros, most often) put the
// record read early at the end of the one before, a place in step: there it
// is not read either where the bytes at its end show what it is, a record
// read early of a kept one starting there (records going on where the kept
// one ends), or, where none starts there, a kept record not read early
// starting where the one the loading skips ends, or the bytes ending there.
// A live record whose first texts are empty finds one the loading skips
// read a few bytes late as well (a zero flag under Live), but that one ends
// as many bytes past it or more, and the record after the live one starts
// where it ends, its true next record, which is never read early: the rule
// leaves it be, but where that record is damaged too (with damage before
// the live one, or with bytes of its own where the one read late ends), or
// where the live one is the last of its file with zeros a crash appended
// after it (its end then lies in the zeros ending the bytes). Nothing there
// tells such a live record from a record not live read early with damage
// after it; where it stands at a place in step, it is read, and a record
// not live read early there is shown live (docs/data-files.md says how
// often).
//
// A record holding no text. A collection record whose every text is empty
// (as a collector may save one) and a day page whose every cell is empty are
// read only at a place in step: inside damage, zeros read as their empty
// texts, with another record's last bytes where they end (a Live value, a
// day), would make a record that never was and win by its bytes. No other
// kind has such records: a contact holds its number, a track its disc's
// name, and a pick list's line starts only where another ends. Such a
// record standing right after damage is not read either: zeros written over
// a record's texts, ending in its last fields, read just as it does, and of
// a blank record left unread and one made of zeros shown and saved as live,
// the first is the lesser harm. Its bytes are named unread with the damage
// before it, and the copy of the damaged file holds them.
//
// A record starting in the zeros ending one in step. Where a kept record
// starts at the file's start or where another not refused ends, or one the
// loading skips starts at a place in step, its last fields (zero flags,
// empty texts) read as empty texts just as well, and a record starting
// there, at least two zero bytes before its end (and not at a place in
// step), is not read: made of them and of the damage after, it would cost
// the intact record it starts in. Nor is one starting anywhere inside such a
// record, itself kept and not refused (and not at a place in step), that
// runs on past its end over zero bytes alone: made of its last texts (a
// digit text taken for an id) and of zeros inserted or appended after it,
// read as empty texts to any length, it would cost it too. (A kept record
// marks its zeros so after any record not refused, one the loading skips
// found by chance included: marked only at places in step, they lost intact
// records in more collection files damaged at records the loading skips. A
// record the loading skips marks them only at a place in step: one after
// another, records read a few bytes late would hold off the intact record
// after a damaged one; deleted ones as written, read in step, hold off a
// record read early from their last zeros.)
//
// And records that overlap. A record not refused above is in step with the
// one before where it starts at the file's start or where a record not
// refused above ends; it is in step with what follows where it ends at a
// record not read early, at the file's end or in the zeros ending it, and
// led on where a record starts there. A run in step is of kept records not
// read early, each starting where the one before ends: back from a record's
// end to the furthest place such a run reaches it from (its own start when
// none does), on from its start to where the run it leads on ends (its own
// end when it is not in step with what follows). How far a run reaches is
// its bytes, wherever it stands: one from the file's start reaches back to
// the file's start, one led into the zeros ending the file, or to its end,
// reaches on to its last record's end, and no further. (Counted as reaching
// as far as can be, a record made of the last texts of an intact contact,
// the contact after it that a cut left short and the zeros a crash appended
// would reach on as far as that intact contact reaches back from the
// file's start, and cost it.) Only a kept record not refused above holds
// another off (and, in the last case below, one the loading skips):
// - a record not in step with what follows that ends inside one led on,
//   whose run on reaches further than its own run back, is not read; and a
//   record not in step with the one before that starts inside one that is,
//   whose run back reaches further than its own run on, is not read. Of two
//   records in step on one side each, one reaching into the other, the
//   bytes show the one that stands in the longer run: a block of another
//   file written over records brings whole records of its own, and the last
//   of them runs on into the intact record after the block; a contact read
//   from the digits ending an intact one runs on into the damage after it,
//   and may be led on by records a block brought there. Where the two
//   overlap by eight bytes or fewer, neither holds the other off by its
//   run: a damaged length or flag makes a record a few bytes longer than
//   written, read from its own start in step, and its run back would cost
//   the intact record after it.
// - a record in step on neither side that starts more than eight bytes
//   inside one in step on either side, or ends more than eight bytes inside
//   one in step with what follows, is not read. It has only the overlap to
//   show for it and reaches on into the damage, where it would read damaged
//   bytes as a record's and win by them. An overlap of eight bytes or fewer
//   shows nothing: a contact made of an intact one's last text (taken for
//   its id) and of the zeros over the next one's id length and id (taken
//   for empty texts) starts inside that intact one's last bytes and is led
//   on by the contact after, and an intact record with damage on both sides
//   is in step on neither; held off by such an overlap it would be lost.
//   (A damaged length makes a record a few bytes longer, as above.)
// - and so is one in step on neither side that starts inside a record the
//   loading skips that starts at a place in step (not refused), more than
//   eight bytes before that one ends, with a byte not zero between their
//   starts: the bytes show a record where the one the loading skips starts,
//   and read a few bytes late, into the damage after it, a record not live
//   finds a -1 under Live there and would come back live. Zeros inserted
//   at a place in step, read as a record's first empty texts, make one the
//   loading skips by chance there, with the intact record after them
//   starting inside it past those zeros alone: it holds none off.
// A record refused as read early, as a deleted contact read early or a
// collection record not live read early, as holding no text or as starting
// in the zeros ending one in step holds none off: it is not read, and the
// bytes it overlaps may hold the truth. One refused only for an overlap
// still does: the bytes show it in step where it is.
//
// Taken back. A refusal as read early by whole texts, or for an overlap,
// whose every reason (each record the refused one is read early of, or
// overlaps and is held off by) is itself refused, on any ground, is taken
// back, and all the refusals are weighed again with it taken back, until no
// more is: a record is never refused in favour of records none of which is
// read. Refused, they show no more where records stand than the bytes show
// of the record held off, and both left unread, the reading would leave more
// unread than reading every record outside the damage. (A contact read from
// a phone number that runs past the end of an intact contact, itself refused
// for an overlap, would otherwise cost that intact contact as read early by
// whole texts.) Taken back, a record may hold others off in turn, and refuse
// the last unrefused reason of a refusal that stood; so the weighing goes on
// until none is taken back. (Two intact contacts after damage, each looking
// read early by whole texts of a contact read from its own phone number: the
// second one's runs on through a deleted contact's "*" and is refused, so
// the second is read; read, it holds off the first one's, which ends inside
// it, and only then is the first read.) The other refusals stand whatever
// becomes of other records: each rests on the record's own bytes and those
// right around it.

// The weighing is exact: every way over every byte place. The records as
// written are found first, in one pass over the bytes (a large file in parts
// side by side), with no text decoded: every place is tried but those the
// written shows no record can start at (a first text running past the next
// NUL; a place too far before the next NUL, start_reach), and one record
// can hold a text of megabytes. The weighing then stands only where a record
// starts or ends, and its shortcuts (below, each with why it drops no
// lighter way) keep it to one pass over those places.

// Where one record lies in the bytes; kept false for one the loading skips.
struct Record_Span {
    qsizetype start = 0;
    qsizetype end = 0;
    bool kept = true;
};

namespace record_file_detail {

// A written that knows its record starts with a text says so
// (starts_with_text): no record starts where that text's length runs past
// the next NUL, and the weighing passes such places without a look.
template <class Written> constexpr bool starts_with_text()
{
    if constexpr (requires { Written::starts_with_text; })
        return Written::starts_with_text;
    else
        return false;
}

// A written that knows its record ends with texts says so (ends_with_texts):
// read early, such a record leaves out its own last texts.
template <class Written> constexpr bool ends_with_texts()
{
    if constexpr (requires { Written::ends_with_texts; })
        return Written::ends_with_texts;
    else
        return false;
}

// A written whose skipped records no reading out of step finds by chance
// says so (skipped_holds_place): such a record holds its place in the
// weighing as one the loading keeps does (see above).
template <class Written> constexpr bool skipped_holds_place()
{
    if constexpr (requires { Written::skipped_holds_place; })
        return Written::skipped_holds_place;
    else
        return false;
}

// A written whose skipped records show where they start by their first
// text says whether the record as written at a place holds that text as one
// of its own after its first (holds_skipped_start: a contact marked deleted
// starts with its id "*", no text a reading out of step finds by chance):
// such a record, out of step, is that one read early (see above).
template <class Written> bool holds_skipped_start(const QByteArray &bytes, qsizetype from)
{
    if constexpr (requires(Record_Reader & in) { Written::holds_skipped_start(in); }) {
        Record_Reader in(bytes, from);
        return Written::holds_skipped_start(in);
    } else {
        return false;
    }
}

// A written whose records may hold no text at all says where their texts
// lie: empty_texts bytes from texts_at on, every one zero in such a record
// (a collection record's 51 empty texts, from its start; a day page's cells,
// after its day); 0 where every record holds a text.
template <class Written> constexpr qsizetype empty_texts()
{
    if constexpr (requires { Written::empty_texts; })
        return Written::empty_texts;
    else
        return 0;
}

template <class Written> constexpr qsizetype texts_at()
{
    if constexpr (requires { Written::texts_at; })
        return Written::texts_at;
    else
        return 0;
}

// A written whose record can start in bytes without a NUL only near where
// they end says so (start_reach(largest): how near, given the largest number
// any two of those bytes read as, little-endian; larger for a larger one):
// no record as written starts at a place from which the bytes without a NUL
// run on that far or further, and the search passes such places without a
// look. (A text of megabytes would else be read as records from every one
// of its places.)
template <class Written> constexpr bool has_start_reach()
{
    return requires
    {
        Written::start_reach(quint16{});
    };
}

template <class Written> Record_Found found_by(Written &written, Record_Reader &in)
{
    if constexpr (std::is_same_v<std::invoke_result_t<Written &, Record_Reader &>, bool>)
        return written(in) ? Record_Found::Kept : Record_Found::None;
    else
        return written(in);
}

// The record as written at a place: its end (-1 for none), whether the
// loading keeps it, and whether it weighs and holds its place as one kept
// (one kept, or one skipped that no reading out of step finds by chance).
struct Found {
    qsizetype end = -1;
    bool kept = false;
    bool holds = false;
    // Marked by the weighing before it weighs (see read_best_way): read
    // early; refused so or as starting in the zeros ending one in step;
    // refused at all; in step with the one before, and where the run in
    // step it ends starts.
    bool early = false;
    bool first_refused = false;
    bool refused = false;
    bool after_step = false;
    qsizetype run_start = 0;
    // Starts at a place in step (see above).
    bool step_place = false;

    bool operator==(const Found &) const = default;
};

// The record as written at from. A record of nothing but zero bytes is none:
// it is what a block of zeros reads as (a lost disk block, a file a crash
// extended).
template <class Written>
Found found_at(const QByteArray &bytes, qsizetype from, Written &written, Nul_Finder &nuls)
{
    Record_Reader in(bytes, from, Record_Reader::Nul_Texts::Damage, &nuls);
    const Record_Found what = found_by(written, in);
    if (what == Record_Found::None || !in.ok() || in.pos() <= from)
        return {};
    if (std::all_of(bytes.constData() + from, bytes.constData() + in.pos(),
                    [](char c) { return c == 0; }))
        return {};
    return {in.pos(), what == Record_Found::Kept,
            what == Record_Found::Kept || skipped_holds_place<Written>()};
}

// False where no record as written can start: in the zeros ending the
// bytes (from zeros on), or, for a written whose record starts with a text,
// where that text would hold a NUL or run past the end. *nul keeps where the
// next NUL lies, for places asked in order.
template <class Written>
bool may_start(const QByteArray &bytes, qsizetype p, qsizetype zeros, qsizetype *nul)
{
    if (p >= zeros)
        return false;
    if constexpr (starts_with_text<Written>()) {
        const qsizetype n = bytes.size();
        if (n - p < 2)
            return false;
        const qsizetype length = qFromLittleEndian<quint16>(bytes.constData() + p);
        if (length == 0 || length == 0xFFFF)
            return true;
        if (*nul < p + 2) {
            const void *found = std::memchr(bytes.constData() + p + 2, 0, size_t(n - p - 2));
            *nul = found ? static_cast<const char *>(found) - bytes.constData() : n;
        }
        return p + 2 + length <= *nul;
    }
    return true;
}

// A place where a record as written starts, and the record.
struct Found_At {
    qsizetype at = 0;
    Found found;

    bool operator==(const Found_At &) const = default;
};

// Every record as written that starts before zeros, in the order of their
// places: the one pass over the bytes that reads records, so that the
// weighing looks only where one starts. A long stretch of bytes is searched
// in parts side by side, each with its own copy of written; passed(from,
// to) is told of the bytes each part has searched, a megabyte or more at a
// time (a record may run on into the next part: its bytes are read again
// there).
template <class Written>
std::vector<Found_At> find_records(const QByteArray &bytes, qsizetype zeros, const Written &written,
                                   const std::function<void(qsizetype, qsizetype)> &passed,
                                   qsizetype smallest_part = qsizetype(1) << 20)
{
    constexpr qsizetype k_told_step = qsizetype(1) << 20;
    const auto search = [&bytes, zeros, &passed](Written w, qsizetype from, qsizetype to,
                                                 std::vector<Found_At> *out) {
        Nul_Finder nuls;
        qsizetype nul = -1;
        qsizetype told = from;
        // Where the bytes without a NUL holding the place end, and the
        // places before skip_to, from which they run on too far for a
        // record to start (start_reach).
        qsizetype nul_free_end = -1, skip_to = -1;
        for (qsizetype p = from; p < to; ++p) {
            if constexpr (has_start_reach<Written>()) {
                if (p >= nul_free_end) {
                    const char *const d = bytes.constData();
                    const void *at = std::memchr(d + p, 0, size_t(bytes.size() - p));
                    nul_free_end = at ? static_cast<const char *>(at) - d : bytes.size();
                    skip_to = p;
                    if (nul_free_end - p >= Written::start_reach(0x0101)) {
                        quint16 largest = 0;
                        for (qsizetype q = p; q + 1 < nul_free_end && largest < 0xFFFF; ++q)
                            largest = std::max<quint16>(
                                largest, quint16(quint8(d[q]) | quint8(d[q + 1]) << 8));
                        const qsizetype reach = Written::start_reach(largest);
                        if (largest < 0xFFFF && nul_free_end - p >= reach)
                            skip_to = nul_free_end - reach + 1;
                    }
                }
                if (p < skip_to) {
                    p = std::min(skip_to, to) - 1;
                    continue;
                }
            }
            if (!may_start<Written>(bytes, p, zeros, &nul))
                continue;
            const Found f = found_at(bytes, p, w, nuls);
            if (f.end >= 0)
                out->push_back({p, f});
            if (passed && p - told >= k_told_step) {
                passed(told, p);
                told = p;
            }
        }
    };
    // Parts of smallest_part at least (a megabyte: a smaller file is
    // searched here), one for each processor.
    const qsizetype parts = std::clamp<qsizetype>(
        zeros / std::max<qsizetype>(1, smallest_part), 1,
        std::max<qsizetype>(1, qsizetype(std::thread::hardware_concurrency())));
    std::vector<std::vector<Found_At>> found(static_cast<size_t>(parts));
    Run_Parts(size_t(parts), [&](size_t i) {
        const qsizetype part = qsizetype(i);
        found[i] = {}; // a part done again starts afresh
        search(written, zeros * part / parts, zeros * (part + 1) / parts, &found[i]);
    });
    for (size_t i = 1; i < found.size(); ++i)
        found[0].insert(found[0].end(), found[i].cbegin(), found[i].cend());
    return std::move(found[0]);
}

// The records as written at places of the bytes, from the table of them:
// the weighing asks about places in order, and about a few places ahead.
class Places {
public:
    explicit Places(std::vector<Found_At> table) : table_(std::move(table)) {}

    // The record as written at p (none: end -1).
    Found at(qsizetype p) const
    {
        const auto i = std::lower_bound(table_.cbegin() + qsizetype(cursor_), table_.cend(), p,
                                        [](const Found_At &f, qsizetype q) { return f.at < q; });
        return i != table_.cend() && i->at == p ? i->found : Found{};
    }

    // The weighing stands at p: no place before it is asked about again.
    void stand_at(qsizetype p)
    {
        while (cursor_ < table_.size() && table_[cursor_].at < p)
            ++cursor_;
    }

    // The first place after p where a record as written starts (end: none).
    qsizetype next_after(qsizetype p, qsizetype end) const
    {
        for (size_t i = cursor_; i < table_.size(); ++i)
            if (table_[i].at > p)
                return std::min(table_[i].at, end);
        return end;
    }

    // Each record as written, in order, given to each(place, &found) to mark.
    template <class Each> void mark_each(Each each)
    {
        for (Found_At &f : table_)
            each(f.at, &f.found);
    }

    // Each record as written starting in (from, to), in order.
    template <class Each> bool any_between(qsizetype from, qsizetype to, Each each) const
    {
        auto i = std::upper_bound(table_.cbegin() + qsizetype(cursor_), table_.cend(), from,
                                  [](qsizetype q, const Found_At &f) { return q < f.at; });
        for (; i != table_.cend() && i->at < to; ++i)
            if (each(i->at, i->found))
                return true;
        return false;
    }

private:
    std::vector<Found_At> table_;
    size_t cursor_ = 0;
};

// A way of reading the bytes up to some place, and what it has left unread
// so far (see above). A weight below zero stands for no way at all.
struct Way {
    qint64 weight = -1;  // its unread bytes, and a smallest record less one a stretch
    quint64 places = 0;  // the sum of the places of its unread bytes
    qsizetype last = -1; // its last record: an index into the records taken, -1 for none

    bool exists() const { return weight >= 0; }
};

// Of two ways that stand alike at a place (both after a record, or both in
// a stretch left unread), the one that goes on: whatever follows, it ends
// at least as well. How far a way's last record ends does not tell here:
// the next record read sets it anew for both, and a way that reads no more
// is weighed whole where its last record ended (Whole_Way).
inline bool goes_on(const Way &a, const Way &b)
{
    return a.weight != b.weight ? a.weight < b.weight : a.places < b.places;
}

// A way of reading all the bytes, in the full order: the least weight, then
// the last record ending furthest on, then the unread bytes coming earliest.
struct Whole_Way {
    qint64 weight = -1;      // below zero: none yet
    qsizetype last_end = -1; // -1: no record read
    quint64 places = 0;
    qsizetype last = -1;

    bool better_than(const Whole_Way &o) const
    {
        if (o.weight < 0)
            return weight >= 0;
        if (weight != o.weight)
            return weight < o.weight;
        if (last_end != o.last_end)
            return last_end > o.last_end;
        return places < o.places;
    }
};

struct Taken {
    Record_Span span;
    qsizetype before = -1; // the record read before it, -1 for none
};

// The sum of the places from..to-1.
inline quint64 places_between(qsizetype from, qsizetype to)
{
    return to <= from ? 0 : quint64(from + to - 1) * quint64(to - from) / 2;
}

// Records found so far that another may not start (or end) inside of
// (see above): where each lies, how far the run in step it stands in
// reaches (support), and whether a record starts where it ends (led), not
// only the zeros ending the bytes.
class Spans_Ahead {
public:
    struct Held {
        qsizetype start = 0;
        qsizetype end = 0;
        qsizetype support = 0;
        bool led = false;
    };
    void add(const Held &h) { spans_.push_back(h); }
    // Whether one of them holds p inside it (not at its start); those ending
    // at or before p go.
    bool holds(qsizetype p)
    {
        std::erase_if(spans_, [p](const Held &s) { return s.end <= p; });
        return std::any_of(spans_.cbegin(), spans_.cend(),
                           [p](const Held &s) { return s.start < p; });
    }
    // Whether one holding p (after holds(p)) and ending after end, led on to
    // a record if asked, has more support than support; the places of all
    // such are appended to *which.
    // (Only those holding a byte not zero before p, when asked: bytes.)
    bool over(qsizetype p, qsizetype end, bool led, qsizetype support,
              std::vector<qsizetype> *which, const QByteArray *bytes = nullptr) const
    {
        bool any = false;
        for (const Held &s : spans_)
            if (s.start < p && s.end > end && (!led || s.led) && s.support > support &&
                (!bytes || std::any_of(bytes->constData() + s.start, bytes->constData() + p,
                                       [](char c) { return c != 0; }))) {
                which->push_back(s.start);
                any = true;
            }
        return any;
    }
    bool empty() const { return spans_.empty(); }

private:
    std::vector<Held> spans_;
};

// Reads the bytes the best way (see above) and appends its records to
// *spans; returns the stretches left unread, placed from base.
template <class Written>
QList<Damage_Stretch> read_best_way(const QByteArray &bytes, Written &written, qsizetype smallest,
                                    QList<Record_Span> *spans, qint64 base,
                                    const std::function<void(qsizetype, qsizetype)> &passed)
{
    const qint64 stretch = std::max<qint64>(0, smallest - 1);
    const qsizetype n = bytes.size();
    // Where the zero bytes ending the bytes begin: no record starts there
    // (one of zero bytes is none).
    qsizetype zeros = n;
    while (zeros > 0 && bytes[zeros - 1] == 0)
        --zeros;
    // Where the zeros that cost nothing begin: past the end of every record
    // a way may read. Every such record starts before zeros, so the place is
    // known once the weighing gets there; until then no byte from zeros on
    // is weighed but by a way that stops short of them, whose weight gets
    // the zeros up to there at the end (the same for every such way).
    qsizetype free_from = zeros;
    qsizetype read_end = zeros; // the furthest end of a record that may be read
    // What bytes [from, to) weigh left unread, not counting their stretch.
    const auto unread_weight = [&](qsizetype from, qsizetype to) {
        return qint64(std::max<qsizetype>(0, std::min(to, free_from) - from));
    };
    // Zeros ending the bytes make no stretch of their own.
    const auto new_stretch_cost = [&](qsizetype p) { return p < zeros ? stretch : qint64(0); };

    Places places(find_records(bytes, zeros, written, passed));
    // A record read early (see above) is not read.
    const auto followed = [&](qsizetype end) { return end >= zeros || places.at(end).end >= 0; };
    // The records whose refusal as read early by whole texts, or for an
    // overlap, was taken back: every record it was refused for is itself
    // refused (see above).
    std::set<qsizetype> early_taken_back, overlap_taken_back;
    // (Asked with records_on false, whether it matches so, whether or not
    // records go on where the later one ends.)
    const auto read_early_near = [&](qsizetype p, const Found &f, bool records_on = true) {
        if (smallest <= 1) // lines have no fields to leave out
            return false;
        for (qsizetype later = 1; later <= 8; ++later) {
            const Found g = places.at(p + later);
            if (g.holds && g.end > f.end && g.end - f.end <= 8 &&
                (g.end - p - later) + 2 >= f.end - p && (!records_on || followed(g.end)))
                return true;
        }
        return false;
    };
    // Read early by whole texts; the places of the records it is read early
    // of are appended to *which when given (all of them), else the first
    // answers.
    const auto read_early_by_texts = [&](qsizetype p, const Found &f,
                                         std::vector<qsizetype> *which) {
        bool any = false;
        if constexpr (ends_with_texts<Written>()) {
            for (qsizetype later = 1; later <= 32; ++later) {
                const Found g = places.at(p + later);
                if (g.holds && g.end > f.end && g.end - f.end <= 32) {
                    if (!which)
                        return true;
                    which->push_back(p + later);
                    any = true;
                }
            }
        }
        return any;
    };
    // Read early, as the refusals marked it (the pass that marks them asks
    // before it: read early by whole texts holds only where two records in
    // step do not lead).
    const auto read_early = [&](qsizetype, const Found &f) { return f.early; };
    // A record the loading skips read early (see above): one kept, starting
    // two, four or six zero bytes before one it skips that ends where it
    // does, or further on, while at its own end no record starts that is
    // not read early itself (of a kept one, or of one the loading skips in
    // turn: the next record not live, read as early). Told from the bytes
    // alone, whatever stands in step, so that a run of them is told from its
    // end back: the answers along a run followed are kept, so a run is
    // followed once (the others cost no more to tell again, and most places
    // are told at their first bytes). A run that ends where a record read
    // early of a kept one starts is read early even from a place in step
    // (Early::In_Step).
    enum class Early { No, Out_Of_Step, In_Step };
    std::unordered_map<qsizetype, Early> skipped_early_at;
    std::vector<qsizetype> run;
    const auto skipped_read_early = [&](qsizetype p, const Found &f) {
        if constexpr (skipped_holds_place<Written>()) {
            return Early::No;
        } else {
            if (!f.kept || p + 2 > n || bytes[p] != 0 || bytes[p + 1] != 0)
                return Early::No;
            run.clear();
            qsizetype q = p;
            Found at_q = f;
            Early early = Early::No;
            for (;;) {
                if (const auto known = skipped_early_at.find(q); known != skipped_early_at.end()) {
                    early = known->second;
                    break;
                }
                run.push_back(q);
                // Ends where the one it skips ends; or that one ends further
                // on, and the answer is the record's at its own end.
                bool ends_alike = false, runs_on = false, kept_after = false;
                for (qsizetype k = 2; at_q.kept && k <= 6 && q + k < n; k += 2) {
                    if (bytes[q + k - 2] != 0 || bytes[q + k - 1] != 0)
                        break;
                    const Found g = places.at(q + k);
                    if (g.end >= at_q.end && !g.kept) {
                        ends_alike = ends_alike || g.end == at_q.end;
                        runs_on = true;
                        const Found after = places.at(g.end);
                        kept_after = kept_after || g.end == n ||
                                     (after.kept && after.end >= 0 && !read_early_near(g.end, after));
                    }
                }
                if (ends_alike || !runs_on) {
                    early = ends_alike ? Early::Out_Of_Step : Early::No;
                    break;
                }
                // At its end: no record, where a kept one starts at the end
                // of the one it skips (In_Step), or none at all; a record read
                // early of a kept one (In_Step), or one as near a kept one
                // that nothing follows.
                const Found next = places.at(at_q.end);
                if (next.end < 0) {
                    early = kept_after ? Early::In_Step : Early::Out_Of_Step;
                    break;
                }
                if (read_early_near(at_q.end, next)) {
                    early = Early::In_Step;
                    break;
                }
                if (read_early_near(at_q.end, next, false)) {
                    early = Early::Out_Of_Step;
                    break;
                }
                q = at_q.end;
                at_q = next;
            }
            if (run.size() > 1)
                for (qsizetype r : run)
                    skipped_early_at[r] = early;
            return early;
        }
    };
    // A record holding no text at all (see above).
    const auto no_text = [&](qsizetype p) {
        constexpr qsizetype head = empty_texts<Written>();
        const qsizetype from = p + texts_at<Written>();
        return head > 0 && from + head <= n &&
               std::all_of(bytes.constData() + from, bytes.constData() + from + head,
                           [](char c) { return c == 0; });
    };
    // A record ending at end is in step with what follows: the file ends
    // there or only zeros follow, or a record not read early starts there.
    const auto on_to_record = [&](qsizetype end) {
        if (end >= zeros)
            return true;
        const Found g = places.at(end);
        return g.end >= 0 && !read_early(end, g);
    };
    // Where the run in step from p ends: records kept by the loading (or
    // holding their place so) and not read early, each starting where the
    // one before ends, up to a place where none starts or the zeros ending
    // the bytes (p itself when none starts there); remembered for every
    // place such a run passed.
    QHash<qsizetype, qsizetype> runs;
    const auto run_from = [&](qsizetype p) {
        std::vector<qsizetype> run;
        qsizetype reach = p;
        while (reach < zeros) {
            if (const auto known = runs.constFind(reach); known != runs.cend()) {
                reach = *known;
                break;
            }
            const Found f = places.at(reach);
            if (f.end < 0 || !f.holds || read_early(reach, f))
                break;
            run.push_back(reach);
            reach = f.end;
        }
        for (qsizetype q : run)
            runs.insert(q, reach);
        return reach;
    };

    // The refusals, in rounds: in each, the records read early and those
    // refused out of step, then those refused for an overlap. A refusal
    // whose every reason (the records a record is read early by whole texts
    // of, or overlaps) is itself refused is taken back, and the round is
    // weighed again, until none is: a record is not refused in favour of
    // records none of which may be read.
    std::map<qsizetype, std::vector<qsizetype>> why_early, why_overlap;
    for (;;) {
        runs.clear();
        why_early.clear();
        why_overlap.clear();
        // The records read early, and those refused out of step (a deleted
        // contact read early, a record holding no text, one starting in the
        // zeros ending one in step, one the loading skips read early).
        // Whether a record is in step with the one before, and whether it
        // starts at a place in step, depends on them. The pass looks at the
        // last bytes of records (their zeros): those it has passed are told,
        // a megabyte at a time.
        {
            // The places in step ahead, each with whether a record that
            // itself starts at a place in step ends there; the stretches
            // ahead ending records in step with zero bytes, [from, to) of the
            // places a record starting in them is refused at, and those
            // records; and the places ahead where a record not refused ends,
            // each with where the run in step ending there (of records kept,
            // or holding their place so) starts, furthest back.
            std::map<qsizetype, bool> step_places;
            std::vector<Record_Span> zero_ends, in_step;
            std::map<qsizetype, qsizetype> step_ends;
            qsizetype told = 0;
            places.mark_each([&](qsizetype p, Found *f) {
                if (passed && p - told >= (qsizetype(1) << 20)) {
                    passed(told, p);
                    told = p;
                }
                bool at_step_place = p == 0;
                // Two records in step lead here (or the file's start does).
                bool after_two = p == 0;
                while (!step_places.empty() && step_places.begin()->first <= p) {
                    if (step_places.begin()->first == p) {
                        at_step_place = true;
                        after_two = after_two || step_places.begin()->second;
                    }
                    step_places.erase(step_places.begin());
                }
                std::erase_if(zero_ends, [p](const Record_Span &z) { return z.end <= p; });
                std::erase_if(in_step, [p](const Record_Span &k) { return k.end <= p; });
                const bool in_zero_end =
                    !at_step_place &&
                    (std::any_of(zero_ends.cbegin(), zero_ends.cend(),
                                 [p](const Record_Span &z) { return z.start <= p; }) ||
                     std::any_of(in_step.cbegin(), in_step.cend(), [&](const Record_Span &k) {
                         return k.start < p && f->end > k.end &&
                                std::all_of(bytes.constData() + k.end, bytes.constData() + f->end,
                                            [](char c) { return c == 0; });
                     }));
                while (!step_ends.empty() && step_ends.begin()->first < p)
                    step_ends.erase(step_ends.begin());
                f->step_place = at_step_place;
                f->after_step = p == 0 || (!step_ends.empty() && step_ends.begin()->first == p);
                f->run_start = p > 0 && f->after_step ? step_ends.begin()->second : p;
                const bool marks = f->after_step && (f->holds || at_step_place);
                if (marks) {
                    qsizetype z = f->end;
                    while (z > p + 1 && bytes[z - 1] == 0)
                        --z;
                    if (f->end - z >= 2)
                        zero_ends.push_back({z, f->end - 1});
                }
                std::vector<qsizetype> by_texts;
                const bool near = read_early_near(p, *f);
                const bool texts = !after_two && !early_taken_back.contains(p) &&
                                   read_early_by_texts(p, *f, &by_texts);
                f->early = near || texts;
                const Early skipped_early = skipped_read_early(p, *f);
                const bool fixed =
                    near || in_zero_end || skipped_early == Early::In_Step ||
                    (!at_step_place && (holds_skipped_start<Written>(bytes, p) || no_text(p) ||
                                        skipped_early == Early::Out_Of_Step));
                f->first_refused = fixed || texts;
                if (texts && !fixed)
                    why_early[p] = std::move(by_texts);
                if (f->first_refused)
                    return;
                if (marks && f->holds)
                    in_step.push_back({p, f->end});
                // A run in step is of records kept (or holding their place
                // so): one the loading skips starts none.
                const qsizetype from = f->holds ? f->run_start : f->end;
                const auto [to, fresh] = step_ends.try_emplace(f->end, from);
                if (!fresh)
                    to->second = std::min(to->second, from);
                if (f->holds || at_step_place)
                    step_places[f->end] = step_places[f->end] || at_step_place;
            });
            if (passed && told < zeros)
                passed(told, zeros);
        }
        // Then the records that overlap one in step (see above). The records
        // that hold another off so: kept by the loading (or holding their
        // place so), not refused above, and in step with what follows (with
        // how far the run they lead on reaches, and whether a record starts
        // where they end) or with the one before (with how far the run they
        // end reaches back).
        {
            Spans_Ahead on_to, from_step, skipped_in_step;
            // Where two overlap by eight bytes or fewer, neither holds the
            // other off: a damaged length or flag makes a record a few bytes
            // longer than it was written, read from its own start, and digits
            // and zeros read as a record's first texts make one start a few
            // bytes inside the end of the intact record before it.
            constexpr qsizetype k_runs_over = 8;
            // A record from p to end that ends more than k_runs_over bytes
            // inside one starting after p in step with what follows (led: by
            // a record, not by the zeros ending the bytes, and with the run it
            // leads on reaching further than support); the places of all such
            // are appended to *which.
            const auto ends_inside_on_to = [&](qsizetype p, qsizetype end, bool led,
                                               qsizetype support, std::vector<qsizetype> *which) {
                bool any = false;
                places.any_between(p, end, [&](qsizetype q, const Found &g) {
                    if (g.holds && !g.first_refused && g.end > end && end - q > k_runs_over &&
                        on_to_record(g.end) &&
                        (!led || (g.end < zeros && run_from(g.end) - q > support))) {
                        which->push_back(q);
                        any = true;
                    }
                    return false;
                });
                return any;
            };
            places.mark_each([&](qsizetype p, Found *f) {
                const bool inside_on_to = on_to.empty() ? false : on_to.holds(p);
                const bool inside_from_step = from_step.empty() ? false : from_step.holds(p);
                const bool inside_skipped =
                    skipped_in_step.empty() ? false : skipped_in_step.holds(p);
                if (f->first_refused) {
                    f->refused = true;
                    return;
                }
                const bool followed_on = on_to_record(f->end);
                // How far the runs in step it stands in reach: back from its
                // end, and on from its start (as far as can be from the file's
                // start, and to its end).
                const qsizetype back = f->end - f->run_start;
                const qsizetype on = (followed_on ? run_from(f->end) : f->end) - p;
                // Of two records in step on one side each, one starting inside
                // the other, the one whose run reaches less far: one not in
                // step with what follows that ends inside one led on to a
                // record, one not in step with the one before that starts
                // inside one that is. And one in step on neither side that
                // starts inside one in step on either side or ends inside one
                // in step with what follows. Every reason is gathered.
                std::vector<qsizetype> why;
                bool refused = false;
                if (!f->after_step && inside_from_step)
                    refused = from_step.over(p, p + k_runs_over, false, on, &why) || refused;
                if (!followed_on) {
                    if (inside_on_to)
                        refused = on_to.over(p, f->end, true, back, &why) || refused;
                    refused = ends_inside_on_to(p, f->end, true, back, &why) || refused;
                    if (!f->after_step) {
                        if (inside_on_to)
                            refused = on_to.over(p, p + k_runs_over, false, -1, &why) || refused;
                        if (inside_from_step)
                            refused =
                                from_step.over(p, p + k_runs_over, false, -1, &why) || refused;
                        if (inside_skipped)
                            refused = skipped_in_step.over(p, p + k_runs_over, false, -1, &why,
                                                           &bytes) ||
                                      refused;
                        refused = ends_inside_on_to(p, f->end, false, 0, &why) || refused;
                    }
                }
                f->refused = refused && !overlap_taken_back.contains(p);
                if (f->refused)
                    why_overlap[p] = std::move(why);
                if (followed_on && f->holds)
                    on_to.add({p, f->end, on, f->end < zeros});
                if (f->after_step && f->holds)
                    from_step.add({p, f->end, back, false});
                if (!f->holds && f->step_place)
                    skipped_in_step.add({p, f->end, 0, false});
            });
        }
        // The refusals taken back: those whose every reason is refused.
        bool taken_back = false;
        const auto take_back = [&](const std::map<qsizetype, std::vector<qsizetype>> &why,
                                   std::set<qsizetype> *back) {
            for (const auto &[p, reasons] : why)
                if (std::all_of(reasons.cbegin(), reasons.cend(),
                                [&](qsizetype q) { return places.at(q).refused; })) {
                    back->insert(p);
                    taken_back = true;
                }
        };
        take_back(why_early, &early_taken_back);
        take_back(why_overlap, &overlap_taken_back);
        if (!taken_back)
            break;
    }

    // Whether no record of the run in step from p to reach is refused (a
    // record the loading skips read early is, even at a place in step):
    // remembered for every place of the run asked about.
    QHash<qsizetype, bool> unrefused_runs;
    const auto run_unrefused = [&](qsizetype p, qsizetype reach) {
        std::vector<qsizetype> run;
        bool unrefused = true;
        for (qsizetype q = p; q < reach;) {
            if (const auto known = unrefused_runs.constFind(q); known != unrefused_runs.cend()) {
                unrefused = *known;
                break;
            }
            run.push_back(q);
            q = places.at(q).end;
        }
        for (auto q = run.crbegin(); q != run.crend(); ++q) {
            unrefused = unrefused && !places.at(*q).refused;
            unrefused_runs.insert(*q, unrefused);
        }
        return unrefused_runs.value(p, true);
    };

    std::vector<Taken> taken;
    // The ways whose last record ends at the key, a place still ahead.
    std::map<qsizetype, Way> by_record;
    Way at_record{0, 0, -1}; // the way arriving at p by a record (or the start)
    Way unread;              // the way arriving at p with byte p - 1 unread
    // The best way weighed whole: of those stopping at or after zeros, and
    // of those stopping before (the zeros up to free_from weighed at the end).
    Whole_Way best, best_short;
    const auto keep_whole = [&](const Whole_Way &w, bool short_of_zeros) {
        Whole_Way &to = short_of_zeros ? best_short : best;
        if (w.better_than(to))
            to = w;
    };
    for (qsizetype p = 0;;) {
        places.stand_at(p);
        if (p >= zeros)
            free_from = read_end;
        if (p > 0) {
            at_record = Way{};
            if (!by_record.empty() && by_record.begin()->first == p) {
                at_record = by_record.begin()->second;
                by_record.erase(by_record.begin());
            }
        }
        const Found here = p < zeros ? places.at(p) : Found{};
        // A way that reads no more leaves the rest unread: weighed whole
        // here, where its last record ended. (A way in a stretch reads no
        // more just as the way it left a record's end from does.)
        if (at_record.exists())
            keep_whole({at_record.weight + unread_weight(p, n) + new_stretch_cost(p),
                        at_record.last >= 0 ? p : -1, at_record.places + places_between(p, n),
                        at_record.last},
                       p < zeros);
        if (p == n)
            break;
        // A way in a stretch that leaves as much as the way at a record's end
        // would leave by starting one here drops out: whatever follows, the
        // other does as well. (It may read a record here; that way may too,
        // at no more weight.)
        if (at_record.exists() && unread.exists() &&
            !goes_on(unread, Way{at_record.weight + new_stretch_cost(p), at_record.places}))
            unread = Way{};

        // With no way but the one at this record's start, in step with the
        // record before it (none crossing this place, none in a stretch
        // lighter than it), the rest is read as the walk reads it when
        // records kept by the loading follow one another from here into the
        // zeros ending the bytes: that leaves at most the zeros after its
        // last record unread, and any other way from here leaves some byte
        // before those zeros unread and makes a stretch, or reads one the
        // loading skips, as heavy. (Such records are read, each starting
        // where another kept and read ends, where none of them is refused: a
        // record the loading skips read early is, even there.) The ways that
        // stopped earlier are weighed whole already: the run is taken where
        // it is the best way whatever those zeros weigh (no more than a
        // stretch, the ways that stopped no lighter before their zeros are
        // weighed).
        if (at_record.exists() && !unread.exists() && by_record.empty() && here.after_step &&
            p < zeros) {
            const qsizetype reach = run_from(p);
            if (run_unrefused(p, reach) &&
                (reach == n || (reach >= zeros && n - reach <= stretch &&
                               (best_short.weight < 0 || at_record.weight <= best_short.weight)))) {
                qsizetype last = at_record.last;
                for (qsizetype q = p; q < reach;) {
                    const Found f = places.at(q);
                    taken.push_back({{q, f.end, f.kept}, last});
                    last = qsizetype(taken.size()) - 1;
                    q = f.end;
                }
                if (reach < n)
                    best_short = Whole_Way{};
                free_from = n;
                keep_whole({at_record.weight + (n - reach), reach,
                            at_record.places + places_between(reach, n), last},
                           false);
                break;
            }
        }

        if (p < zeros && here.end >= 0 && !here.refused) {
            const Found &f = here;
            read_end = std::max(read_end, f.end);
            Way from;
            if (f.holds) {
                from = at_record;
                if (unread.exists() && (!from.exists() || goes_on(unread, from)))
                    from = unread;
            } else if (at_record.exists()) {
                // One the loading skips weighs as its bytes unread, and is
                // read only in step with the record before it. (All its bytes
                // weigh: the free zeros begin past its end.)
                from = Way{at_record.weight + (f.end - p),
                           at_record.places + places_between(p, f.end), at_record.last};
            }
            if (from.exists()) {
                const auto have = by_record.find(f.end);
                if (have == by_record.end() || goes_on(from, have->second)) {
                    taken.push_back({{p, f.end, f.kept}, from.last});
                    by_record[f.end] = Way{from.weight, from.places, qsizetype(taken.size()) - 1};
                }
            }
        }

        // Byte p left unread: a stretch starts here or goes on.
        Way next;
        if (at_record.exists())
            next = Way{at_record.weight + unread_weight(p, p + 1) + new_stretch_cost(p),
                       at_record.places + quint64(p), at_record.last};
        if (unread.exists()) {
            const Way on{unread.weight + unread_weight(p, p + 1), unread.places + quint64(p),
                         unread.last};
            if (!next.exists() || goes_on(on, next))
                next = on;
        }
        unread = next;

        // The places after this one where no record starts and no way's
        // record ends pass only bytes left unread: all at once. The weighing
        // stops at zeros, where the zeros that cost nothing are known.
        qsizetype until = by_record.empty() ? n : by_record.begin()->first;
        if (p < zeros)
            until = std::min(until, zeros);
        const qsizetype to = places.next_after(p, until);
        if (unread.exists()) {
            unread.weight += unread_weight(p + 1, to);
            unread.places += places_between(p + 1, to);
        }
        p = to;
    }
    // The ways that stopped short of zeros leave the zeros up to free_from
    // unread too.
    if (best_short.weight >= 0) {
        best_short.weight += free_from - zeros;
        keep_whole(best_short, false);
    }

    // The records of the best way, back to front, and the stretches between.
    const qsizetype first = spans->size();
    for (qsizetype i = best.last; i >= 0; i = taken[size_t(i)].before)
        spans->append(taken[size_t(i)].span);
    std::reverse(spans->begin() + first, spans->end());
    QList<Damage_Stretch> damage;
    qsizetype after = 0;
    const auto unread_to = [&](qsizetype to) {
        if (to > after)
            damage.append({base + after, to - after});
    };
    for (qsizetype i = first; i < spans->size(); ++i) {
        unread_to((*spans)[i].start);
        after = (*spans)[i].end;
    }
    unread_to(n);
    return damage;
}

} // namespace record_file_detail

// Appends where the records of bytes lie to *spans (those the loading skips
// too, marked), read the best way past any damage (see above), and returns
// the stretches left unread (none when the bytes read whole), their places
// counted from base (where bytes stand in their file). smallest: the fewest
// bytes a record as written takes.
template <class Written>
QList<Damage_Stretch> Read_Record_Spans(const QByteArray &bytes, QList<Record_Span> *spans,
                                        Written written, qsizetype smallest, qint64 base = 0)
{
    using namespace record_file_detail;
    // The walk, record after record: a file that reads whole is read so.
    Nul_Finder nuls;
    const qsizetype first = spans->size();
    const qsizetype n = bytes.size();
    for (qsizetype p = 0; p < n;) {
        const Found f = found_at(bytes, p, written, nuls);
        if (f.end < 0) {
            spans->resize(first);
            return read_best_way(bytes, written, smallest, spans, base, {});
        }
        spans->append({p, f.end, f.kept});
        p = f.end;
    }
    return {};
}

// Read_Record_Spans for bytes known not to walk whole (a walk found their
// first damage): weighed at once. passed(from, to) tells, now and then, that
// the weighing has passed the bytes [from, to) and does not need them for a
// while, so that they can be given back (bytes read from a file mapped into
// memory: they are read again from the file when they are looked at again).
template <class Written>
QList<Damage_Stretch> Weigh_Record_Spans(const QByteArray &bytes, QList<Record_Span> *spans,
                                         Written written, qsizetype smallest,
                                         const std::function<void(qsizetype, qsizetype)> &passed)
{
    return record_file_detail::read_best_way(bytes, written, smallest, spans, 0, passed);
}

// Appends the records of bytes that the loading keeps to *records, read the
// best way past any damage, and returns the stretches left unread (see
// Read_Record_Spans). read_one(in, &rec) decodes one record that written
// found as written.
// *skipped (when given) gets the count of records read that the loading
// leaves out.
template <class Rec, class Read, class Written>
QList<Damage_Stretch> Parse_Records(const QByteArray &bytes, QList<Rec> *records, Read read_one,
                                    Written written, qsizetype smallest, qint64 base = 0,
                                    int *skipped = nullptr)
{
    QList<Record_Span> spans;
    const QList<Damage_Stretch> damage = Read_Record_Spans(bytes, &spans, written, smallest, base);
    Reserve_Checked(*records, records->size() + spans.size());
    for (const Record_Span &s : std::as_const(spans)) {
        if (!s.kept) {
            if (skipped)
                ++*skipped;
            continue;
        }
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
// whole, counts the records appended that counted(rec) holds for, and the
// records the loading left out. The load is noted
// (Note_Load), so that a damaged file is not written over before it has its
// copy.
template <class Rec, class Read, class Counted, class Written>
Load_Report Load_Record_File(const QString &path, QList<Rec> *records, Read read_one,
                             Counted counted, Written written, qsizetype smallest)
{
    QByteArray bytes;
    Load_Report found;
    FileAsRead read;
    switch (Read_Data_File(path, &bytes, &read)) {
    case File_Read::Missing:
        break;
    case File_Read::Short_Of_Memory:
        found.short_of_memory = true;
        [[fallthrough]];
    case File_Read::Unreadable:
        found.state = Load_Report::State::Unreadable;
        break;
    case File_Read::Changed:
        found.state = Load_Report::State::Changed;
        break;
    case File_Read::Read: {
        const qsizetype first = records->size();
        try {
            found.stretches =
                Parse_Records(bytes, records, read_one, written, smallest, 0, &found.skipped);
        } catch (const std::bad_alloc &) {
            // Read, but its records do not fit in the memory left: not
            // damaged, and none of them kept.
            records->resize(first);
            Squeeze_Checked(*records);
            found = Load_Report{};
            found.state = Load_Report::State::Unreadable;
            found.short_of_memory = true;
            read = {};
            break;
        }
        found.state =
            found.stretches.isEmpty() ? Load_Report::State::Whole : Load_Report::State::Damaged;
        found.records = int(std::count_if(records->cbegin() + first, records->cend(), counted));
        break;
    }
    }
    Note_Load(path, found, read);
    return found;
}
