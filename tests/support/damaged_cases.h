#pragma once

// Record files users had damaged, kept in tests/store/damaged/<name>/ as
// written.zel (the file as the program wrote it) and damaged.zel (the same
// file after its damage), with the changes that make one the other. Each
// once put the reading out of step: an intact record lost, or a stretch
// named away from the damage.

#include "record_damage.h"

#include <optional>

struct Damaged_Case {
    QString name;
    record_damage::File_Kind kind = record_damage::File_Kind::Contacts;
    record_damage::Record_File file;      // as written
    QList<record_damage::Change> changes; // what the damage did to it
    QByteArray damaged;                   // the damaged file's bytes
    // An untouched record the loading skips stands right after the damage
    // (or bytes inserted): with no record read before it, it is not passed
    // over in step, and its bytes are named unread with the damage.
    bool skipped_unread = false;
};

QStringList Damaged_Case_Names();
// Files the tests' generators made, kept the same way, in which a weight of
// the reading decides (which way is the best): read the best way, they need
// not read every intact record.
QStringList Weighed_Case_Names();

// The case of that name, of either list; none, with a warning, when its files are missing or
// its changes do not make the damaged file.
std::optional<Damaged_Case> Damaged_Case_Named(const QString &name);
