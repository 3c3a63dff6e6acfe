#include "store/item_rec.h"

#include "platform/files.h"
#include "platform/safe_file.h"
#include "store/state/store_state.h"
#include "store/damaged_files.h"
#include "store/record_file_load.h"
#include "store/record_io.h"

#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <cmath>
#include <cstring>
#include <utility>

bool Read_Item(Record_Reader &in, Item_Rec *rec)
{
    for (QString &f : rec->Fields)
        f = in.text();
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

// The bytes of a record whose every text is empty and every number zero.
constexpr qsizetype k_zero_item = qsizetype(std::tuple_size_v<decltype(Item_Rec::Fields)>) * 2 +
                                  qsizetype(sizeof(Item_Rec::Amounts) + sizeof(Item_Rec::Dates) +
                                            sizeof(Item_Rec::Numbers) + sizeof(Item_Rec::Flags));

// True when the record at bytes[from, to) is all zero bytes. No save writes
// such a record (it is not live); it is what a block of zeros inside the
// file reads as, a disk block lost or a file extended by a crash.
bool is_zero_item(const char *from, const char *to)
{
    return to - from == k_zero_item && std::all_of(from, to, [](char c) { return c == 0; });
}

// The days a date can name: 1 January 100 to 31 December 9999.
constexpr double k_first_day = -657434.0;
constexpr double k_after_last_day = 2958466.0;

// A record as a save writes it (item_as_written), told by its places: a save
// writes live records only, each holding a text (the forms make no record
// without one), every flag -1 or 0 (a mark, or one with no meaning left 0;
// 1 is taken too, as a tick box of older files) and every date none (0) or
// a day from the year 100 to 9999. After
// damage the reading takes up again only at such records: zeros before the
// surviving numbers of a record read as one with no text, and a reading that
// starts some bytes early, in the zero flags ending the record before, reads
// them as empty texts and finds a memo colour's half or a date's half where
// the flags and dates lie.
bool written_as(bool has_text, const std::array<double, 10> &dates,
                const std::array<qint16, 8> &flags)
{
    return has_text && flags[Item_Flag::Live] == -1 &&
           std::all_of(flags.cbegin(), flags.cend(), [](qint16 f) { return f >= -1 && f <= 1; }) &&
           std::all_of(dates.cbegin(), dates.cend(), [](double d) {
               return d == 0 || (std::isnormal(d) && d >= k_first_day && d < k_after_last_day);
           });
}

} // namespace

