#pragma once

// Record files users had damaged, kept in tests/store/damaged/<name>/ as
// written.zel (the file as the program wrote it) and damaged.zel (the same
// file after its damage), with the changes that make one the other. Each
// once put the reading out of step: an intact record lost, or a stretch
// named away from the damage.

#include "record_damage.h"

struct Damaged_Case {
    QString name;
    record_damage::File_Kind kind = record_damage::File_Kind::Contacts;
    record_damage::Record_File file;      // as written
    QList<record_damage::Change> changes; // what the damage did to it
    QByteArray damaged;                   // the damaged file's bytes
};

// Every case; a case whose files are missing or whose changes do not make
// the damaged file is left out with a warning, so that its test fails.
QList<Damaged_Case> Damaged_Cases();
