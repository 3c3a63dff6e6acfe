#pragma once

#include "store/damaged_files.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The pick lists behind the drop-down fields: one text file a list,
// G_Data_Dir + list name + ".zel", Windows-1252, one entry a line, every line
// ended by CR LF. An entry is the whole line as stored, its spaces, order and
// duplicates kept. A line that is empty or holds only spaces is no entry: it
// is skipped on reading and never written (a line of tabs is an entry). The
// drop-down lists, the pick-list editor and the one-group chooser all read
// through here, and the editor writes through here.

// True for a line that is no entry: empty, or spaces only.
bool Pick_List_Blank(const QString &line);

// The entries held in the bytes of a list file. Lines may end in CR LF, LF or
// CR; a last line without a line end is an entry too. A line holding a
// control character other than the tab (which no save writes: a block of
// zeros, bytes of something else) is damage, not an entry: the lines around
// it are read, the file read the way that leaves the fewest bytes unread
// (record_file_load.h), and *damage gets the stretches left unread.
QStringList Pick_List_Entries(QByteArrayView bytes, QList<Damage_Stretch> *damage = nullptr);

// The bytes of a list file: every entry that is not blank, followed by CR LF,
// control characters other than the tab left out (CR and LF in an entry end
// its line there).
QByteArray Pick_List_Bytes(const QStringList &entries);

// Reads the list file at path (found whatever the case of its name). A file
// that does not exist gives an empty list and true; one that exists but
// cannot be read gives an empty list and false. *report tells whether it was
// read whole and where not; a damaged list is noted (Note_Load), so that it
// is not written over before it has its copy.
bool Read_Pick_List(const QString &path, QStringList *entries, Load_Report *report = nullptr);

// Replaces the list file at path (the existing file whatever the case of its
// name) through a temporary file, so a failed write keeps the old list. False
// on failure, with *why the file and the system's reason, and when the list
// was read damaged and has no copy yet (Write_Allowed).
bool Write_Pick_List(const QString &path, const QStringList &entries, QString *why = nullptr);

// A list name that stays a file of the data folder: not empty, no path
// separator and no "..". List names made from what the user typed (the
// free-form collection's captions) must pass before they become a path.
bool Pick_List_Name_Safe(const QString &name);

// G_Data_Dir + name + ".zel".
QString Pick_List_Path(const QString &name);

// The list file name of a free-form field captioned caption: "My_" caption
// ".zel" exactly where a file name can hold it (blanks kept, so existing lists
// keep their names). Otherwise the characters no file system of a backup can
// hold become "_", no ".." is left, and the caption part is cut to fit 255
// bytes. A name that is the collection's own record file "My_Coll.zel" in
// any case becomes "My_Coll_.zel": the editor would read the records as a
// list and write them back as text.
QString My_List_File_Name(const QString &caption);
