#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <array>

class Record_Reader;
class Record_Writer;
struct Load_Report;

// One calendar day of the day file "Nots.zel": the date as a whole-day serial
// (days since 30 December 1899, stored as a 32-bit float) and 49 by 3 texts.
// Cells(s, 1) is the appointment and Cells(s, 2) the reminder of half-hour
// slot s (1 to 48, slot s starting (s - 1) x 30 minutes after midnight);
// slot 0 and column 0 are carried and stored but never used.
struct Day_Rec {
    static constexpr int k_slots = 49;  // 0 to 48
    static constexpr int k_columns = 3; // 0 to 2
    static constexpr int k_appointment = 1;
    static constexpr int k_reminder = 2;

    float Day = 0;
    // Slot varies fastest, as the file stores them.
    std::array<QString, k_slots * k_columns> cells;

    QString &Cells(int slot, int column) { return cells[size_t(column * k_slots + slot)]; }
    const QString &Cells(int slot, int column) const
    {
        return cells[size_t(column * k_slots + slot)];
    }
};

// The serial of a date as the day file stores it (1 March 2004 is 38047).
float Day_Serial(const QDate &date);

// The start of slot s (1 to 48) as "hhmm": slot 1 "0000", 20 "0930", 48 "2330".
QString Slot_Time_Text(int slot);
// The slot (1 to 48) whose half hour holds the time.
int Slot_Of(int hour, int minute);

// One record in the file's layout: the float32 day, then the 147 texts
// column by column. Reading answers false when the bytes ran out inside the
// record, a text holds a NUL or the day is not a whole day from 1900 to 9999
// (no save writes one): the record is then not to be taken.
bool Read_Day_Rec(Record_Reader &in, Day_Rec &rec);
void Write_Day_Rec(Record_Writer &out, const Day_Rec &rec);

// Whole files: every record that can be read, in file order, damage read
// past (record_file_load.h; *whole false then).
QList<Day_Rec> Days_From_Bytes(const QByteArray &bytes, bool *whole = nullptr);
QByteArray Days_To_Bytes(const QList<Day_Rec> &days);

// "Nots.zel" in the data folder (matched without regard to case).
QString Day_File_Path();
// Reads the day file. A missing file is an empty table (true); false only
// when the file exists and cannot be read (a folder or a pipe too). *report
// tells whether it was read whole and how many days were.
bool Load_Days(const QString &path, QList<Day_Rec> *days, Load_Report *report = nullptr);
// Writes the day file whole, replacing the old one only once the new one is
// complete. False (and the old file kept) on failure, and when the file may
// not be written (it was read only in part and has no copy, see
// Write_Allowed); *why then tells why, naming the file.
bool Save_Days(const QString &path, const QList<Day_Rec> &days, QString *why = nullptr);
