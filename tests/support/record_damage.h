#pragma once

// Record files of every kind made as the program writes them, damage done to
// them, and the check that the program's reading of the damaged file keeps
// what it must: every record wholly outside the changed bytes is read, in
// order; no record is read that was not in the file (one the damage touched
// may be read as it now stands); the stretches named as unread lie where the
// change is; and the records read are written back whole by a save (after
// the file's copy) and read back the same. An unchanged file reads whole.
//
// A pick list's line has no length of its own: a change to the line end
// before it (or bytes inserted there) touches it too.
//
// Used by the store tests and by the fuzz targets (which build without
// QtTest): every check answers with what went wrong, empty when nothing did.

#include "store/damaged_files.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QString>

namespace record_damage {

enum class File_Kind { Collection, Contacts, Tracks, Days, Pick_List };
QList<File_Kind> All_Kinds();
const char *Kind_Name(File_Kind kind);

// The numbers a file and its damage are made from: a seeded generator, or
// the bytes of a fuzzer's input (then a generator seeded from them, once
// they run out).
class Source {
public:
    explicit Source(quint32 seed) : random_(seed) {}
    explicit Source(QByteArrayView input)
        : random_(quint32(qHash(input))), input_(input), from_input_(true)
    {
    }

    // A number from 0 to bound - 1 (0 for a bound of 0).
    quint32 below(quint32 bound);
    bool chance(int percent) { return below(100) < quint32(percent); }

private:
    QRandomGenerator random_;
    QByteArrayView input_;
    qsizetype at_ = 0;
    bool from_input_ = false;
};

// How the records of a file are made.
struct Shape {
    int records = 8;
    // One record holds a text of 65,535 bytes or more (its long-length form).
    bool long_text = false;
    // Collection files: every record of yellow memo colour (0x00FFFF), with
    // no dates and its last texts empty: a reading six bytes early finds -1
    // under Live in every record.
    bool yellow_without_dates = false;
};

// A file as the program writes it: record i is bytes[starts[i],
// starts[i + 1]) (the last to the end); text[i] is what the reader gives back
// of it, in the file's layout (a pick list's entry: its line without the
// line end).
struct Record_File {
    File_Kind kind = File_Kind::Collection;
    QByteArray bytes;
    QList<qsizetype> starts;
    QList<QByteArray> records;

    qsizetype end_of(qsizetype i) const
    {
        return i + 1 < starts.size() ? starts[i + 1] : bytes.size();
    }
};

Record_File Make_File(File_Kind kind, Source &source, const Shape &shape = {});

// One change to a file, placed in the unchanged file's bytes: its bytes
// written over it from at on, inserted before byte at, or the file cut
// short at at.
struct Change {
    enum class Type { Over, Insert, Cut };
    Type type = Type::Over;
    qsizetype at = 0;
    QByteArray bytes; // none for Cut

    QString Describe() const;
};

// Changes in order of place, none overlapping another, a cut last.
QByteArray Apply(const QByteArray &bytes, const QList<Change> &changes);
QString Describe(const QList<Change> &changes);

// One or two stretches of random place and length: zeros, 0xFF, random bytes,
// a copy of another stretch of the file, bytes inserted, the file cut short,
// a text length or a record's start set to 0xFF.
QList<Change> Random_Damage(const Record_File &file, Source &source);

// What the program's loader read of bytes as the file of its kind in folder
// (the data and contacts folders are set there), and what a save then
// wrote: the file copied first when it was found damaged, as the forms do,
// the records read saved through the kind's save, and the file read again.
// Without save, saved is what was read.
struct Reading {
    Load_Report report;
    QList<QByteArray> records; // in the file's layout
    QList<QByteArray> saved;   // read from the file the save wrote
    Load_Report saved_report;  // of that reading
    QString failure;           // a step that could not be taken
};
Reading Read_As_The_Program_Does(File_Kind kind, const QByteArray &bytes, const QString &folder,
                                 bool save = true);

// Empty when the reading keeps what it must (see above); otherwise what it
// did not keep, with the changes that were made.
QString Check(const Record_File &file, const QList<Change> &changes, const Reading &reading);

// One or two stretches of random place and length written over with zeros,
// 0xFF, random bytes or a copy of another stretch of the file: the damage a
// disk does (the fuzz targets').
QList<Change> Overwrites(const Record_File &file, Source &source);

// Makes a file, damages it as Random_Damage does (nothing when unchanged),
// reads it (and saves it) and checks the reading: what the fuzz targets and
// the random damage test run, case after case.
QString Damage_And_Check(File_Kind kind, Source &source, const QString &folder, bool unchanged,
                         bool save = true);
// The same with Overwrites for the damage.
QString Overwrite_And_Check(File_Kind kind, Source &source, const QString &folder, bool unchanged);

} // namespace record_damage
