#include "store/item_rec.h"

#include "platform/files.h"
#include "platform/safe_file.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"
#include "store/damaged_files.h"
#include "store/record_file_load.h"
#include "store/record_io.h"
#include "store/record_rules.h"
#include "store/short_of_memory.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QtEndian>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>
#include <vector>
#include <utility>

// The numbers after an item's texts.
static bool read_item_numbers(Record_Reader &in, Item_Rec *rec)
{
    for (Money &a : rec->Amounts)
        a = in.i64();
    for (double &d : rec->Dates)
        d = in.f64();
    for (qint32 &n : rec->Numbers)
        n = in.i32();
    for (qint16 &f : rec->Flags)
        f = in.i16();
    return in.ok();
}

bool Read_Item(Record_Reader &in, Item_Rec *rec)
{
    for (QString &f : rec->Fields)
        f = in.text();
    return read_item_numbers(in, rec);
}

bool Read_Item_Texts(Record_Reader &in, Item_Rec *rec, const std::function<bool(int slot)> &decode)
{
    for (int slot = 0; slot < int(rec->Fields.size()); ++slot) {
        if (decode(slot))
            rec->Fields[size_t(slot)] = in.text();
        else
            in.skip_text();
    }
    return read_item_numbers(in, rec);
}

void Write_Item(Record_Writer &out, const Item_Rec &rec)
{
    for (const QString &f : rec.Fields)
        out.text(f);
    for (Money a : rec.Amounts)
        out.i64(a);
    for (double d : rec.Dates)
        out.f64(d);
    for (qint32 n : rec.Numbers)
        out.i32(n);
    for (qint16 f : rec.Flags)
        out.i16(f);
}

QByteArray Item_To_Bytes(const Item_Rec &rec)
{
    Record_Writer out;
    Write_Item(out, rec);
    return out.bytes();
}

