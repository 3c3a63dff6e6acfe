#pragma once

#include <QString>

struct Load_Report;

// Makes G_Records the first record of a new collection of kind: one live
// record reading "Blank Record" in the kind's title slot (with the pale memo
// colour for photos and videos), G_Rec_Last and G_Cur_Rec 0. The kind's file
// is written anew with it and read back; *path is the file ("" for a code
// outside the kinds, which writes nothing). False when the file could not be
// written (*why tells why): the record stays in memory. A file that may not
// be written (damaged without its copy, or not a regular file: the load told
// the user) is not touched and the record stays in memory, with true.
// *report tells how the reading back went (untouched where nothing was
// read): one that ran out of memory leaves no record, for the caller to tell.
bool Start_New_Collection(const QString &kind, QString *path, QString *why = nullptr,
                          Load_Report *report = nullptr);
