#pragma once

#include "store/damaged_files.h"
#include "store/day_rec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The calendar's files and tables: the day file "Nots.zel" with its one
// backup copy, the notes pages file "N.zel", and the month view's cells.

constexpr int k_cal_pages = 27;   // pages 0 to 26 in memory
constexpr int k_cal_saved = 25;   // pages 0 to 24 are the tab pages, written to "N.zel"
constexpr int k_cal_scratch = 25; // shown before a tab is chosen, never saved

// The 25 index tab captions, read by the form and by the notes sheet.
extern const std::array<const char *, k_cal_saved> k_Cal_Tab_Captions;

// Days in the month by the Gregorian rule (February 2100 has 28).
int Month_Length(int year, int month);
// The 42 day cells of the month view (6 weeks, Sunday first): the day number,
// or 0 for a cell that holds no day.
std::array<int, 42> Month_Cells(int year, int month);
// The cell of day 1 (0 Sunday to 6 Saturday).
int Month_First_Cell(int year, int month);

// "00:00-00:30" for slot 1 to "23:30-24:00" for slot 48.
QString Slot_Range_Text(int slot);

// The records kept at load: those not more than 365 days before the date on
// show (the threshold taken in single precision, as the serials are floats).
QList<Day_Rec> Prune_Days(const QList<Day_Rec> &days, float cal_date);

// "N.zel": each field runs from a double quote to the next, line breaks
// included; what follows the closing quote up to the end of the line is
// skipped. At most 27 fields fill pages 0 onwards; pages without a field keep
// their text. False when the bytes are not all notes pages: a byte no page
// holds (a control character other than tab, CR and LF), text outside the
// fields, or a field still open at the end. Reading then stops there; the
// pages before it are filled, an open field's text too. *read gets the number
// of fields read whole.
bool Notes_From_Bytes(const QByteArray &bytes, QStringList *pages, int *read = nullptr);
// Pages 0 to 24, each a quoted field and CR LF, in cp1252. A double quote in
// a page is written as the RTF escape \'22 (the same character) so that it
// does not end the field.
QByteArray Notes_To_Bytes(const QStringList &pages);

QString Notes_File_Path();
QString Day_Backup_Path();

// What the calendar's load found in its two files.
struct Cal_Load {
    Load_Report days;
    Load_Report notes;
};

// Fills G_Days and G_Cal_Notes from the two files for G_Cal_Date. A missing
// notes file empties all 27 pages; one that cannot be read at all leaves them
// as they were. A file read only in part is not written again until it has
// its safety copy (see damaged_files.h).
Cal_Load Cal_Get_Data();
// Writes the backup copy of the day file, the day file from G_Days and the
// notes file from pages 0 to 24, each through a temporary file so that a
// failed write keeps the old file; without days, the backup copy and the
// day file are left as they are, without notes the notes file. Answers the
// names of the files that could not be written (empty when all went well),
// a damaged file without its copy among them; *why gets, for each, why
// (naming the file).
QStringList Cal_Save_Data(QStringList *why = nullptr, bool days = true, bool notes = true);
