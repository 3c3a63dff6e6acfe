#pragma once

#include "platform/values.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <utility>

// Where the members every kind shares lie in their arrays, for tables and
// routines that take a member by its place. The accessors of Item_Rec read
// and write them by name.
namespace Item_Field {
// Ceramics keep their reference in slot 40 and carnival glass in slot 26,
// and a "Dated" mark here.
inline constexpr int Reference = 0;
inline constexpr int Acquired_From = 1;
inline constexpr int Disposed_To = 2;
inline constexpr int Main_Pic = 8;
// The reverse of a coin or a bank note; other kinds keep texts of their own
// here.
inline constexpr int Back_Pic = 20;
inline constexpr int Appraised_By = 22;
inline constexpr int Authenticated_By = 23;
inline constexpr int Restored_By = 25;
inline constexpr int Loaned_To = 41;
inline constexpr int Insured_By = 43;
// The pictures of a kind with five a record: the main picture, then pictures
// 2 to 5.
inline constexpr std::array<int, 5> Five_Pics = {Main_Pic, 27, 28, 29, 30};
} // namespace Item_Field

namespace Item_Amount {
inline constexpr int Purchase_Price = 1;
inline constexpr int Sale_Price = 2;
inline constexpr int Current_Value = 3;
inline constexpr int Insured_Value = 4;
} // namespace Item_Amount

namespace Item_Date {
inline constexpr int Restored_Date = 0;
inline constexpr int Purchase_Date = 1;
inline constexpr int Sale_Date = 2;
inline constexpr int Value_Date = 3;
inline constexpr int Appraised_Date = 4;
inline constexpr int Certified_Date = 5;
inline constexpr int Loan_Date = 6;
inline constexpr int Return_Date = 7;
inline constexpr int Insured_Date = 8;
inline constexpr int Entered_Date = 9;
} // namespace Item_Date

namespace Item_Number {
inline constexpr int Video_No = 1;
inline constexpr int Media_Type = 2;
inline constexpr int Memo_Color = 5;
} // namespace Item_Number

namespace Item_Flag {
inline constexpr int Live = 1;
inline constexpr int Show_Mark = 2;
// What the two kind flags mean on each kind: kind_slots.h.
inline constexpr int Kind_Flag1 = 3;
inline constexpr int Kind_Flag2 = 4;
inline constexpr int On_Loan = 6;
} // namespace Item_Flag

// One item of any collection kind: 51 texts and a block of numbers, laid out
// in the files in exactly this member order.
struct Item_Rec {
    std::array<QString, 51> Fields;
    std::array<Money, 6> Amounts{};
    std::array<double, 10> Dates{};
    std::array<qint32, 6> Numbers{};
    std::array<qint16, 8> Flags{};

    // Members whose meaning every kind shares (the texts of the other slots
    // mean what each kind makes of them: kind_slots.h).
    QString &Reference() { return Fields[Item_Field::Reference]; }
    const QString &Reference() const { return Fields[Item_Field::Reference]; }
    QString &Acquired_From() { return Fields[Item_Field::Acquired_From]; }
    const QString &Acquired_From() const { return Fields[Item_Field::Acquired_From]; }
    QString &Disposed_To() { return Fields[Item_Field::Disposed_To]; }
    const QString &Disposed_To() const { return Fields[Item_Field::Disposed_To]; }
    QString &Main_Pic() { return Fields[Item_Field::Main_Pic]; }
    const QString &Main_Pic() const { return Fields[Item_Field::Main_Pic]; }
    QString &Back_Pic() { return Fields[Item_Field::Back_Pic]; }
    const QString &Back_Pic() const { return Fields[Item_Field::Back_Pic]; }
    QString &Appraised_By() { return Fields[Item_Field::Appraised_By]; }
    const QString &Appraised_By() const { return Fields[Item_Field::Appraised_By]; }
    QString &Authenticated_By() { return Fields[Item_Field::Authenticated_By]; }
    const QString &Authenticated_By() const { return Fields[Item_Field::Authenticated_By]; }
    QString &Restored_By() { return Fields[Item_Field::Restored_By]; }
    const QString &Restored_By() const { return Fields[Item_Field::Restored_By]; }
    QString &Loaned_To() { return Fields[Item_Field::Loaned_To]; }
    const QString &Loaned_To() const { return Fields[Item_Field::Loaned_To]; }
    QString &Insured_By() { return Fields[Item_Field::Insured_By]; }
    const QString &Insured_By() const { return Fields[Item_Field::Insured_By]; }