namespace {

// The days a date can name: 1 January of the year 1 (a date typed with its
// year in three or four digits can be that early) to 31 December 9999.
constexpr double k_first_day = -693593.0;
constexpr double k_after_last_day = 2958466.0;

// The bytes after an item's texts.
constexpr qsizetype k_item_numbers = qsizetype(sizeof(Item_Rec::Amounts) + sizeof(Item_Rec::Dates) +
                                               sizeof(Item_Rec::Numbers) + sizeof(Item_Rec::Flags));
static_assert(k_item_numbers == 6 * 8 + 10 * 8 + 6 * 4 + 8 * 2, "the file layout of an item");
constexpr qsizetype k_item_texts = qsizetype(std::tuple_size_v<decltype(Item_Rec::Fields)>);
// The smallest item a save writes: every text empty.
constexpr qsizetype k_smallest_item = k_item_texts * 2 + k_item_numbers;
// Where Live lies in a record whose every text is empty.
constexpr qsizetype k_empty_item_live =
    k_item_texts * 2 +
    qsizetype(sizeof(Item_Rec::Amounts) + sizeof(Item_Rec::Dates) + sizeof(Item_Rec::Numbers)) +
    Item_Flag::Live * 2;

bool written_date(double d)
{
    return d == 0 || (std::isnormal(d) && d >= k_first_day && d < k_after_last_day);
}

// What item_end found at a place.
constexpr qsizetype k_not_written = -1;
constexpr qsizetype k_runs_past = -2; // the bytes end inside the record

// The end of the item at from when it is as a save writes it: every flag but
// Live -1 or 0 (a mark, or one with no meaning left 0; 1 is taken too, as a
// tick box of older files), every date none (0) or a day, and no text
// holding a NUL or written in the long form though short. Live is -1 (a save
// writes live records only); a record marked deleted (0) or not live (1)
// that passes every other check is one the loading skips (*live false). A
// reading that starts some bytes early, in the zero flags ending the record
// before, reads them as empty texts and finds a date's or an amount's bytes
// where the flags and dates lie; one over a block of zeros finds every text
// empty and Live 0, and is none. Walked without decoding: this runs at
// every place of a damaged file.
qsizetype item_end(const QByteArray &bytes, qsizetype from, Nul_Finder *nuls, bool *live)
{
    const char *const d = bytes.constData();
    const qsizetype n = bytes.size();
    // The zero bytes the record starts with, counted eight at a time: as
    // many empty texts. (A record is tried at every place of a damaged file,
    // and its zero flags and empty texts make long runs of zeros.)
    const qsizetype most = std::min(n - from, k_item_texts * 2);
    qsizetype zeros = 0;
    while (zeros + 8 <= most && qFromUnaligned<quint64>(d + from + zeros) == 0)
        zeros += 8;
    while (zeros < most && d[from + zeros] == 0)
        ++zeros;
    // Zeros where every text's length lies (a block of zeros, most often):
    // every text is empty and Live stands at a known place.
    if (zeros == k_item_texts * 2 && n - from >= k_empty_item_live + 2 &&
        qFromLittleEndian<qint16>(d + from + k_empty_item_live) != -1)
        return k_not_written;
    qsizetype p = from + zeros / 2 * 2;
    for (qsizetype i = zeros / 2; i < k_item_texts; ++i) {
        const auto [length, long_form] = Read_Text_Length(d, n, &p);
        if (length < 0)
            return k_runs_past;
        if (long_form && length < k_long_text)
            return k_not_written;
        if (n - p < length)
            return k_runs_past;
        if (length > 0 && (nuls && length > 64 ? nuls->next(bytes, p) < p + length
                                               : std::memchr(d + p, 0, size_t(length)) != nullptr))
            return k_not_written;
        p += length;
    }
    if (n - p < k_item_numbers)
        return k_runs_past;
    const char *const dates = d + p + qsizetype(sizeof(Item_Rec::Amounts));
    for (size_t i = 0; i < std::tuple_size_v<decltype(Item_Rec::Dates)>; ++i) {
        const quint64 bits = qFromLittleEndian<quint64>(dates + 8 * i);
        double date;
        std::memcpy(&date, &bits, sizeof date);
        if (!written_date(date))
            return k_not_written;
    }
    const char *const flags = d + p + k_item_numbers - qsizetype(sizeof(Item_Rec::Flags));
    for (size_t i = 0; i < std::tuple_size_v<decltype(Item_Rec::Flags)>; ++i) {
        const qint16 f = qFromLittleEndian<qint16>(flags + 2 * i);
        if (f < -1 || f > 1)
            return k_not_written;
    }
    *live = qFromLittleEndian<qint16>(flags + 2 * Item_Flag::Live) == -1;
    return p + k_item_numbers;
}

// How far the item at from reaches at least, by the lengths of its texts
// that lie within bytes: for one that runs past the bytes' end, a text's
// length is known before its bytes are there.
qsizetype item_reach(const QByteArray &bytes, qsizetype from)
{
    const char *const d = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype p = from;
    for (qsizetype i = 0; i < k_item_texts; ++i) {
        const qsizetype length = Read_Text_Length(d, n, &p).length;
        if (length < 0)
            return p;
        p += length;
        if (p > n)
            return p;
    }
    return p + k_item_numbers;
}

// Passes over one item without decoding it and tells what it is (item_end).
// A record that runs past the bytes' end leaves the reader failed (not ok),
// as one read field by field would.
Record_Found item_found(Record_Reader &in)
{
    const qsizetype from = in.pos();
    bool live = false;
    const qsizetype end = item_end(in.bytes(), from, in.nuls(), &live);
    if (end == k_runs_past) {
        in.skip(in.bytes().size() - from + 1);
        return Record_Found::None;
    }
    if (end < 0)
        return Record_Found::None;
    in.skip(end - from);
    return live ? Record_Found::Kept : Record_Found::Skipped;
}

// item_found for the reading past damage: an item starts with a text.
struct Item_Found {
    static constexpr bool starts_with_text = true;
    static constexpr qsizetype empty_texts = k_item_texts * 2;
    static qsizetype start_reach(quint16 largest) { return Item_Start_Reach(largest); }
    Record_Found operator()(Record_Reader &in) const { return item_found(in); }
};

// Decoded records are grouped in runs of up to this many bytes.
constexpr qsizetype k_read_piece = Collection_Walk{}.piece;
// Pieces read ahead of the decoding: bounds the memory a fast disk can fill.
constexpr int k_pieces_in_flight = 8;

// Decoding a large collection is spread over the processor's cores, a
// crew of threads for each reading (Task_Crew: a thread that cannot be
// started leaves its work to the reading's own). Records no longer wanted
// are freed on a thread of their own, so neither a reload nor a save waits
// for hundreds of thousands of texts to be given back.
unsigned decode_threads()
{
    return std::clamp(std::thread::hardware_concurrency(), 1U, 16U);
}

Task_Crew &disposal_crew()
{
    static Task_Crew crew(1);
    return crew;
}

// Decodes count whole items from bytes, the first at from, into
// out[0..count). Where memory runs out, the records it wrote are left as
// new, what they held given back, and std::bad_alloc leaves it: the decode
// can be done again.
void decode_items(const QByteArray &bytes, qsizetype count, Item_Rec *out, qsizetype from = 0)
{
    Record_Reader in(bytes, from);
    try {
        for (qsizetype i = 0; i < count; ++i)
            Read_Item(in, out + i);
    } catch (const std::bad_alloc &) {
        std::fill_n(out, count, Item_Rec());
        throw;
    }
}

// Records back to back: count of them in the bytes [from, end).
struct Item_Run {
    qsizetype from = 0;
    qsizetype end = 0;
    qsizetype count = 0;
};

// Decodes the runs' records, one after another, into out; memory running
// out leaves them all as new, as decode_items does.
void decode_runs(const QByteArray &bytes, const std::vector<Item_Run> &runs, Item_Rec *out)
{
    qsizetype written = 0;
    try {
        for (const Item_Run &run : runs) {
            decode_items(bytes, run.count, out + written, run.from);
            written += run.count;
        }
    } catch (const std::bad_alloc &) {
        std::fill_n(out, written, Item_Rec());
        throw;
    }
}

// Reads the file a piece at a time (walk.piece) into *records. Each piece
// is walked once for its whole records as written, which are then decoded on
// the decode pool, straight into their places in the array, while the next
// piece is read; a record the loading skips (not live) is passed over. The
// array is sized from the bytes the records placed so far took (make_room),
// and grown only when that guess falls short. The start of a record that runs over a piece's
// end is carried to the next, up to walk.carried bytes: a damaged length can
// claim most of the file, and carried on it would be read into memory piece
// after piece, a copy of the rest made at each, before the walk found it
// runs past the end. A record longer than that (or whose texts' lengths,
// read so far, say it is) is looked at where it stands in the file, mapped
// into memory: read whole as one piece when it is as
// written, and the walk goes on after it; otherwise it is the damage. At the
// first damage (a record cut short at the end, or one no save writes) the
// file is read whole and read the best way past its damage
// (Read_Record_Spans), whose stretches go to *damage; the records decoded
// already that the best way reads too are kept. *skipped gets the count of
// records passed over. Unreadable when the file could not be read; Changed
// when it changed while it was read (another program wrote over it, or put
// another file at path): what was read of it is no file as it stood. Read
// fills *as_read (when given): how the file stood and the digest of the
// bytes read. Where memory runs out, std::bad_alloc leaves it, raised on
// this thread once every decode has ended.
enum class Items_Read { Read, Unreadable, Changed };
Items_Read read_items(QFile &file, const QString &path, QList<Item_Rec> *records,
                      QList<Damage_Stretch> *damage, int *skipped, const Collection_Walk &walk = {},
                      FileAsRead *as_read = nullptr)
{
    // The file mapped into memory, once it is wanted (a record longer than
    // the walk carries, the reading past damage); the decodes reading it
    // end before it goes.
    std::optional<MappedFile> mapped;
    Task_Crew decodes(decode_threads(), k_pieces_in_flight);
    bool started = false;
    // A decode still running writes into the array: it is waited for before
    // the array changes size, and on every way out.
    const auto wait_all = [&] { decodes.wait_all(); };
    const auto guard = qScopeGuard(wait_all);

    const FileState before = fileState(file);
    // The bytes as read, each once, for a look at the file after: where only
    // what is said of it changed meanwhile (a link, its mode), its bytes tell.
    FileDigest digest;
    const auto read_as_it_stood = [&] {
        digest.finish();
        FileState now;
        const bool same = fileStillAsRead(file, path, before, digest, &now);
        // A page of the mapping the file no longer held read as zeros: a
        // disk that failed under an unchanged file could not be read.
        if (mapped && mapped->lost())
            return same ? Items_Read::Unreadable : Items_Read::Changed;
        if (!same)
            return Items_Read::Changed;
        if (as_read)
            *as_read = {now, std::move(digest)};
        return Items_Read::Read;
    };
    const qint64 total = before.size;
    const qsizetype first = records->size();
    qsizetype filled = first; // records placed so far
    QByteArray carry;         // the start of a record that ran over the last piece
    qint64 consumed = 0;      // bytes of the file walked
    bool damaged = false;
    damage->clear();
    *skipped = 0;
    const auto mapped_bytes = [&]() -> const QByteArray & {
        if (!mapped)
            mapped.emplace(file);
        return mapped->bytes();
    };
    // Makes room in the array for count more records, the last of which
    // ends at byte through of the file; the bytes up to known (a record the
    // walk has measured past through) are spoken for already. Room is made
    // for what the bytes looked at show: the records seen, and past them,
    // records of the size those took, over no more of the rest than the walk
    // has looked at so far, so that a few short records never stand for a
    // long text that follows them (an array entry is larger than a short
    // record's bytes). Where that falls short the array grows by half at
    // least; it never holds more than the rest could, were every record the
    // smallest a save writes.
    const auto make_room = [&](qsizetype count, qint64 through, qint64 known) {
        const qsizetype needed = filled + count;
        if (needed <= records->size())
            return;
        const qint64 rest = std::max<qint64>(0, total - std::max(through, known));
        const qint64 ahead = std::min(rest, through);
        const qint64 each = std::max<qint64>(k_smallest_item, through / (needed - first));
        const qsizetype most = needed + qsizetype(rest / k_smallest_item);
        const qsizetype guess = needed + qsizetype(ahead / each + ahead / each / 16);
        const qsizetype grown = records->size() + records->size() / 2;
        const qsizetype room = std::clamp(std::max(guess, grown), needed, most);
        wait_all();
        // Reserved first: resize alone would keep the room it had besides.
        Reserve_Checked(*records, room);
        records->resize(room);
    };
    for (;;) {
        // The carried start of a record is the new piece's start: where no
        // whole record was in the last piece, that piece itself, grown in
        // place.
        QByteArray piece = std::exchange(carry, QByteArray());
        const qsizetype kept = piece.size();
        const qsizetype want = std::max(walk.piece, kept);
        piece.resize(kept + want);
        const qint64 got = file.read(piece.data() + kept, want);
        if (got < 0)
            return Items_Read::Unreadable;
        digest.add(QByteArrayView(piece.constData() + kept, qsizetype(got)));
        piece.resize(kept + qsizetype(got));
        const bool eof = got == 0;

        Record_Reader in(piece);
        std::vector<Item_Run> runs;
        qsizetype count = 0;
        qsizetype end = 0;
        bool bad = false;
        while (!in.at_end()) {
            const Record_Found found = item_found(in);
            // A record that runs over the piece's end is read with the next.
            if (!in.ok())
                break;
            if (found == Record_Found::None) {
                bad = true;
                break;
            }
            if (found == Record_Found::Skipped)
                ++*skipped;
            if (found == Record_Found::Kept) {
                if (runs.empty() || runs.back().end != end)
                    runs.push_back({end, end, 0});
                runs.back().end = in.pos();
                ++runs.back().count;
                ++count;
            }
            end = in.pos();
        }
        // Whatever is left at the end could not make a whole record.
        bad = bad || (eof && end < piece.size());
        // A record longer than the walk carries, looked at where it stands:
        // its end in the file, and whether the loading keeps it. Its texts'
        // lengths tell so as soon as they are read: the walk does not read
        // it into pieces first.
        qint64 long_end = -1;
        Record_Found long_found = Record_Found::None;
        // How far the record the piece ends inside reaches at least, by its
        // texts' lengths read so far: the room made for the records before
        // it guesses nothing over its bytes.
        const qint64 reach =
            end < piece.size() ? consumed + item_reach(piece, end) : consumed + end;
        if (!bad && end < piece.size() &&
            (piece.size() - end > walk.carried || item_reach(piece, end) - end > walk.carried)) {
            const QByteArray &bytes = mapped_bytes();
            Record_Reader at(bytes, qsizetype(consumed + end));
            long_found = bytes.size() == total ? item_found(at) : Record_Found::None;
            if (long_found == Record_Found::None || !at.ok())
                bad = true;
            else
                long_end = at.pos();
        }
        if (long_end < 0)
            carry = end == 0 ? std::exchange(piece, QByteArray()) : piece.sliced(end);
        piece.truncate(end);
        consumed += end;

        if (count > 0) {
            // A long record measured is made room for with those before it.
            const bool long_kept = long_found == Record_Found::Kept && long_end >= 0;
            make_room(count + (long_kept ? 1 : 0), consumed, std::max(reach, long_end));
            Item_Rec *out = records->data() + filled;
            if (eof && !started) {
                decode_runs(piece, runs, out); // one piece: no thread needed
            } else {
                decodes.hand(
                    [piece, runs = std::move(runs), out] { decode_runs(piece, runs, out); });
                started = true;
            }
            filled += count;
        }
        if (bad) {
            damaged = true;
            break;
        }
        // The piece goes before a long record is decoded: the decodes
        // running hold what they need of it.
        piece = QByteArray();
        if (long_end >= 0) {
            // Read whole, as one piece, and its pages given back.
            if (long_found == Record_Found::Kept) {
                make_room(1, long_end, long_end);
                decode_items(mapped_bytes(), 1, records->data() + filled, qsizetype(consumed));
                ++filled;
            } else {
                ++*skipped;
            }
            // Its bytes the walk did not read go into the digest as read
            // here, each once and in their order.
            if (long_end > digest.size())
                digest.add(
                    QByteArrayView(mapped_bytes())
                        .sliced(qsizetype(digest.size()), qsizetype(long_end - digest.size())));
            mapped->release(qsizetype(consumed), qsizetype(long_end));
            consumed = long_end;
            if (!file.seek(consumed))
                return Items_Read::Unreadable;
            continue;
        }
        if (eof)
            break;
    }
    wait_all();
    decodes.rethrow();
    records->resize(filled);
    // A guess far past what the file held (a long text after short records
    // asks room for all the short records the rest could have held) is given
    // back: the room was made, so it would stay in memory as long as the
    // records do.
    if (records->capacity() > 2 * records->size() + 64)
        Squeeze_Checked(*records);
    if (!damaged)
        return read_as_it_stood();

    // The whole file, read the best way past its damage. The records it
    // reads in step from the file's start, within what the walk passed, are
    // decoded already: the walk from the start read the same. The file is
    // mapped, and the weighing gives back what it has passed: beside the
    // records decoded, a large file would otherwise be held whole in memory
    // once more.
    const qint64 walked = digest.size();
    QByteArray bytes = mapped_bytes();
    if (bytes.isEmpty()) {
        if (!file.seek(0))
            return Items_Read::Unreadable;
        bytes = file.readAll();
        digest.add(QByteArrayView(bytes).sliced(std::min<qint64>(walked, bytes.size())));
    } else {
        // What the walk did not read goes into the digest as the mapping
        // shows it, a piece at a time, each given back once it is hashed
        // (the weighing reads it again as it needs it): neither the memory
        // held nor the reads of the file grow by it.
        for (qint64 at = walked; at < bytes.size(); at += k_read_piece) {
            const qsizetype n = qsizetype(std::min<qint64>(k_read_piece, bytes.size() - at));
            digest.add(QByteArrayView(bytes).sliced(qsizetype(at), n));
            mapped->release(qsizetype(at), qsizetype(at) + n);
        }
    }
    if (bytes.size() != total)
        return Items_Read::Changed;
    QList<Record_Span> spans;
    *damage =
        Weigh_Record_Spans(bytes, &spans, Item_Found{}, k_smallest_item,
                           [&mapped](qsizetype from, qsizetype to) { mapped->release(from, to); });
    *skipped = int(
        std::count_if(spans.cbegin(), spans.cend(), [](const Record_Span &s) { return !s.kept; }));
    qsizetype in_step = 0; // spans read as the walk read them
    qsizetype decoded = 0; // of which kept
    while (in_step < spans.size() && spans[in_step].end <= consumed &&
           spans[in_step].start == (in_step == 0 ? 0 : spans[in_step - 1].end) &&
           decoded + spans[in_step].kept <= filled - first)
        decoded += spans[in_step++].kept;
    std::vector<Item_Run> runs;
    qsizetype count = decoded;
    for (qsizetype i = in_step; i < spans.size(); ++i) {
        if (!spans[i].kept)
            continue;
        // A run holds records back to back, up to a piece's worth of bytes.
        if (runs.empty() || runs.back().end != spans[i].start ||
            spans[i].end - runs.back().from > k_read_piece)
            runs.push_back({spans[i].start, spans[i].start, 0});
        runs.back().end = spans[i].end;
        ++runs.back().count;
        ++count;
    }
    Reserve_Checked(*records, first + count);
    records->resize(first + count);
    Item_Rec *out = records->data() + first + decoded;
    // The pages of each run are given back once it is decoded: the records
    // hold what was read of them.
    for (const Item_Run &run : runs) {
        decodes.hand([bytes, run, to = out, &mapped] {
            decode_items(bytes, run.count, to, run.from);
            mapped->release(run.from, run.end);
        });
        out += run.count;
    }
    wait_all();
    decodes.rethrow();
    return read_as_it_stood();
}

// Hands the records to the disposal thread, which frees them.
// Where memory for handing them runs short they are freed here, as they are
// where no thread can be started.
void dispose_later(QList<Item_Rec> &&records) noexcept
{
    if (records.isEmpty())
        return;
    try {
        disposal_crew().hand([records = std::move(records)]() mutable { records = {}; });
    } catch (const std::bad_alloc &) {
        records = {};
    }
}

} // namespace