namespace {

// What the collection file is read in: the file is never held whole, only
// the pieces being made records and the record that runs over a piece's end.
constexpr qsizetype k_read_piece = qsizetype(1) << 20;
// Pieces read ahead of the decoding: bounds the memory a fast disk can fill.
constexpr int k_pieces_in_flight = 8;

// The bytes after an item's texts.
constexpr qsizetype k_item_numbers = qsizetype(sizeof(Item_Rec::Amounts) + sizeof(Item_Rec::Dates) +
                                               sizeof(Item_Rec::Numbers) + sizeof(Item_Rec::Flags));
static_assert(k_item_numbers == 6 * 8 + 10 * 8 + 6 * 4 + 8 * 2, "the file layout of an item");

// Passes over one item without decoding it; false when the bytes end inside it.
bool skip_item(Record_Reader &in)
{
    for (qsizetype i = 0; i < qsizetype(std::tuple_size_v<decltype(Item_Rec::Fields)>); ++i)
        in.skip_text();
    in.skip(k_item_numbers);
    return in.ok();
}

// Decoding a large collection is spread over the processor's cores; records
// no longer wanted are freed on a thread of their own, so neither a reload
// nor a save waits for hundreds of thousands of texts to be given back.
QThreadPool &decode_pool()
{
    static QThreadPool pool;
    return pool;
}

QThreadPool &disposal_pool()
{
    static QThreadPool pool;
    static const bool one_thread = (pool.setMaxThreadCount(1), true);
    Q_UNUSED(one_thread);
    return pool;
}

// Decodes count whole items from bytes, the first at from, into out[0..count).
void decode_items(const QByteArray &bytes, qsizetype count, Item_Rec *out, qsizetype from = 0)
{
    Record_Reader in(bytes, from);
    for (qsizetype i = 0; i < count; ++i)
        Read_Item(in, out + i);
}

// Where an item lies in the bytes, and what tells one as a save writes it,
// found without decoding it.
struct Item_Span {
    qsizetype start = 0;
    qsizetype end = 0;
    bool written = false; // as_written
};

bool read_span(Record_Reader &in, Item_Span *span)
{
    span->start = in.pos();
    bool has_text = false;
    for (qsizetype i = 0; i < qsizetype(std::tuple_size_v<decltype(Item_Rec::Fields)>); ++i) {
        const qsizetype before = in.pos();
        in.skip_text();
        has_text = has_text || in.pos() - before > 2;
    }
    decltype(Item_Rec::Dates) dates{};
    decltype(Item_Rec::Flags) flags{};
    in.skip(qsizetype(sizeof(Item_Rec::Amounts)));
    for (double &d : dates)
        d = in.f64();
    in.skip(qsizetype(sizeof(Item_Rec::Numbers)));
    for (qint16 &f : flags)
        f = in.i16();
    span->written = written_as(has_text, dates, flags);
    span->end = in.pos();
    return in.ok();
}

// Passes over one item without decoding it; true when it is as a save
// writes it.
bool item_as_written(Record_Reader &in)
{
    Item_Span span;
    return read_span(in, &span) && span.written;
}

// Reads the file a piece at a time into *records (live ones only). Each
// piece is walked once for its whole records, which are then decoded on the
// decode pool, straight into their places in the array, while the next piece
// is read. The array is sized once from the first piece's records and grown
// only when that guess falls short. At the first damage (a record cut short
// at the end, all zeros or with a NUL in a text) the rest of the file is read
// whole and read past its damage (Parse_Records), whose stretches go to
// *damage. False when the file could not be read.
bool read_items(QFile &file, QList<Item_Rec> *records, QList<Damage_Stretch> *damage)
{
    QSemaphore finished;
    QSemaphore room(k_pieces_in_flight);
    int started = 0;
    // A decode still running writes into the array: it is waited for before
    // the array changes size, and on every way out.
    const auto wait_all = [&] {
        finished.acquire(started);
        started = 0;
    };
    const auto guard = qScopeGuard(wait_all);

    const qint64 total = file.size();
    const qsizetype first = records->size();
    qsizetype filled = first; // records placed so far
    QByteArray carry;         // the start of a record that ran over the last piece
    qint64 consumed = 0;      // bytes of the file made records
    QByteArray rest;          // the file from its first damage on
    bool damaged = false;
    damage->clear();
    for (;;) {
        QByteArray piece;
        const qsizetype want = std::max(k_read_piece, carry.size());
        piece.resize(carry.size() + want);
        std::memcpy(piece.data(), carry.constData(), size_t(carry.size()));
        const qint64 got = file.read(piece.data() + carry.size(), want);
        if (got < 0)
            return false;
        piece.resize(carry.size() + qsizetype(got));
        const bool eof = got == 0;

        Record_Reader in(piece);
        qsizetype count = 0;
        qsizetype end = 0;
        bool bad = false;
        while (!in.at_end()) {
            // A record that runs over the piece's end is read with the next.
            if (!skip_item(in)) {
                bad = in.met_nul();
                break;
            }
            if (is_zero_item(piece.constData() + end, piece.constData() + in.pos())) {
                bad = true;
                break;
            }
            ++count;
            end = in.pos();
        }
        carry = piece.sliced(end);
        piece.truncate(end);
        consumed += end;

        if (count > 0) {
            if (filled + count > records->size()) {
                // Sized from the records seen so far, with a little to spare.
                const qint64 each = std::max<qint64>(1, consumed / (filled - first + count));
                const qsizetype more = qsizetype(std::max<qint64>(0, (total - consumed) / each));
                wait_all();
                records->resize(filled + count + more + more / 16);
            }
            Item_Rec *out = records->data() + filled;
            if (eof && started == 0) {
                decode_items(piece, count, out); // one piece: no thread needed
            } else {
                room.acquire();
                ++started;
                decode_pool().start([piece, count, out, &finished, &room] {
                    decode_items(piece, count, out);
                    room.release();
                    finished.release();
                });
            }
            filled += count;
        }
        if (bad) {
            rest = carry + file.readAll();
            if (consumed + rest.size() != total)
                return false;
            damaged = true;
            break;
        }
        if (eof) {
            // Whatever is left could not make a whole record.
            rest = carry;
            damaged = !rest.isEmpty();
            break;
        }
    }
    wait_all();
    records->resize(filled);
    if (damaged) {
        // The rest is walked for its records past the damage, which are then
        // decoded on the pool as the pieces were, neighbours together.
        QList<Item_Span> spans;
        *damage = Parse_Records(rest, &spans, read_span, item_as_written, consumed);
        records->resize(filled + spans.size());
        for (qsizetype i = 0; i < spans.size();) {
            qsizetype j = i + 1;
            while (j < spans.size() && spans[j].start == spans[j - 1].end &&
                   spans[j].end - spans[i].start <= k_read_piece)
                ++j;
            Item_Rec *out = records->data() + filled + i;
            room.acquire();
            ++started;
            decode_pool().start(
                [rest, from = spans[i].start, count = j - i, out, &finished, &room] {
                    decode_items(rest, count, out, from);
                    room.release();
                    finished.release();
                });
            i = j;
        }
        wait_all();
    }
    // Records not live are read (their place was not known before) and left out.
    records->removeIf([](const Item_Rec &rec) { return !rec.Is_Live(); });
    return true;
}

// Hands the records to the disposal thread, which frees them.
void dispose_later(QList<Item_Rec> &&records)
{
    if (records.isEmpty())
        return;
    disposal_pool().start([records = std::move(records)]() mutable { records = {}; });
}

} // namespace

