#pragma once

// The individual record sheet as data: per kind the title, the pictures of
// the first page, the rows of the field block (caption, member or decoding,
// column set, y offset, line limit) and the detail sections (caption,
// member, closing line); the contact sheet's rows and decodings; the value
// block's texts. The frame (individual_sheet.cpp) draws them; each group of
// kinds keeps its tables in a unit of its own.

#include "platform/values.h"

#include <QList>
#include <QString>
#include <span>

struct Contact_Rec;
struct Item_Rec;

// A column set: caption x, value x and right edge as Sheet_X indices.
struct Sheet_Columns {
    int caption;
    int value;
    int right;
};
inline constexpr Sheet_Columns k_sheet_left{1, 2, 3};
inline constexpr Sheet_Columns k_sheet_right{3, 4, 5};
inline constexpr Sheet_Columns k_sheet_full{1, 2, 5};

// The x stops of every sheet, in percent of the page (index 0 unused);
// Sheet_X(6) is also the first field row's y and Sheet_X(12) the value
// block's top.
inline constexpr double k_sheet_x[26] = {0,  8,  27, 51, 68, 90, 53, 56, 60, 64, 68, 70, 72,
                                         78, 81, 84, 87, 40, 14, 17, 36, 61, 70, 90, 0,  45};

enum class Sheet_Decoding {
    As_Stored,
    Hinged, // "Hinged" for -1 in Kind_Flag1, "Never Hinged" otherwise
};

// One labelled row of a field block: the value of Fields(field), decoded.
struct Item_Sheet_Row {
    const char *caption;
    int field;
    Sheet_Decoding decoding = Sheet_Decoding::As_Stored;
    Sheet_Columns columns = k_sheet_left;
    double dy = 0; // from Sheet_X(6)
    int lines = 1;
};

// One detail section: its caption, the rich-text member it shows and the
// closing line after it.
struct Sheet_Section {
    const char *caption;
    int field;
    const char *closing;
};

// What a kind's sheet prints of its own.
struct Item_Sheet_Block {
    const char *kind;
    std::span<const Item_Sheet_Row> rows;
    std::span<const Sheet_Section> sections;
};

// The blocks of stamps, coins and currency (sheet_coins.cpp).
std::span<const Item_Sheet_Block> Coin_Sheet_Blocks();
// The block of a kind code (exact), nullptr for a kind without one.
const Item_Sheet_Block *Item_Sheet_Block_Of(const QString &kind);

QString Sheet_Row_Value(const Item_Rec &rec, const Item_Sheet_Row &row);

// The contact sheet (sheet_contact.cpp).
struct Contact_Sheet_Row {
    const char *caption;
    QString (*value)(const Contact_Rec &);
    Sheet_Columns columns;
    double dy;
    int lines = 1;
};
std::span<const Contact_Sheet_Row> Contact_Sheet_Rows();
QString Contact_Sheet_Title(const Contact_Rec &c);
QString Contact_Sex_Text(const Contact_Rec &c);
QString Contact_Marital_Text(const Contact_Rec &c);
QString Contact_Born_Text(const Contact_Rec &c);
QString Contact_Street_Text(const Contact_Rec &c);
QString Contact_Mailing_Text(const Contact_Rec &c);

// Titles: G_Report_Title and the title text of a kind ("ADR" has its own).
QString Sheet_Report_Title(const QString &kind);
QString Sheet_Title_Text(const QString &kind, const Item_Rec &rec);

// One picture of a sheet: the member (a Fields index) centred on x, y
// within w by h percent.
struct Sheet_Picture {
    int field;
    double x, y, w, h;
};
QList<Sheet_Picture> First_Page_Pictures(const QString &kind, const Item_Rec &rec);
// Whether the record gets a page of its four extra pictures, and where.
bool Has_Picture_Page(const QString &kind, const Item_Rec &rec);
QList<Sheet_Picture> Picture_Page_Pictures();

// The value block's texts: "" for no date, else "dd-mmm-yyyy" with English
// months; amounts "####00.00" with a '.' and halves to even.
QString Sheet_Date_Text(double date);
QString Sheet_Amount_Text(Money amount);

// Blanks off both ends (and nothing else, tabs and line ends stay).
QString Trim_Blanks(const QString &s);