namespace {

// How many of spans' records in bytes are byte for byte each of records.
template <class Each_Span> QList<int> count_alike(const QList<QByteArray> &records, Each_Span each)
{
    QList<int> present = Filled_List_Checked<int>(records.size(), 0);
    QHash<QByteArrayView, qsizetype> first;    // of records, by their bytes
    // The next of the same bytes.
    QList<qsizetype> same = Filled_List_Checked<qsizetype>(records.size(), -1);
    QSet<qsizetype> sizes;
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        const auto at = first.constFind(QByteArrayView(records[i]));
        same[i] = at == first.cend() ? -1 : *at;
        first.insert(QByteArrayView(records[i]), i);
        sizes.insert(records[i].size());
    }
    each([&](QByteArrayView record) {
        if (!sizes.contains(record.size()))
            return;
        const auto at = first.constFind(record);
        for (qsizetype i = at == first.cend() ? -1 : *at; i >= 0; i = same[i])
            ++present[i];
    });
    return present;
}

} // namespace

bool Append_Record_Bytes(const QString &path, const QList<QByteArray> &records, QString *why,
                         const std::function<bool(const QList<int> &, QString *)> &ahead,
                         const std::function<void(const Load_Report &)> &damaged)
try {
    const QString file = Resolve_Path(path);
    // A file read whole, live records as a save writes them to its end (the
    // file the program keeps), is written again as it is with the new
    // records after it: what a load and a save would write, without making
    // and unmaking every record's texts. One holding records the loading
    // skips goes the long way, so that they are left out as a save leaves
    // them out. A record that runs past the file's end leaves the reader
    // past it but not ok: the loading calls that damage, and so does this.
    QByteArray bytes;
    bool changed = false;
    FileAsRead as_read;
    const FileReadStatus status = readRegularFile(file, &bytes, nullptr, &changed, &as_read);
    if ((status == FileReadStatus::Read && !changed) || status == FileReadStatus::Missing) {
        Record_Reader in(bytes);
        int count = 0;
        QList<std::pair<qsizetype, qsizetype>> spans;
        while (!in.at_end()) {
            const qsizetype from = in.pos();
            if (item_found(in) != Record_Found::Kept || !in.ok())
                break;
            spans.append({from, in.pos()});
            ++count;
        }
        if (in.at_end() && in.ok()) {
            Load_Report read;
            read.state = status == FileReadStatus::Read ? Load_Report::State::Whole
                                                        : Load_Report::State::Missing;
            read.records = count;
            Note_Load(file, read, as_read);
            if (!Write_Allowed_Resolved(file)) {
                if (why)
                    *why = Write_Refusal(file);
                return false;
            }
            if (ahead) {
                const QList<int> present = count_alike(records, [&](const auto &take) {
                    for (const auto &[from, to] : std::as_const(spans))
                        take(QByteArrayView(bytes.constData() + from, to - from));
                });
                if (!ahead(present, why))
                    return false;
            }
            spans = {};
            if (!Write_File_Safely(file, 0, {}, QList<QByteArray>{bytes} + records, why,
                                   Unread_File::Kept))
                return false;
            dispose_later(std::exchange(G_Records, {}));
            G_Records.emplaceBack();
            return true;
        }
    }
    bytes = QByteArray();
    Load_Report found;
    Load_Records(file, &found);
    if (damaged && found.Is_Damaged() && !Write_Allowed_Resolved(file))
        damaged(found);
    if (!Write_Allowed_Resolved(file)) {
        if (why)
            *why = Write_Refusal(file);
        return false;
    }
    // What is written of the records there: the live ones, as a save
    // writes them.
    if (ahead) {
        const QList<int> present = count_alike(records, [&](const auto &take) {
            for (const Item_Rec &rec : std::as_const(G_Records))
                if (rec.Is_Live())
                    take(QByteArrayView(Item_To_Bytes(rec)));
        });
        if (!ahead(present, why))
            return false;
    }
    const bool written = Write_File_Safely(
        file, G_Records.size(),
        [](Record_Writer &out, qsizetype i) {
            const Item_Rec &rec = std::as_const(G_Records)[i];
            if (rec.Is_Live())
                Write_Item(out, rec);
        },
        records, why, Unread_File::Kept, [&] { Keep_Skipped_Records(file, G_Back_Dir); });
    if (!written)
        return false;
    dispose_later(std::exchange(G_Records, {}));
    G_Records.emplaceBack();
    return true;
} catch (const std::bad_alloc &) {
    // Nothing is written: the write is the last step and makes its file whole
    // or not at all.
    G_Records = {};
    G_Records.emplaceBack();
    if (why)
        *why = Save_Short_Of_Memory_Text(path);
    return false;
}

