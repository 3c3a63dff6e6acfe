#include "store/item_rec.h"

#include "platform/files.h"
#include "platform/safe_file.h"
#include "store/state/store_state.h"
#include "store/damaged_files.h"
#include "store/record_io.h"

#include <QFile>
#include <cstring>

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

// Records read before the array is sized from them.
constexpr qsizetype k_sizing_sample = 16;

} // namespace

bool Parse_Items(const QByteArray &bytes, QList<Item_Rec> *records, bool live_only, int *read)
{
    // One walk over the bytes. After a few records the array is sized once
    // from their average length, so a large file neither grows it record by
    // record nor needs a walk of its own to count them.
    Record_Reader in(bytes);
    qsizetype whole = 0;
    bool complete = true;
    while (!in.at_end()) {
        if (whole == k_sizing_sample) {
            const qsizetype left = bytes.size() - in.pos();
            const qsizetype estimate = left / std::max<qsizetype>(1, in.pos() / whole);
            records->reserve(records->size() + estimate + estimate / 16 + 1);
        }
        Item_Rec &rec = records->emplaceBack();
        if (!Read_Item(in, &rec)) {
            records->removeLast();
            complete = false;
            break;
        }
        ++whole;
        if (live_only && !rec.Is_Live())
            records->removeLast();
    }
    if (read)
        *read = int(whole);
    return complete;
}

namespace {

// What the collection file is read in: the file is never held whole, only
// the piece in hand and the record that runs over its end.
constexpr qsizetype k_read_piece = qsizetype(1) << 20;

// Reads the file a piece at a time into *records (live ones only), one walk
// over its bytes; the array is sized once from the first records. False in
// *complete when a record was cut short at the end of the file.
bool read_items(QFile &file, QList<Item_Rec> *records, int *read, bool *complete)
{
    const qint64 total = file.size();
    QByteArray buffer;
    qsizetype start = 0; // the first byte not yet made a record
    qint64 consumed = 0; // bytes of the file made records
    qsizetype whole = 0;
    bool sized = false;
    bool eof = false;
    *complete = true;
    for (;;) {
        // Keep what is not yet read, then add a piece (more when one record
        // is larger than what the buffer holds).
        const qsizetype kept = buffer.size() - start;
        if (start > 0) {
            std::memmove(buffer.data(), buffer.constData() + start, size_t(kept));
            buffer.resize(kept);
            start = 0;
        }
        if (!eof) {
            const qsizetype want = std::max(k_read_piece, kept);
            buffer.resize(kept + want);
            const qint64 got = file.read(buffer.data() + kept, want);
            if (got < 0)
                return false;
            buffer.resize(kept + qsizetype(got));
            eof = got == 0;
        }
        if (buffer.isEmpty())
            break;
        Record_Reader in(buffer);
        while (!in.at_end()) {
            if (!sized && whole == k_sizing_sample) {
                sized = true;
                const qint64 left = total - consumed - in.pos();
                const qint64 each = std::max<qint64>(1, (consumed + in.pos()) / whole);
                const qsizetype estimate = qsizetype(std::max<qint64>(0, left / each));
                records->reserve(records->size() + estimate + estimate / 16 + 1);
            }
            const qsizetype from = in.pos();
            Item_Rec &rec = records->emplaceBack();
            if (!Read_Item(in, &rec)) {
                records->removeLast();
                start = from;
                break;
            }
            ++whole;
            if (!rec.Is_Live())
                records->removeLast();
            start = in.pos();
        }
        consumed += start;
        if (eof) {
            // Whatever is left could not make a whole record.
            *complete = start == buffer.size();
            break;
        }
    }
    if (read)
        *read = int(whole);
    return true;
}

} // namespace

int Load_Records(const QString &path, Load_Report *report)
{
    G_Records.clear();
    const QString file_path = Resolve_Path(path);
    Load_Report found;
    // Only a regular file is opened: a pipe would hold the program inside
    // open() until someone wrote to it.
    FileReadStatus status = FileReadStatus::Read;
    const std::unique_ptr<QFile> file = openRegularFile(file_path, &status);
    bool complete = true;
    if (file && read_items(*file, &G_Records, &found.records, &complete)) {
        found.state = complete ? Load_Report::State::Whole : Load_Report::State::Damaged;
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

bool Save_Records(const QString &path, int upper)
{
    const QString file = Resolve_Path(path);
    if (!Write_Allowed(file))
        return false;
    const int last = qMin(upper, int(G_Records.size()) - 1);
    const bool written =
        Write_File_Safely(file, qMax(0, last + 1), [](Record_Writer &out, qsizetype i) {
            const Item_Rec &rec = std::as_const(G_Records)[i];
            if (rec.Is_Live())
                Write_Item(out, rec);
        });
    if (!written)
        return false;
    // The array keeps its room for the reload that follows: memory the
    // system has just handed over is far quicker to fill again than new.
    G_Records.clear();
    G_Records.emplaceBack();
    return true;
}
