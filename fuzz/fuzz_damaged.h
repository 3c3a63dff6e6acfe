#pragma once

// What the fuzz targets of damaged record files share: each builds a valid
// file of its kind from the input (records, texts, flags, dates, a yellow
// memo colour, a long text), writes one or two stretches of it over with
// zeros, 0xFF, random bytes or bytes copied from elsewhere in the file (one
// input in sixteen leaves it unchanged), reads it as the program does and
// checks what the bytes can decide (record_damage.h): the reading weighs no
// more than the true one (every record wholly outside the changed bytes at
// its place, the rest unread) and is the best of every way, weighed plainly;
// no record comes back that was not in the file but at the change; the
// stretches named lie at the change; a save writes back every record read;
// and an unchanged file reads whole.

#include "fuzz_support.h"
#include "record_damage.h"

inline int Fuzz_Damaged_File(record_damage::File_Kind kind, const uint8_t *data, size_t size)
{
    record_damage::Source source(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const bool unchanged = source.below(16) == 0;
    const QString fault =
        record_damage::Overwrite_And_Check(kind, source, Fuzz_Folder() + "files", unchanged);
    if (!fault.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(fault));
    Fuzz_Check(fault.isEmpty(), "a damaged file read otherwise than it must");
    return 0;
}