QList<int> Count_Records_Like(const QString &path,
                              const QList<std::pair<qsizetype, QByteArray>> &wanted,
                              const QList<int> &enough, QString *why)
try {
    QList<int> counts = Filled_List_Checked<int>(wanted.size(), 0);
    QByteArray bytes;
    if (wanted.isEmpty())
        return counts;
    if (const FileReadStatus read = readRegularFile(Resolve_Path(path), &bytes, why);
        read != FileReadStatus::Read)
        return read == FileReadStatus::Missing ? counts : QList<int>{};
    QHash<QByteArray, QList<qsizetype>> of_digest; // wanted, by digest
    QSet<qsizetype> sizes;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        of_digest[wanted[i].second] << i;
        sizes.insert(wanted[i].first);
    }
    QList<Record_Span> spans;
    Read_Record_Spans(bytes, &spans, Item_Found{}, k_smallest_item);
    // The records of a wanted length, the file's last first: an import
    // appends its records, so where they got there they are found first,
    // and the counting ends once every record has as many as it needs.
    std::vector<std::pair<qsizetype, qsizetype>> candidates;
    for (qsizetype i = spans.size() - 1; i >= 0; --i)
        if (spans[i].kept && sizes.contains(spans[i].end - spans[i].start))
            candidates.emplace_back(spans[i].start, spans[i].end);
    spans = {};
    const auto all_enough = [&] {
        if (enough.size() != counts.size())
            return false;
        for (qsizetype i = 0; i < counts.size(); ++i)
            if (counts[i] < enough[i])
                return false;
        return true;
    };
    // Hashed on every core, a slice of candidates at a time, each slice
    // larger than the one before: one hash of the file at most, in a
    // fraction of its time.
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1U, 16U));
    std::vector<QByteArray> digests;
    for (size_t done = 0, slice = size_t(threads) * 64; done < candidates.size(); slice *= 4) {
        const size_t count = std::min(slice, candidates.size() - done);
        digests.assign(count, QByteArray());
        const auto hash = [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k) {
                const auto [start, end] = candidates[done + k];
                digests[k] =
                    QCryptographicHash::hash(QByteArrayView(bytes.constData() + start, end - start),
                                             QCryptographicHash::Sha256);
            }
        };
        const size_t workers = std::min<size_t>(size_t(threads), (count + 63) / 64);
        Run_Parts(workers, [&](size_t w) { hash(count * w / workers, count * (w + 1) / workers); });
        for (size_t k = 0; k < count; ++k) {
            const auto at = of_digest.constFind(digests[k]);
            if (at == of_digest.cend())
                continue;
            const qsizetype size = candidates[done + k].second - candidates[done + k].first;
            for (const qsizetype i : *at)
                if (wanted[i].first == size)
                    ++counts[i];
        }
        done += count;
        if (all_enough())
            break;
    }
    return counts;
} catch (const std::bad_alloc &) {
    if (why)
        *why = Short_Of_Memory_Text(path);
    return {};
}