    Money &Purchase_Price() { return Amounts[Item_Amount::Purchase_Price]; }
    Money Purchase_Price() const { return Amounts[Item_Amount::Purchase_Price]; }
    Money &Sale_Price() { return Amounts[Item_Amount::Sale_Price]; }
    Money Sale_Price() const { return Amounts[Item_Amount::Sale_Price]; }
    Money &Current_Value() { return Amounts[Item_Amount::Current_Value]; }
    Money Current_Value() const { return Amounts[Item_Amount::Current_Value]; }
    Money &Insured_Value() { return Amounts[Item_Amount::Insured_Value]; }
    Money Insured_Value() const { return Amounts[Item_Amount::Insured_Value]; }

    double &Restored_Date() { return Dates[Item_Date::Restored_Date]; }
    double Restored_Date() const { return Dates[Item_Date::Restored_Date]; }
    double &Purchase_Date() { return Dates[Item_Date::Purchase_Date]; }
    double Purchase_Date() const { return Dates[Item_Date::Purchase_Date]; }
    double &Sale_Date() { return Dates[Item_Date::Sale_Date]; }
    double Sale_Date() const { return Dates[Item_Date::Sale_Date]; }
    double &Value_Date() { return Dates[Item_Date::Value_Date]; }
    double Value_Date() const { return Dates[Item_Date::Value_Date]; }
    double &Appraised_Date() { return Dates[Item_Date::Appraised_Date]; }
    double Appraised_Date() const { return Dates[Item_Date::Appraised_Date]; }
    double &Certified_Date() { return Dates[Item_Date::Certified_Date]; }
    double Certified_Date() const { return Dates[Item_Date::Certified_Date]; }
    double &Loan_Date() { return Dates[Item_Date::Loan_Date]; }
    double Loan_Date() const { return Dates[Item_Date::Loan_Date]; }
    double &Return_Date() { return Dates[Item_Date::Return_Date]; }
    double Return_Date() const { return Dates[Item_Date::Return_Date]; }
    double &Insured_Date() { return Dates[Item_Date::Insured_Date]; }
    double Insured_Date() const { return Dates[Item_Date::Insured_Date]; }
    double &Entered_Date() { return Dates[Item_Date::Entered_Date]; }
    double Entered_Date() const { return Dates[Item_Date::Entered_Date]; }

    qint32 &Video_No() { return Numbers[Item_Number::Video_No]; }
    qint32 Video_No() const { return Numbers[Item_Number::Video_No]; }
    qint32 &Media_Type() { return Numbers[Item_Number::Media_Type]; }
    qint32 Media_Type() const { return Numbers[Item_Number::Media_Type]; }
    qint32 &Memo_Color() { return Numbers[Item_Number::Memo_Color]; }
    qint32 Memo_Color() const { return Numbers[Item_Number::Memo_Color]; }

    qint16 &Live() { return Flags[Item_Flag::Live]; }
    qint16 Live() const { return Flags[Item_Flag::Live]; }
    qint16 &Show_Mark() { return Flags[Item_Flag::Show_Mark]; }
    qint16 Show_Mark() const { return Flags[Item_Flag::Show_Mark]; }
    qint16 &Kind_Flag1() { return Flags[Item_Flag::Kind_Flag1]; }
    qint16 Kind_Flag1() const { return Flags[Item_Flag::Kind_Flag1]; }
    qint16 &Kind_Flag2() { return Flags[Item_Flag::Kind_Flag2]; }
    qint16 Kind_Flag2() const { return Flags[Item_Flag::Kind_Flag2]; }
    qint16 &On_Loan() { return Flags[Item_Flag::On_Loan]; }
    qint16 On_Loan() const { return Flags[Item_Flag::On_Loan]; }

    // Only the exact value -1 is live.
    bool Is_Live() const { return Live() == -1; }

    bool operator==(const Item_Rec &) const = default;
};

// Its members are all relocatable, so the array of records can grow by
// moving memory instead of copying 51 texts per record.
Q_DECLARE_TYPEINFO(Item_Rec, Q_RELOCATABLE_TYPE);

class Record_Reader;
class Record_Writer;
struct Load_Report;

// One record in the file layout; false when the bytes ran out before its end
// or a text holds a NUL (no save writes one).
bool Read_Item(Record_Reader &in, Item_Rec *rec);
// The same, decoding only the texts whose slot `decode` names (the others
// are passed over and left empty): a look at a large record that does not
// hold its texts a second time.
bool Read_Item_Texts(Record_Reader &in, Item_Rec *rec, const std::function<bool(int slot)> &decode);
void Write_Item(Record_Writer &out, const Item_Rec &rec);

