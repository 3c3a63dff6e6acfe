#pragma once

#include "store/help_rec.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The help file "Help.zel" in the data folder: the 41 topics back to back,
// each in the record file rule (a 16-bit byte count and the Windows-1252
// bytes of the topic's RTF; a topic of 65,535 bytes or more takes the long
// count, so it is kept whole). No header, no index.

// The file's bytes for the pages (topics beyond the list are written empty).
QByteArray Help_File_Bytes(const QList<Help_Rec> &pages);

// The 41 pages of a file's bytes. A short file leaves the topics it lacks
// empty, and a topic cut short at the end is dropped whole.
QList<Help_Rec> Parse_Help_File(const QByteArray &bytes);

// Where the help file of the data folder lies: the existing file whatever its
// case, or "help.zel" when there is none yet.
QString Help_File_Path();

// Reads the help file into G_Help_Pages; without the file (or when it cannot
// be read) the pages keep what they held. False when nothing was read.
bool Load_Help_Pages();
// Writes G_Help_Pages to the help file through a temporary file, so a failed
// write keeps the old file. False on failure, with *why the file and the
// system's reason.
bool Save_Help_Pages(QString *why = nullptr);

// The help the program ships: the topics' RTF, generated from the readable
// source texts built into the program.
QList<Help_Rec> Default_Help_Pages();
// The source text of one shipped topic ("" for a number without one).
QString Default_Help_Source(int topic);
// The RTF of a source text: "# " starts the title, "## " a sub-heading,
// "- " a bulleted paragraph, a blank line ends a paragraph, **words** are bold.
QString Help_Source_To_Rtf(const QString &source);

// On a first start, puts the shipped help file into the data folder; a help
// file already there (the user's edits) is never replaced. True when one was
// written.
bool Install_Default_Help();