void Finish_Record_Threads()
{
    // Each reading's own crew has ended with it.
    disposal_crew().finish();
}

bool Parse_Items(const QByteArray &bytes, QList<Item_Rec> *records)
{
    // Walked for its records as the load walks a file past damage, then
    // decoded: one reading, one rule for where records lie.
    QList<Record_Span> spans;
    const bool whole = Read_Record_Spans(bytes, &spans, Item_Found{}, k_smallest_item).isEmpty();
    for (const Record_Span &s : std::as_const(spans))
        if (s.kept)
            decode_items(bytes, 1, &records->emplaceBack(), s.start);
    return whole;
}

qsizetype Item_Start_Reach(quint16 largest)
{
    // Read from a place in such bytes, an item's texts have lengths of two
    // bytes neither zero, at most largest (none the long form's mark
    // 0xFFFF), and no NUL inside: its 51 texts and the numbers after them
    // would lie within this reach of its start, inside those bytes. There
    // its flags, no byte of them zero, could only be -1 each, two bytes
    // reading 0xFFFF; so bytes in which no two read 0xFFFF hold no item as
    // written that starts this far before their end, and in bytes where two
    // do, no place is passed.
    return largest == 0xFFFF ? std::numeric_limits<qsizetype>::max()
                             : k_item_texts * (qsizetype(largest) + 2) + k_item_numbers;
}

