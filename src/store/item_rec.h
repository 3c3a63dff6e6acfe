#pragma once

#include "platform/values.h"

#include <QByteArray>
#include <QString>
#include <array>

// One item of any collection kind: 51 texts and a block of numbers, laid out
// in the files in exactly this member order.
struct Item_Rec {
    std::array<QString, 51> Fields;
    std::array<Money, 6> Amounts{};
    std::array<double, 10> Dates{};
    std::array<qint32, 6> Numbers{};
    std::array<qint16, 8> Flags{};

    // Members whose meaning every kind shares.
    QString &Reference() { return Fields[0]; }
    QString &Acquired_From() { return Fields[1]; }
    QString &Disposed_To() { return Fields[2]; }
    QString &Main_Pic() { return Fields[8]; }
    QString &Back_Pic() { return Fields[20]; }
    QString &Appraised_By() { return Fields[22]; }
    QString &Authenticated_By() { return Fields[23]; }
    QString &Restored_By() { return Fields[25]; }
    QString &Loaned_To() { return Fields[41]; }
    QString &Insured_By() { return Fields[43]; }

    Money &Purchase_Price() { return Amounts[1]; }
    Money &Sale_Price() { return Amounts[2]; }
    Money &Current_Value() { return Amounts[3]; }
    Money &Insured_Value() { return Amounts[4]; }
    Money Purchase_Price() const { return Amounts[1]; }
    Money Sale_Price() const { return Amounts[2]; }
    Money Current_Value() const { return Amounts[3]; }
    Money Insured_Value() const { return Amounts[4]; }

    double &Restored_Date() { return Dates[0]; }
    double &Purchase_Date() { return Dates[1]; }
    double &Sale_Date() { return Dates[2]; }
    double &Value_Date() { return Dates[3]; }
    double &Appraised_Date() { return Dates[4]; }
    double &Certified_Date() { return Dates[5]; }
    double &Loan_Date() { return Dates[6]; }
    double &Return_Date() { return Dates[7]; }
    double &Insured_Date() { return Dates[8]; }
    double &Entered_Date() { return Dates[9]; }
    double Purchase_Date() const { return Dates[1]; }
    double Sale_Date() const { return Dates[2]; }

    qint32 &Video_No() { return Numbers[1]; }
    qint32 &Media_Type() { return Numbers[2]; }
    qint32 &Memo_Color() { return Numbers[5]; }

    qint16 &Live() { return Flags[1]; }
    qint16 &Show_Mark() { return Flags[2]; }
    qint16 &Kind_Flag1() { return Flags[3]; }
    qint16 &Kind_Flag2() { return Flags[4]; }
    qint16 &On_Loan() { return Flags[6]; }

    // Only the exact value -1 is live.
    bool Is_Live() const { return Flags[1] == -1; }

    bool operator==(const Item_Rec &) const = default;
};

// Its members are all relocatable, so the array of records can grow by
// moving memory instead of copying 51 texts per record.
Q_DECLARE_TYPEINFO(Item_Rec, Q_RELOCATABLE_TYPE);

class Record_Reader;
class Record_Writer;
struct Load_Report;

// One record in the file layout; false when the bytes ran out before its end.
bool Read_Item(Record_Reader &in, Item_Rec *rec);
void Write_Item(Record_Writer &out, const Item_Rec &rec);

// The record as the e-mail exchange and the files carry it.
QByteArray Item_To_Bytes(const Item_Rec &rec);

// Reads the collection file at path: G_Records gets its live records in file
// order and G_Rec_Last their last index (-1 for none), which is returned.
// Reading stops at the first record cut short or with a length past the end,
// or at one that reads as all zeros (every text empty, every number zero: a
// block of zeros inside the file, after which nothing reads in its place);
// the records before it are kept, and *report tells whether the file was read
// whole and how many records were. A damaged file is then not written over
// until it has its safety copy (see damaged_files.h).
int Load_Records(const QString &path, Load_Report *report = nullptr);

// Reads the live records of the collection file at path into *records, for
// a window that only shows them (the slide show opened from the main menu):
// G_Records, which belongs to the open collection form, is left alone.
// Returns the last index, -1 for none.
int Read_Records(const QString &path, QList<Item_Rec> *records);

// Writes the live records among G_Records(0..upper) to path, in index order,
// through a temporary file. On success G_Records is left holding one empty
// record (callers reload); on failure, and when the file may not be written
// (Write_Allowed), the old file and G_Records are kept and false is returned.
// *why tells why a save failed: the file and the system's reason.
bool Save_Records(const QString &path, int upper, QString *why = nullptr);

// Parses a whole collection file's bytes; false when a record was cut short
// or read as all zeros (the whole records before it are still returned). *read gets the number of
// whole records, those left out as not live included.
bool Parse_Items(const QByteArray &bytes, QList<Item_Rec> *records, bool live_only,
                 int *read = nullptr);
