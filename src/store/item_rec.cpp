#include "store/item_rec.h"

#include "platform/files.h"
#include "store/state/store_state.h"
#include "store/damaged_files.h"
#include "store/record_io.h"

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

int Load_Records(const QString &path, Load_Report *report)
{
    G_Records.clear();
    const QString file = Resolve_Path(path);
    QByteArray bytes;
    Load_Report found;
    switch (Read_Data_File(file, &bytes)) {
    case File_Read::Missing:
        break;
    case File_Read::Unreadable:
        found.state = Load_Report::State::Unreadable;
        break;
    case File_Read::Read:
        found.state = Parse_Items(bytes, &G_Records, true, &found.records)
                          ? Load_Report::State::Whole
                          : Load_Report::State::Damaged;
        break;
    }
    Note_Load(file, found);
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
