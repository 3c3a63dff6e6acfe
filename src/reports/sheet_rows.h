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

class Page_Target;
class Preview;
struct Contact_Rec;
struct Item_Rec;

// A column set: caption x, value x and right edge as Sheet_X indices, the
// caption and value x moved by a few percent where a row sits off the stops.
struct Sheet_Columns {
    int caption;
    int value;
    int right;
    double caption_dx = 0;
    double value_dx = 0;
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
    Hinged,     // "Hinged" for -1 in Kind_Flag1, "Never Hinged" otherwise
    Size_Line,  // "Width/Dia : " 17 "     Height : " 18 "     Depth : " 19
    Plain_Text, // the plain text of a rich-text member
    Jacket,     // Kind_Flag1 -1: "Jacket Held", else "Jacket NOT Held"
    Cover,      // the cover code: "H" "Hardcover", "S" "Soft cover", else "Paperback"
    Edition,    // Kind_Flag2 -1: "1st Edition", else "Normal Edition"
    Medium,     // Media_Type 0 "Video", 1 "DVD", 3 "Other", else its number
    Colour,     // Kind_Flag1 not 0: "Yes", else "No"
    Shortlist,  // Kind_Flag2 likewise
    Video_No,   // the number as decimal text
    Music,      // the word "Music"
    Nothing,    // caption and colon alone
};

// When a row is printed.
enum class Sheet_Row_When {
    Always,
    Rating_Word,     // Fields(4) is exactly "Delete" or "Re-Record"
    Not_Rating_Word, // any other rating, stars or none
};

// One labelled row of a field block: the value of Fields(field), decoded.
struct Item_Sheet_Row {
    const char *caption;
    int field;
    Sheet_Decoding decoding = Sheet_Decoding::As_Stored;
    Sheet_Columns columns = k_sheet_left;
    double dy = 0; // from Sheet_X(6)
    int lines = 1;
    // The free-form collection's user field (1 to 9) whose caption the row
    // takes; a blank caption leaves the row out and its place empty.
    int user = 0;
    Sheet_Row_When when = Sheet_Row_When::Always;
    quint32 colour = 0;  // caption, colon and value
    double size = 0;     // points, 0 the body size
    bool scaled = false; // size times the screen factor G_Scale_Y
};

// One detail section: its caption, the rich-text member it shows and the
// closing line after it. A citation section (book 1 to 3) shows the
// reference book's title, page and plate instead of a member.
struct Sheet_Section {
    const char *caption;
    int field;
    const char *closing;
    int citation = 0;
};

// What a kind's sheet prints of its own.
struct Item_Sheet_Block {
    const char *kind;
    std::span<const Item_Sheet_Row> rows;
    std::span<const Sheet_Section> sections;
    bool value_block = true;
    // The block a record takes in place of this one (the music disc among
    // the videos); nullptr or a nullptr answer: this one.
    const Item_Sheet_Block *(*variant)(const Item_Rec &) = nullptr;
    // Drawn before the rows (panels, lists).
    void (*draw)(Preview &, Page_Target &, const Item_Rec &) = nullptr;
    // Pages of their own between the picture page and the detail pages: how
    // many the last draw left, and page n (from 1) of them on a fresh page.
    int (*extra_pages)() = nullptr;
    void (*draw_extra)(Preview &, Page_Target &, int n) = nullptr;
};

// The blocks of stamps, coins and currency (sheet_coins.cpp), antiques and
// art (sheet_antiques.cpp), ceramics and carnival glass (sheet_ceramics.cpp),
// books and the free-form collection (sheet_books.cpp), photos and maps
// (sheet_photos.cpp), videos and music discs (sheet_videos.cpp).
std::span<const Item_Sheet_Block> Coin_Sheet_Blocks();
std::span<const Item_Sheet_Block> Antique_Sheet_Blocks();
std::span<const Item_Sheet_Block> Ceramic_Sheet_Blocks();
std::span<const Item_Sheet_Block> Book_Sheet_Blocks();
std::span<const Item_Sheet_Block> Photo_Sheet_Blocks();
std::span<const Item_Sheet_Block> Video_Sheet_Blocks();
// The six sections of art, which the free-form collection shares.
std::span<const Sheet_Section> Art_Sheet_Sections();
// The block of a kind code (exact), nullptr for a kind without one.
const Item_Sheet_Block *Item_Sheet_Block_Of(const QString &kind);
// The block a record of the kind prints with (its variant where it has one).
const Item_Sheet_Block *Item_Sheet_Block_For(const QString &kind, const Item_Rec &rec);

QString Sheet_Row_Value(const Item_Rec &rec, const Item_Sheet_Row &row);
// The caption a row prints (a user field's caption read now) and whether it
// is printed for the record.
QString Sheet_Row_Caption(const Item_Sheet_Row &row);
bool Sheet_Row_Shown(const Item_Rec &rec, const Item_Sheet_Row &row);
// A detail section's text as handed to RB: the member, or the citation line
// "Book : " title TAB "Page : " page TAB TAB "Plate : " plate.
QString Sheet_Section_Text(const Item_Rec &rec, const Sheet_Section &section);
// The decoded words of the book's word line.
QString Book_Cover_Word(const QString &code);
QString Book_Jacket_Word(qint16 flag);
QString Book_Edition_Word(qint16 flag);
QString Video_Medium_Word(qint32 media_type);

// The music disc's tracks: how many pages of further tracks a disc of n
// tracks gets (20 on the first page, 52 on each further page), and the
// tracks (first, last; from 1) one of them holds.
int Music_Continuation_Pages(int tracks);
QPair<int, int> Music_Continuation_Tracks(int page, int tracks);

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