bool Parse_Items(const QByteArray &bytes, QList<Item_Rec> *records, bool live_only, int *read)
{
    // Walked for its records as the load walks a file past damage, then
    // decoded: one reading, one rule for where records read again.
    QList<Item_Span> spans;
    const bool whole = Parse_Records(bytes, &spans, read_span, item_as_written).isEmpty();
    const qsizetype first = records->size();
    records->resize(first + spans.size());
    for (qsizetype i = 0; i < spans.size(); ++i)
        decode_items(bytes, 1, records->data() + first + i, spans[i].start);
    if (read)
        *read = int(records->size() - first);
    if (live_only)
        records->erase(std::remove_if(records->begin() + first, records->end(),
                                      [](const Item_Rec &rec) { return !rec.Is_Live(); }),
                       records->end());
    return whole;
}

int Load_Records(const QString &path, Load_Report *report)
{
    dispose_later(std::exchange(G_Records, {}));
    const QString file_path = Resolve_Path(path);
    Load_Report found;
    // Only a regular file is opened: a pipe would hold the program inside
    // open() until someone wrote to it.
    FileReadStatus status = FileReadStatus::Read;
    const std::unique_ptr<QFile> file = openRegularFile(file_path, &status);
    QList<Damage_Stretch> damage;
    if (file && read_items(*file, &G_Records, &damage)) {
        found.state = damage.isEmpty() ? Load_Report::State::Whole : Load_Report::State::Damaged;
        found.records = int(G_Records.size());
        found.stretches = damage;
    } else if (file || status != FileReadStatus::Missing) {
        G_Records.clear();
        found = Load_Report{};
        found.state = Load_Report::State::Unreadable;
    }
    Note_Load(file_path, found);
    if (report)
        *report = found;
    G_Rec_Last = int(G_Records.size()) - 1;
    return G_Rec_Last;
}

int Read_Records(const QString &path, QList<Item_Rec> *records)
{
    records->clear();
    FileReadStatus status = FileReadStatus::Read;
    const std::unique_ptr<QFile> file = openRegularFile(Resolve_Path(path), &status);
    QList<Damage_Stretch> damage;
    // A damaged file shows the records that can be read, as the load keeps them.
    if (!file || !read_items(*file, records, &damage))
        records->clear();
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
    const bool written = Write_File_Safely(
        file, qMax(0, last + 1),
        [](Record_Writer &out, qsizetype i) {
            const Item_Rec &rec = std::as_const(G_Records)[i];
            if (rec.Is_Live())
                Write_Item(out, rec);
        },
        why);
    if (!written)
        return false;
    dispose_later(std::exchange(G_Records, {}));
    G_Records.emplaceBack();
    return true;
}
