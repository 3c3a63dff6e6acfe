#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <functional>

// What each element of Contact_Rec::More holds.
namespace Contact_More {
// The background colour of the remarks, as decimal text.
inline constexpr int Remarks_Color = 0;
inline constexpr int Abn = 1;
inline constexpr int Position = 2;
inline constexpr int Phone_Work2 = 3;
inline constexpr int Phone_Work3 = 4;
inline constexpr int Street_City = 5;
inline constexpr int Street_Post_Code = 6;
inline constexpr int Street_Country = 7;
inline constexpr int Mail_City = 8;
inline constexpr int Mail_Post_Code = 9;
inline constexpr int Mail_Country = 10;
} // namespace Contact_More

// One contact of the contacts book, in file member order.
struct Contact_Rec {
    QString Contact_Id; // "" or "*": not kept; otherwise the index given at creation
    QString Contact_Title;
    QString Surname;
    QString First_Name;
    QString Organisation;
    QString Street_State;
    QString Street_Address;
    QString Mail_State;
    QString Mail_Address;
    QString Phone_Work;
    QString Phone_Home;
    QString Fax;
    QString Mobile;
    QString Birth_Date;
    QString Birth_Place;
    QString Birth_Time;
    QString Email;
    QString Web_Site;
    QString Bank_BSB;
    QString Bank_Account;
    qint16 Is_Male = 0;
    qint16 Is_Female = 0;
    qint16 Is_Single = 0;
    qint16 Is_Married = 0;
    qint16 Is_Divorced = 0;
    qint16 Is_Widowed = 0;
    QString Remarks;              // rich text
    QString Picture;              // bare file name in the people folder
    std::array<QString, 11> More; // Contact_More

    bool operator==(const Contact_Rec &) const = default;
};

Q_DECLARE_TYPEINFO(Contact_Rec, Q_RELOCATABLE_TYPE);

// The contact the contacts book's screen was filled from (G_Adr_Shown): its
// place in G_Contacts and the count of G_Contacts_Moved then, and the
// contact as the screen holds it.
struct Contact_On_Show_Note {
    int index = -1;
    quint64 moved = 0;
    Contact_Rec as_filled;
};

class Record_Reader;
class Record_Writer;
enum class Record_Found; // store/record_io.h
struct Load_Report;

bool Read_Contact(Record_Reader &in, Contact_Rec *rec);
// Passes over one contact without decoding it and tells what it is: Kept
// when it is as the book writes it, numbered by its index, each flag a tick
// box's -1 or 0 (1 from older files); Skipped for one so in every other way
// but marked deleted ("*"), which the loading leaves out; None for any other
// (one without an id is damage: nothing makes it).
Record_Found Contact_As_Written(Record_Reader &in);
// The smallest contact the book writes: numbered, every text else empty.
inline constexpr qsizetype k_smallest_contact = (20 + 2 + 11) * 2 + 6 * 2 + 1;
void Write_Contact(Record_Writer &out, const Contact_Rec &rec);

// The contacts of a contacts file's bytes, read as Load_Contacts reads them
// (past damage too).
QList<Contact_Rec> Contacts_From_Bytes(const QByteArray &bytes);

// The contacts file's name, as the program spells it, and the file in the
// address folder: that name, or the same name in another case when no file
// is spelled so (Path_In).
QString Contacts_File_Name();
QString Contacts_Path();

// The contacts book's own array: G_Contacts gets the file's contacts in file
// order (one marked "*" is left out, one without an id is damage, see
// Contact_As_Written); G_Adr_Last (returned) their last index, -1 for none.
// Damage in the file is read past (record_file_load.h); *report tells whether
// the file was read whole, where not, and how many contacts were. Only the
// book reads into its array: any other reader of the file takes its own copy
// (Read_Contacts_File). G_Contacts_Moved counts every reading and sort of the
// array, so that a screen filled from one contact can tell whether that
// contact may stand elsewhere now.
int Load_Contacts(Load_Report *report = nullptr);

// Writes G_Contacts(0..G_Adr_Last) but those marked "*", in index order,
// through a temporary file; false (old file kept) when the write failed or
// the file may not be written (Write_Allowed); *why then tells why, naming
// the file.
bool Save_Contacts(QString *why = nullptr);

// The contact on show in the contacts book, known by who it is. The book
// notes the contact it fills its screen from, and each time it writes the
// screen into it (Note_Contact_On_Show). The screen may go into the contact
// at index only while Contact_On_Show_At(index): filled from there, and the
// array neither read again nor sorted since. Anywhere else that contact is
// found by Find_Contact_On_Show: at its place while nothing moved, else the
// first contact equal to it in every detail (two such are one and the same
// to anybody); -1 (nullptr) when none is.
void Note_Contact_On_Show(int index);
bool Contact_On_Show_At(int index);
int Find_Contact_On_Show();
Contact_Rec *Contact_On_Show();
// A change made from elsewhere (a picture added or scanned, the remarks
// edited) to the contact on show, found as above; false, nothing changed,
// where it is no longer there.
bool Change_Contact_On_Show(const std::function<void(Contact_Rec &)> &change);
