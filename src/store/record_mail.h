#pragma once

#include "store/item_rec.h"
#include "store/track_rec.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

struct Contact_Rec;

// The e-mail exchange of item records between installations: which kinds
// travel, how their mails are named, and the checks a received mail passes
// before anything of it is kept. Pure functions; the sending and importing
// routines (shell/record_mail.h) do the asking and the mail.

// One row of the exchange's kind table. The sender attaches sent_pics (the
// pics, -1 ending the list), the importer matches received pictures against
// matched_pics.
struct Mail_Kind {
    const char *code;
    const char *phrase; // "a Coin Record": the subject's tail and the note
    const char *ending; // what the importer looks for at the subject's end
    const char *file;   // the kind's record file in the data folder
    std::array<int, 5> sent_pics;
    std::array<int, 5> matched_pics;
};

// The twelve rows, in the order the importer walks them.
extern const std::array<Mail_Kind, 12> k_mail_kinds;

// The row of a kind code, matched exactly; nullptr for none.
const Mail_Kind *Mail_Kind_Of_Code(const QString &code);
// The first row whose ending the subject ends with, case counting; nullptr
// for none.
const Mail_Kind *Mail_Kind_Of_Subject(const QString &subject);

// The picture pics of a row as a list (without the -1 ends).
QList<int> Mail_Pic_Slots(const std::array<int, 5> &pics);

// The subjects and notes of the two kinds of mail.
QString Record_Mail_Subject(const QString &user_name, const Mail_Kind &kind);
QString Record_Mail_Note(const Mail_Kind &kind);
QString Quote_Mail_Subject(const QString &user_name);
// "\r\nPlease see attachments\r\n" and one more line end per attachment.
QString Quote_Mail_Note(int attachments);
// The quotation's files in the data folder: "Q.jpg", then " 1.jpg",
// " 2.jpg", ... (the blank belongs to the name).
QString Quote_Picture_Name();
QString Quote_Page_Name(int page);

// The time stamp in the temporary files' names: the day count since 30
// December 1899 with the time as its fraction, in single precision, as
// decimal text of at most seven significant digits with the given decimal
// separator ("45413.57").
QString Mail_Time_Stamp(const QDateTime &when, QChar decimal_point);

// The record file of a record mail: the one record, with its six amounts 0
// when the financial data is not to be sent.
QByteArray Mail_Record_Bytes(Item_Rec rec, bool with_amounts);
// The track file: tracks 1..count of the list, one after another, those
// numbered below 1 (deleted) left out.
QByteArray Mail_Track_Bytes(const QList<Track_Rec> &tracks, int count);

// A received record file: exactly one record as a save writes it (live, its
// flags and dates ones a save writes, no NUL in a text), every length within
// the bytes and nothing left over, whose picture pics of the row are empty or
// bare file names. False (rec untouched) otherwise.
bool Parse_Received_Record(const QByteArray &bytes, const Mail_Kind &kind, Item_Rec *rec);
// A received track file: whole tracks to its very end (none is fine), each
// as a save writes it (numbered from 1, no NUL in a text).
bool Parse_Received_Tracks(const QByteArray &bytes, QList<Track_Rec> *tracks);

// The checks of Parse_Received_Record, and of Parse_Received_Tracks, without
// holding the texts: the import keeps a received record and its tracks as
// the bytes they came as (a save writes those bytes), so that a record of
// tens of megabytes is never held a second time as text. facts gets the
// record's numbers, flags and dates and, of its texts, only the picture
// names of the row and the title (a music disc's name).
bool Check_Received_Record(const QByteArray &bytes, const Mail_Kind &kind, Item_Rec *facts);
bool Check_Received_Tracks(const QByteArray &bytes);

// The record picker's table of the contacts, one row each in the given order:
// column 1 the name ("Surname First_Name", trimmed), 2 the organisation, 3 the
// e-mail address, 6 the row number (the key the picker answers). Fills
// G_Table, G_Col_Head, G_Col_X, G_Sel_Last and G_Rows.
void Fill_Contact_Table(const QList<Contact_Rec> &contacts);
// Every contact of the contacts file in file order, those the contacts book
// does not load included; none when there is no file. Damage is read past
// as the contacts book reads it.
QList<Contact_Rec> Read_Contacts_File();
// Where the contact at `row` of `file` (as Read_Contacts_File gave it) stands
// among the book's contacts `book` (0..book_last), which may be sorted
// otherwise and may hold edits not saved yet. Ids can repeat in a file, so a
// contact is matched by its whole content, the n-th copy of it in the file to
// the n-th in the book; failing that (edited since), the n-th contact of its
// id in the file to the n-th of that id in the book. -1 when the book does
// not hold it.
int Book_Index_Of_File_Contact(const QList<Contact_Rec> &file, int row,
                               const QList<Contact_Rec> &book, int book_last);
