#pragma once

#include "store/damaged_files.h"
#include "store/record_io.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>

// The load of a file of records back to back (contacts, tracks, day pages),
// read_one(in, &rec) reading one record and returning false when the bytes
// ran out inside it.

// Appends the whole records of bytes to *records; false when the last was cut
// short (the records before it are still appended).
template <class Rec, class Read>
bool Parse_Records(const QByteArray &bytes, QList<Rec> *records, Read read_one)
{
    Record_Reader in(bytes);
    while (!in.at_end()) {
        Rec rec;
        if (!read_one(in, &rec))
            return false;
        records->append(std::move(rec));
    }
    return true;
}

// Reads the file at path whole and appends its whole records to *records.
// The report tells whether the file was missing, unreadable, cut short or
// read whole, and counts the records appended that counted(rec) holds for.
// The load is noted (Note_Load), so that a damaged file is not written over
// before it has its copy.
template <class Rec, class Read, class Counted>
Load_Report Load_Record_File(const QString &path, QList<Rec> *records, Read read_one,
                             Counted counted)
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
        found.state = Parse_Records(bytes, records, read_one) ? Load_Report::State::Whole
                                                              : Load_Report::State::Damaged;
        found.records = int(std::count_if(records->cbegin() + first, records->cend(), counted));
        break;
    }
    }
    Note_Load(path, found);
    return found;
}