Record_Rule Item_Rule()
{
    return {item_found, k_smallest_item};
}

bool Item_Bytes_As_Written(const QByteArray &bytes)
{
    Record_Reader in(bytes);
    return item_found(in) == Record_Found::Kept && in.ok() && in.at_end();
}

int Load_Records(const QString &path, Load_Report *report, const Collection_Walk &walk)
{
    dispose_later(std::exchange(G_Records, {}));
    const QString file_path = Resolve_Path(path);
    Load_Report found;
    // Only a regular file is opened: a pipe would hold the program inside
    // open() until someone wrote to it.
    FileReadStatus status = FileReadStatus::Read;
    const std::unique_ptr<QFile> file = openRegularFile(file_path, &status);
    QList<Damage_Stretch> damage;
    FileAsRead as_read;
    Items_Read read = Items_Read::Unreadable;
    try {
        if (file)
            read =
                read_items(*file, file_path, &G_Records, &damage, &found.skipped, walk, &as_read);
    } catch (const std::bad_alloc &) {
        // A file larger than memory holds: not read, and not damaged.
        G_Records = {};
        damage = {};
        as_read = {};
        found.short_of_memory = true;
    }
    if (found.short_of_memory) {
        found.skipped = 0;
        found.state = Load_Report::State::Unreadable;
    } else if (file && read == Items_Read::Read) {
        found.state = damage.isEmpty() ? Load_Report::State::Whole : Load_Report::State::Damaged;
        found.records = int(G_Records.size());
        found.stretches = damage;
    } else if (file || status != FileReadStatus::Missing) {
        G_Records.clear();
        found = Load_Report{};
        found.state = read == Items_Read::Changed ? Load_Report::State::Changed
                                                  : Load_Report::State::Unreadable;
    }
    Note_Load(file_path, found, as_read);
    if (report)
        *report = found;
    G_Rec_Last = int(G_Records.size()) - 1;
    return G_Rec_Last;
}