// The record as the e-mail exchange and the files carry it.
QByteArray Item_To_Bytes(const Item_Rec &rec);

// How the collection file is walked for its records before any damage is
// weighed: a piece of the file at a time, the start of a record running
// over a piece's end carried to the next up to carried bytes (a longer
// record is looked at where it stands in the file). Tests make them small.
struct Collection_Walk {
    qsizetype piece = qsizetype(1) << 20;
    qsizetype carried = qsizetype(16) << 20;
};

// Reads the collection file at path: G_Records gets its records in file
// order and G_Rec_Last their last index (-1 for none), which is returned.
// Every record read is as a save writes it (live, its flags and dates ones a
// save writes); bytes that read as no such record (a record cut short, a
// block of zeros, a NUL in a text, a record marked deleted, which no save
// writes) are damage and are read past the way that leaves the fewest bytes
// unread (record_file_load.h), so every record outside the damage is kept; *report
// tells whether the file was read whole, where it was not, and how many
// records were. A damaged file is then not written over until it has its
// safety copy (see damaged_files.h).
int Load_Records(const QString &path, Load_Report *report = nullptr,
                 const Collection_Walk &walk = {});

// Reads the live records of the collection file at path into *records, for
// a window that only shows them (the slide show opened from the main menu):
// G_Records, which belongs to the open collection form, is left alone.
// Returns the last index, -1 for none. *short_of_memory (when given) is
// true where the file could not be read for want of memory.
int Read_Records(const QString &path, QList<Item_Rec> *records, bool *short_of_memory = nullptr);

// Writes the live records among G_Records(0..upper) to path, in index order,
// through a temporary file. On success G_Records is left holding one empty
// record (callers reload); on failure, and when the file may not be written
// (Write_Allowed), the old file and G_Records are kept and false is returned.
// *why tells why a save failed: the file and the system's reason.
bool Save_Records(const QString &path, int upper, QString *why = nullptr);
// The same for the path of a file already looked up (Path_In, Resolve_Path).
bool Save_Records_Resolved(const QString &file, int upper, QString *why = nullptr);

// Adds records that came as their bytes (each one record as a save writes
// it: Item_Bytes_As_Written) to the end of the collection file at path, in
// order, so that adding many records costs one reading and one writing of
// the file: a file read whole is written as it is with these bytes after
// it; any other is loaded as Load_Records loads it (its damage noted) and
// written as Save_Records writes it, these bytes after its records. On
// success G_Records is left as Save_Records leaves it (callers reload);
// false as Save_Records. A file is taken as read whole exactly where the
// loading reads it whole.
//
// Before anything is written, ahead (where given) is told how many of the
// file's live records, as it is to be written, are byte for byte each of
// records (present[i] for records[i]); when it answers false nothing is
// written and *why is what it set. A file the loading finds damaged and
// that has no copy yet is handed to damaged (where given) with what the
// loading found, which may make its copy, so that it can be written.
bool Append_Record_Bytes(
    const QString &path, const QList<QByteArray> &records, QString *why = nullptr,
    const std::function<bool(const QList<int> &present, QString *why)> &ahead = {},
    const std::function<void(const Load_Report &found)> &damaged = {});

// How many of the live records of the collection file at path, as the
// loading reads it (past any damage), are each record wanted: a record
// given by its length in bytes and the SHA-256 digest of its bytes. All
// none where there is no file; empty where something is there that cannot
// be read (what it holds is not known), with *why (when given) naming the
// file and the reason. Where enough gives a count for each record wanted,
// the counting may end once every record has that many: a count is then
// exact only below it.
QList<int> Count_Records_Like(const QString &path,
                              const QList<std::pair<qsizetype, QByteArray>> &wanted,
                              const QList<int> &enough = {}, QString *why = nullptr);

// Waits for the threads that decode and free records to finish their work
// and lets them go. A process that forks must have none waiting: the child
// would count on threads it does not have, and its next load would wait for
// them forever.
void Finish_Record_Threads();

// Parses a whole collection file's bytes as Load_Records reads the file;
// false when it was damaged (the records outside the damage are still
// returned).
bool Parse_Items(const QByteArray &bytes, QList<Item_Rec> *records);

// In bytes holding no NUL whose every two read, little-endian, as at most
// largest, no record as written starts this far or further before where
// they end (the reading past damage passes such places without a look).
qsizetype Item_Start_Reach(quint16 largest);

// True when bytes hold exactly one record as a save writes it: live, every
// other flag and every date one a save writes (a record that is not is
// damage to the file's reader).
bool Item_Bytes_As_Written(const QByteArray &bytes);
