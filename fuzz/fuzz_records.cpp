// Feeds arbitrary bytes to the collection file reader as a collection file.
// Besides not crashing: the load keeps exactly the live records a plain walk
// over the same bytes finds, in order; a file cut short is never taken for
// whole, and its damaged stretches lie inside the file, in order; a file
// found damaged is not written over before it has its copy; and every file
// saves and loads again, whole, to the same records (a damaged one once
// copied: no save writes fewer records than were read).
#include "fuzz_support.h"

#include "store/damaged_files.h"
#include "store/item_rec.h"
#include "store/record_io.h"
#include "store/state/store_state.h"

namespace {

// Records in the file's layout, so that two lists compare bit for bit (a
// date read from the bytes may be a NaN, which equals nothing).
QByteArray layout(const QList<Item_Rec> &records)
{
    Record_Writer out;
    for (const Item_Rec &rec : records)
        Write_Item(out, rec);
    return out.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz_Bytes(data, size);
    const QString path = Fuzz_File(QStringLiteral("Stamps.zel"), bytes);
    Load_Report report;
    Load_Records(path, &report);
    const QByteArray loaded = layout(G_Records);

    QList<Item_Rec> walked;
    const bool whole = Parse_Items(bytes, &walked);
    Fuzz_Check(loaded == layout(walked), "the load and a walk of the bytes keep different records");
    Fuzz_Check(report.records == G_Records.size() && G_Rec_Last == G_Records.size() - 1,
               "the load counts other records than it kept");
    Fuzz_Check(report.state == Load_Report::State::Whole ||
                   report.state == Load_Report::State::Damaged,
               "a regular file was reported missing or unreadable");
    Fuzz_Check(whole || report.state == Load_Report::State::Damaged,
               "a file cut short was taken for whole");

    Fuzz_Check(report.stretches.isEmpty() == (report.state == Load_Report::State::Whole),
               "a damaged file names no damaged stretch, or a whole one does");
    qint64 after = 0;
    for (const Damage_Stretch &d : report.stretches) {
        Fuzz_Check(d.at >= after && d.length > 0 && d.at + d.length <= bytes.size(),
                   "a damaged stretch lies outside the file or out of order");
        after = d.at + d.length;
    }

    if (report.Is_Damaged()) {
        Fuzz_Check(!Save_Records(path, G_Rec_Last), "a damaged file was written over");
        QFile file(path);
        Fuzz_Check(file.open(QIODevice::ReadOnly) && file.readAll() == bytes,
                   "a damaged file changed");
        Fuzz_Check(!Make_Safety_Copy(path, Fuzz_Folder() + QStringLiteral("back"),
                                     QDateTime::currentDateTime())
                        .isEmpty(),
                   "no copy of a damaged file could be made");
    }
    Fuzz_Check(Save_Records(path, G_Rec_Last), "the records could not be saved");
    Load_Report again;
    Load_Records(path, &again);
    Fuzz_Check(again.state == Load_Report::State::Whole, "the saved file is not whole");
    Fuzz_Check(layout(G_Records) == loaded, "the saved records load otherwise");
    return 0;
}
