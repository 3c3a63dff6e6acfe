#pragma once

// Record files of every kind made as the program writes them, damage done to
// them, the checks of the program's reading of the damaged file, and a
// plain weighing of every way to read a file, to hold the reader's own
// against.
//
// What a reading must keep, checked three ways. By the bytes (what they can
// decide): the reading weighs no more than the true one (every record wholly
// outside the changed bytes at its place, but one holding no text right after
// them, the rest unread); no record is read
// that was not in the file, but for bytes at the change (one the damage
// touched, as it now stands, or a reading out of step from the change on);
// the stretches named as unread lie at the change (within the changed bytes
// and the records they touch, or in bytes read otherwise than the file was
// written that run on from there unbroken). Every record (a case whose
// lightest reading holds every record's bytes): besides, every record wholly
// outside the changed bytes is read, in order. Strictly (a case whose true
// reading is the lightest): besides, no record is read that was not in the
// file but over the changed bytes, and the stretches named lie within the
// changed bytes and the records they touch. All three: the records read are
// written back whole by a save (after the file's copy) and read back the
// same, and an unchanged file reads whole.
//
// A pick list's line has no length of its own: a change to the line end
// before it (or bytes inserted there) touches it too.
//
// Used by the store tests and by the fuzz targets (which build without
// QtTest): every check answers with what went wrong, empty when nothing did.

#include "store/damaged_files.h"
#include "store/record_rules.h"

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
    // Texts of digits alone where a collector keeps them: a contact's phone
    // numbers, post codes, business and bank numbers; a collection record's
    // years, quantities and numbers. A reading out of step takes such a text
    // for a contact's id.
    bool digit_texts = true;
    // The share of records (in percent) the loading skips: contacts marked
    // deleted, collection records not live.
    int deleted_percent = 0;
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
    QList<bool> kept; // false for a record the loading skips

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

// Where changes lie in the changed file: [from, to) of each change (a cut
// to the end), of each with every record it touches (its hull), and which
// records of the file they touch; and where every untouched record stands.
struct Place {
    qsizetype from = 0;
    qsizetype to = 0; // past the end
};
struct Changed_Places {
    QList<Place> changed;
    QList<Place> hulls;
    QList<bool> touched;
    QList<Place> untouched; // in file order, in the changed file
};
Changed_Places Places_Of(const Record_File &file, const QList<Change> &changes);

// The file of a kind as it was written, read whole: where its records lie.
Record_File File_Of(File_Kind kind, const QByteArray &bytes);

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
enum class Strictness { By_The_Bytes, Every_Record, Strict };
QString Check(const Record_File &file, const QList<Change> &changes, const Reading &reading,
              Strictness strictness = Strictness::By_The_Bytes);

// The rule the program reads a kind's file by.
Record_Rule Rule_Of(File_Kind kind);

// A reading of a whole file, weighed as the reader weighs it: its unread
// bytes and those of the records the loading skips that a reading out of
// step finds by chance (a collection record not live; a contact marked
// deleted holds its place as a kept one and weighs nothing read), nothing
// for the zero bytes ending the file past the end of every record a reading
// may read, and a smallest record less one byte a stretch that starts
// before those zeros;
// where its last record ends (-1 for none); the sum of the places of those
// bytes. Of two readings, the lighter is the better, then the one whose last
// record ends further on, then the one whose unread bytes come earlier.
struct Weight {
    qint64 weight = 0;
    qsizetype last_end = -1;
    quint64 places = 0;

    bool operator==(const Weight &) const = default;
    bool Better_Than(const Weight &o) const;
    QString Describe() const;
};

// The reading of bytes as a file of the kind that leaves the stretches
// unread (in order, none overlapping), weighed.
Weight Weigh(File_Kind kind, const QByteArray &bytes, const QList<Damage_Stretch> &unread);

// The best reading of bytes by the rules the program reads a kind's file
// by, found by weighing every way over every byte place, with no shortcut:
// its weight, and the stretches it leaves unread.
struct Best_Reading {
    Weight weight;
    QList<Damage_Stretch> unread;
};
Best_Reading Weigh_Every_Way(File_Kind kind, const QByteArray &bytes);

// Empty when the reading's stretches weigh as the best reading does (see
// Weigh_Every_Way); otherwise both, with the changes.
QString Check_Against_Every_Way(const Record_File &file, const QList<Change> &changes,
                                const Reading &reading);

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

// The shapes of damage the reading is held to, as a collector's disk does
// them: three to six stretches; bytes inserted and others written over; a
// 512-byte block written over with another block of the same file, or of
// another file of the kind (a misplaced sector); a file of one to three
// records, damaged; a file cut short, then zeros appended (a crash); damage
// at or inside a record the loading skips (collection and contacts files).
enum class Damage_Shape {
    Stretches,
    Insert_And_Overwrite,
    Block_Of_Same_File,
    Block_Of_Other_File,
    Few_Records,
    Cut_Then_Zeros,
    At_Skipped_Records,
};
QList<Damage_Shape> All_Damage_Shapes();
const char *Damage_Shape_Name(Damage_Shape shape);
// Whether files of the kind have damage of the shape (only collection and
// contacts files hold records the loading skips).
bool Has_Shape(File_Kind kind, Damage_Shape shape);

struct Shaped_Case {
    Record_File file;
    QList<Change> changes;
};
// Contacts files are address books as a collector's are: about a thousand
// contacts. deleted_percent: the share of records the loading skips (for
// damage at or inside them, 30 % when none is given).
Shaped_Case Make_Shaped_Case(File_Kind kind, Damage_Shape shape, Source &source,
                             int deleted_percent = 0);

// Whether every record the loading keeps, wholly outside the changes, was
// read in its order.
bool Every_Intact_Record_Read(const Record_File &file, const QList<Change> &changes,
                              const QList<QByteArray> &records);

// What one shaped case came to: whether the damage changed the file, whether
// an intact record was lost, whether a record was read that is not in the
// file though made of bytes the damage did not touch (a reading out of step
// from the digits ending a record), whether an untouched record not live
// came back live (below), and what went wrong beyond that (the
// reading not the best of every way, heavier than reading every intact
// record, or a record the loading skips, untouched, read as one it keeps),
// empty when nothing did.
// Whether a record the loading skips and a reading out of step finds by
// chance (a collection record not live), untouched, was shown as one it
// keeps: a record read that is none as written holds most of its bytes.
struct Shaped_Outcome {
    bool changed = false;
    bool intact_lost = false;
    bool made_up = false;
    bool skipped_shown = false;
    QString fault;
};
Shaped_Outcome Read_Shaped_Case(const Shaped_Case &c, const QString &folder);

} // namespace record_damage