int Read_Records(const QString &path, QList<Item_Rec> *records, bool *short_of_memory)
{
    records->clear();
    if (short_of_memory)
        *short_of_memory = false;
    FileReadStatus status = FileReadStatus::Read;
    const QString file_path = Resolve_Path(path);
    const std::unique_ptr<QFile> file = openRegularFile(file_path, &status);
    QList<Damage_Stretch> damage;
    int skipped = 0;
    // A damaged file shows the records that can be read, as the load keeps them.
    try {
        if (!file || read_items(*file, file_path, records, &damage, &skipped) != Items_Read::Read)
            records->clear();
    } catch (const std::bad_alloc &) {
        *records = {};
        if (short_of_memory)
            *short_of_memory = true;
    }
    return int(records->size()) - 1;
}

bool Save_Records(const QString &path, int upper, QString *why)
{
    return Save_Records_Resolved(Resolve_Path(path), upper, why);
}

bool Save_Records_Resolved(const QString &file, int upper, QString *why)
{
    if (!Write_Allowed_Resolved(file)) {
        if (why)
            *why = Write_Refusal(file);
        return false;
    }
    const int last = qMin(upper, int(G_Records.size()) - 1);
    // The records the loading skipped are kept in a copy once the new file
    // is written whole: a save memory cannot finish keeps none, writes
    // nothing, and the records stay as they are.
    try {
        const bool written = Write_File_Safely(
            file, qMax(0, last + 1),
            [](Record_Writer &out, qsizetype i) {
                const Item_Rec &rec = std::as_const(G_Records)[i];
                if (rec.Is_Live())
                    Write_Item(out, rec);
            },
            {}, why, Unread_File::Kept, [&] { Keep_Skipped_Records(file, G_Back_Dir); });
        if (!written)
            return false;
    } catch (const std::bad_alloc &) {
        if (why)
            *why = Save_Short_Of_Memory_Text(file);
        return false;
    }
    dispose_later(std::exchange(G_Records, {}));
    G_Records.emplaceBack();
    return true;
}
