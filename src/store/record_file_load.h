#pragma once

#include "store/damaged_files.h"
#include "store/record_io.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>

// The load of a file of records back to back (collection, contacts, tracks,
// day pages), read_one(in, &rec) reading one record and returning false when
// the bytes ran out inside it or it holds what no save writes (a NUL in a
// text, a track numbered below 1).
//
// A damaged stretch (a lost disk block, zeros a crash left, bytes of another
// file) is passed over: the reading goes on at the first place after it where
// whole records read as the program writes them, so every record outside the
// damage is kept, in file order.

namespace record_file_detail {

// Records in a row that must read as written before the reading takes up
// again after damage: one may read so by chance, three in a row do not.
inline constexpr int k_resync_run = 3;

inline bool all_zero(const char *from, const char *to)
{
    return std::all_of(from, to, [](char c) { return c == 0; });
}

// What read_sound found at a place.
inline constexpr qsizetype k_damaged = -1;
inline constexpr qsizetype k_cut_short = -2; // the bytes end inside the record

// Reads one record at from into *rec; its end, or k_damaged when it holds
// what no save writes (all zeros too) or k_cut_short.
template <class Rec, class Read>
qsizetype read_sound(const QByteArray &bytes, qsizetype from, Rec *rec, Read &read_one,
                     Nul_Finder &nuls)
{
    Record_Reader in(bytes, from, Record_Reader::Nul_Texts::Damage, &nuls);
    if (!read_one(in, rec))
        return in.ok() || in.met_nul() ? k_damaged : k_cut_short;
    if (all_zero(bytes.constData() + from, bytes.constData() + in.pos()))
        return k_damaged;
    return in.pos();
}

// True when records as the program writes them (written(in), which passes
// over one record without decoding it) start at from: k_resync_run of them
// in a row, or fewer (one at least) that run to the end of the bytes, the
// last perhaps cut short there. No text is decoded: the scan tries every
// place of a damaged stretch, and one record can hold a text of megabytes.
template <class Written>
bool records_start_at(const QByteArray &bytes, qsizetype from, Written &written, Nul_Finder &nuls)
{
    qsizetype p = from;
    for (int n = 0; n < k_resync_run; ++n) {
        if (p == bytes.size())
            return n > 0;
        Record_Reader in(bytes, p, Record_Reader::Nul_Texts::Damage, &nuls);
        const bool as_written = written(in);
        if (!in.ok())
            return !in.met_nul() && n > 0;
        if (!as_written || all_zero(bytes.constData() + p, bytes.constData() + in.pos()))
            return false;
        p = in.pos();
    }
    return true;
}

} // namespace record_file_detail

// Appends the records of bytes to *records, reading on past damage, and
// returns the damaged stretches (none when the bytes read whole), their places
// counted from base (where bytes stand in their file). written(in) passes over
// one record without decoding it and tells whether it is as a save writes it,
// in every member a shifted reading would get wrong (live, a contact's
// number, a whole day): the reading takes up again only at such records, so
// neither the zeros before a record's surviving end nor a reading shifted by
// some empty texts passes for records.
template <class Rec, class Read, class Written>
QList<Damage_Stretch> Parse_Records(const QByteArray &bytes, QList<Rec> *records, Read read_one,
                                    Written written, qint64 base = 0)
{
    using namespace record_file_detail;
    QList<Damage_Stretch> damage;
    Nul_Finder nuls;
    qsizetype p = 0;
    while (p < bytes.size()) {
        Rec rec;
        const qsizetype end = read_sound(bytes, p, &rec, read_one, nuls);
        if (end >= 0) {
            records->append(std::move(rec));
            p = end;
            continue;
        }
        qsizetype q = p + 1;
        while (q < bytes.size() && !records_start_at(bytes, q, written, nuls))
            ++q;
        damage.append({base + p, q - p});
        p = q;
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
