/*
 * Turns one collection record or contact into the caption and value rows of a printed page, and
 * gives the page its geometry. Constant tables map each row to a record member and a way of
 * formatting it, and k_shapes ties a table to its layout, pictures and line allowances.
 * Listing_Shape_Of picks the shape; Fill_Listing_Captions then writes column 0, and
 * Fill_Listing_Values or Fill_Contact_Values column 1. Videos and music discs get their captions
 * along with the values, because the record's medium decides the table. Music discs also set the
 * shared G_Rep_Tracks for their track rows.
 */
#include "store/listing_rows.h"

#include "platform/files.h"
#include "platform/rtf_reader.h"
#include "platform/values.h"
#include "store/contact_rec.h"
#include "store/date_text.h"
#include "store/item_rec.h"
#include "store/kind_slots.h"
#include "store/state/store_state.h"
#include "store/track_rec.h"

#include <QDir>
#include <cmath>
#include <initializer_list>
#include <span>

namespace {

// How a row's value is made from the record.
enum class How : quint8 {
    None,        // no value (a caption-only row)
    Text,        // Fields(member) as stored
    Date,        // Dates(member) as a date, "" for 0
    Plain,       // Fields(member) as plain text, end blanks cut
    Join,        // members and literals in order, nothing trimmed
    Picture,     // Fields(member) as a path in the kind's picture folder
    Number,      // Numbers(member) in decimal
    Fixed,       // the literal of parts[0]
    Book_Year,   // year, ten blanks, pages, edition and printing
    Book_Type,   // cover word and edition word
    Jacket,      // jacket word
    Media_Word,  // the video's medium
    Colour_Word, // "Color" or "B/W"
    Year_Length, // year, and the length when there is one
    Track,       // title of track row - 10
};

// A piece of a joined value: a member, or a literal when member is -1.
struct Part {
    // Index into Fields. With the default -1 and a null text a part adds an empty string, so the
    // unused tail of a joined row needs no end mark.
    int member = -1;
    const char *text = nullptr;
};

// One row of a listing table. row is the index in Listing_Table, not the position in the array, so
// a table may skip rows. What member indexes depends on how: Fields for Text, Plain and Picture,
// Dates for Date, Numbers for Number; the other ways leave it at -1 and do not read it.
struct Row_Def {
    int row = 0;
    const char *caption = ""; // nullptr: the free-form user field's caption
    How how = How::None;
    int member = -1;
    std::array<Part, 7> parts{};
    int user_field = 0;
};

constexpr Row_Def T(int row, const char *caption, int member)
{
    return {row, caption, How::Text, member};
}
// date indexes Dates, not Fields: on an antique, D(11, ..., 1) prints the purchase date, while
// T(10, ..., 1) prints text slot 1, whom the item came from.
constexpr Row_Def D(int row, const char *caption, int date)
{
    return {row, caption, How::Date, date};
}
constexpr Row_Def P(int row, const char *caption, int member)
{
    return {row, caption, How::Plain, member};
}
// The value is a path, not text to read, so the row has an empty caption; Listing_Pictures gives
// its place on the page.
constexpr Row_Def Pic(int row, int member)
{
    return {row, "", How::Picture, member};
}
constexpr Row_Def S(int row, const char *caption, How how, int member = -1)
{
    return {row, caption, how, member};
}
constexpr Part M(int member)
{
    return {member, nullptr};
}
constexpr Part L(const char *text)
{
    return {-1, text};
}
// Copies the parts into the fixed array of seven. Carnival's "Year & Size" row uses all seven; an
// eighth would index past the array, which a constexpr table refuses at compile time.
constexpr Row_Def J(int row, const char *caption, std::initializer_list<Part> parts)
{
    Row_Def d{row, caption, How::Join};
    size_t i = 0;
    for (const Part &p : parts)
        d.parts[i++] = p;
    return d;
}
constexpr Row_Def F(int row, const char *caption, const char *text)
{
    Row_Def d{row, caption, How::Fixed};
    d.parts[0] = L(text);
    return d;
}
// The null caption makes caption_of ask the caller for the caption of user_field, which runs from
// 1 to 9 in k_my_collection.
constexpr Row_Def U(int row, int user_field, int member)
{
    Row_Def d{row, nullptr, How::Text, member};
    d.user_field = user_field;
    return d;
}

// Expands to five consecutive rows, so 21 gives rows 21 to 25. The picture slots are not
// consecutive (8, then 27 to 30), hence the lookup through Five_Pics. The first row must agree
// with the Strip_21 or Strip_23 that the shape names in k_shapes.
#define FIVE_PICTURES(first)                                                                       \
    Pic(first, Item_Field::Five_Pics[0]), Pic(first + 1, Item_Field::Five_Pics[1]),                \
        Pic(first + 2, Item_Field::Five_Pics[2]), Pic(first + 3, Item_Field::Five_Pics[3]),        \
        Pic(first + 4, Item_Field::Five_Pics[4])

// Slots change meaning between kinds: slot 5 is the gum condition here, the serial number on a
// note and the metal on a coin. A row can therefore not be copied from one table to another
// without checking its slot.
constexpr Row_Def k_stamp[] = {
    T(0, "Reference", 0),       T(1, "Catalog", 3),
    T(2, "Cat No", 4),          T(3, "Country", 7),
    T(4, "Value", 10),          T(5, "Type", 9),
    T(6, "Issue Date", 11),     T(7, "Design", 12),
    T(8, "Variety", 14),        T(9, "Grade", 13),
    T(10, "Condition", 15),     T(11, "Perforations", 16),
    T(12, "Watermark", 17),     T(13, "Gum Condition", 5),
    T(14, "Postmark Date", 27), T(15, "Postmark City", 29),
    T(16, "Postmark Type", 28), T(17, "Location", 6),
    T(18, "Purchased From", 1), T(19, "Sold To", 2),
    P(20, "Memo", 18),          Pic(21, 8),
    P(26, "Defects", 19),
};

// Catalog and condition come from slots 15 and 3, the reverse of a coin.
constexpr Row_Def k_note[] = {
    T(0, "Reference", 0),
    T(1, "Catalog", 15),
    T(2, "Cat No", 4),
    T(3, "Country", 7),
    T(4, "Denomination", 10),
    T(5, "Issue Date", 11),
    T(6, "Type", 9),
    T(7, "Design", 12),
    T(8, "Variety", 14),
    T(9, "Condition", 3),
    T(10, "Printer", 16),
    T(11, "No Printed", 13),
    T(12, "Serial No", 5),
    T(13, "Watermark", 17),
    T(14, "Location", 6),
    T(15, "Purchased From", 1),
    T(16, "Sold To", 2),
    T(17, "Authenticated By", 23),
    T(18, "Graded By", 22),
    P(19, "Memo", 18),
    P(20, "Defects", 19),
    Pic(21, 8),
    Pic(22, 20),
};

constexpr Row_Def k_coin[] = {
    T(0, "Reference", 0),
    T(1, "Catalog", 3),
    T(2, "Cat No", 4),
    T(3, "Country", 7),
    T(4, "Denomination", 10),
    T(5, "Mint Date", 11),
    T(6, "Mint", 16),
    T(7, "Mint Mark", 17),
    T(8, "Mintage", 13),
    T(9, "Coinage Metal", 5),
    T(10, "Design", 12),
    T(11, "Variety", 14),
    T(12, "Condition", 15),
    T(13, "Type", 9),
    T(14, "Location", 6),
    T(15, "Acquired From", 1),
    T(16, "Disposed To", 2),
    T(17, "Authenticated By", 23),
    T(18, "Appraised By", 22),
    P(19, "Memo", 18),
    P(20, "Defects", 19),
    Pic(21, 8),
    Pic(22, 20),
};

// Antiques; maps differ only in the caption of row 7.
constexpr Row_Def k_antique[] = {
    T(0, "Reference", 0),
    T(1, "Caption", 10),
    T(2, "Category", 7),
    T(3, "Period", 17),
    T(4, "Style", 11),
    T(5, "Maker", 12),
    T(6, "Size", 9),
    T(7, "Function", 13),
    T(8, "Condition", 14),
    T(9, "Location", 15),
    T(10, "Purchased From", 1),
    D(11, "Purchased Date", 1),
    T(12, "Sold To", 2),
    D(13, "Sold Date", 2),
    T(14, "Appraised By", 22),
    T(15, "Authenticated By", 23),
    P(16, "Restored By", 25),
    P(17, "Materials", 3),
    P(18, "Marks", 4),
    P(19, "Memo", 5),
    P(20, "History", 19),
    FIVE_PICTURES(21),
    P(26, "Provenance", 6),
    P(28, "Description", 42),
};

// The reference comes from slot 40 because slot 0 holds the date code. Labels in a joined row
// print even when their member is empty: width 10, height 20 and no depth give "Width/Dia: 10
// Height: 20   Depth: ".
constexpr Row_Def k_ceramic[] = {
    T(0, "Reference", 40),
    T(1, "Caption", 10),
    J(2, "Category / Item", {M(3), L(" "), M(4)}),
    J(3, "Body/Shape", {M(24), L(" "), M(6)}),
    J(4, "Size", {L("Width/Dia: "), M(17), L("   Height: "), M(18), L("   Depth: "), M(19)}),
    T(5, "Artist", 21),
    T(6, "Designer", 7),
    T(7, "Manufacturer", 9),
    T(8, "Date Code", 0),
    T(9, "Color", 5),
    J(10, "Marks", {M(14), L(" "), M(15), L(" "), M(16)}),
    T(11, "Purchased From", 1),
    D(12, "Purchased Date", 1),
    T(13, "Sold To", 2),
    D(14, "Sold Date", 2),
    T(15, "Appraised By", 22),
    T(16, "Authenticated By", 23),
    P(17, "Restored By", 25),
    P(18, "Glaze/Decoration", 26),
    P(19, "Condition", 11),
    P(20, "Memo", 13),
    FIVE_PICTURES(21),
    P(28, "Description", 42),
};

// The reference comes from slot 26, which ceramics use for glaze and decoration.
constexpr Row_Def k_carnival[] = {
    T(0, "Reference", 26),
    T(1, "Title", 10),
    T(2, "Country of Origin", 7),
    J(3, "Logo & Pattern", {M(4), L(" "), M(24)}),
    T(4, "Function", 20),
    T(5, "Location", 12),
    T(6, "Manufacturer", 9),
    J(7, "Year & Size",
      {M(21), L("  Width/Dia : "), M(17), L("  Height : "), M(18), L("  Depht : "), M(19)}),
    T(8, "Creator", 3),
    J(9, "Color / Shape", {M(5), L(" "), M(6)}),
    T(10, "Purchased From", 1),
    D(11, "Purchased Date", 1),
    T(12, "Sold To", 2),
    D(13, "Sold Date", 2),
    T(14, "Appraised By", 22),
    T(15, "Authenticated By", 23),
    P(16, "Restored By", 25),
    P(17, "Condition", 11),
    P(18, "Memo", 13),
    FIVE_PICTURES(21),
    P(28, "Description", 42),
};

constexpr Row_Def k_art[] = {
    T(0, "Reference", 0),
    T(1, "Title", 7),
    T(2, "Collection", 11),
    T(3, "Artist", 9),
    T(4, "Style", 10),
    T(5, "Condition", 15),
    T(6, "Medium", 20),
    T(7, "Size", 12),
    T(8, "Function", 14),
    T(9, "Location", 13),
    T(10, "Place Created", 17),
    T(11, "Date Created", 16),
    T(12, "Signature", 18),
    P(13, "Provenance", 6),
    T(14, "Acquired From", 1),
    T(15, "Disposed To", 2),
    T(16, "Authenticated By", 23),
    T(17, "Appraised By", 22),
    T(18, "Restored By", 25),
    P(19, "Marks", 4),
    P(20, "Materials", 3),
    FIVE_PICTURES(21),
    P(26, "History", 19),
    P(27, "Memo", 5),
    P(28, "Description", 42),
};

// Row 29 is the highest row in these tables, so Listing_Table needs at least 30 rows.
constexpr Row_Def k_book[] = {
    T(0, "Reference", 0),
    T(1, "ISBN", 9),
    T(2, "Title", 7),
    T(3, "Author", 3),
    T(4, "Publisher", 4),
    T(5, "Subject", 5),
    S(6, "Year Published", How::Book_Year),
    T(7, "Genre", 14),
    T(8, "Series Info", 10),
    T(9, "Book Condition", 21),
    T(10, "Cover Condition", 17),
    T(11, "Signature", 20),
    T(12, "Location", 6),
    S(13, "Book Type", How::Book_Type),
    T(14, "Purchased From", 1),
    T(15, "Sold To", 2),
    T(16, "Authenticated By", 23),
    T(17, "Appraised By", 22),
    T(18, "Restored By", 25),
    P(19, "Memo", 16),
    S(20, "Jacket", How::Jacket),
    FIVE_PICTURES(21),
    P(26, "Description", 13),
    P(27, "Condition", 15),
    P(28, "History", 19),
    P(29, "Contents", 12),
};

// Rows 3 to 11 carry the user's captions, beside the members the free-form
// form shows them with.
constexpr Row_Def k_my_collection[] = {
    T(0, "Reference", 0),
    T(1, "Title", 7),
    T(2, "Collection", 11),
    U(3, 1, 9),
    U(4, 2, 10),
    U(5, 3, 15),
    U(6, 4, 20),
    U(7, 5, 12),
    U(8, 6, 14),
    U(9, 7, 18),
    U(10, 8, 17),
    U(11, 9, 16),
    T(12, "Location", 13),
    P(13, "Provenance", 6),
    T(14, "Acquired From", 1),
    T(15, "Disposed To", 2),
    T(16, "Authenticated By", 23),
    T(17, "Appraised By", 22),
    T(18, "Restored By", 25),
    P(19, "Marks", 4),
    P(20, "Materials", 3),
    FIVE_PICTURES(21),
    P(26, "History", 19),
    P(27, "Memo", 5),
    P(28, "Description", 42),
};

// Shares its row numbers with k_music_disc, though the two use different rows: 10, 12 and 17 to 21
// belong to the disc alone.
constexpr Row_Def k_video[] = {
    S(1, "Video No", How::Number, 1),
    T(2, "Film Name", 7),
    S(3, "Medium", How::Media_Word),
    T(4, "Director", 6),
    T(5, "Studio", 9),
    T(6, "Rec Quality", 12),
    T(7, "Category", 10),
    S(8, "Year", How::Year_Length),
    T(9, "Rating", 4),
    T(11, "Start", 3),
    S(13, "Color", How::Colour_Word),
    P(14, "Memo", 5),
    P(15, "Actors", 20),
    P(16, "Plot", 19),
    FIVE_PICTURES(23),
};

// The pictures start at row 23 because the tracks and the memo run on to row 21. Row 10 is a
// heading with an empty value. Rows 11 to 20 find their track from the row number alone, so moving
// one changes the track it prints.
constexpr Row_Def k_music_disc[] = {
    S(1, "CD No", How::Number, 1),
    T(2, "CD Name", 7),
    F(3, "Medium", "Music"),
    T(4, "Rec Quality", 12),
    T(5, "Label", 9),
    T(6, "Reference", 0),
    T(7, "Category", 10),
    S(8, "Year", How::Year_Length),
    T(9, "Rating", 4),
    F(10, "First 10 Tracks", ""),
    S(11, "Track 1", How::Track),
    S(12, "Track 2", How::Track),
    S(13, "Track 3", How::Track),
    S(14, "Track 4", How::Track),
    S(15, "Track 5", How::Track),
    S(16, "Track 6", How::Track),
    S(17, "Track 7", How::Track),
    S(18, "Track 8", How::Track),
    S(19, "Track 9", How::Track),
    S(20, "Track 10", How::Track),
    P(21, "Memo", 5),
    FIVE_PICTURES(23),
};

constexpr Row_Def k_photo[] = {
    T(5, "Reference", 0), T(6, "Subject", 7),       T(7, "Category", 10),
    T(8, "Date", 3),      T(9, "Time", 11),         T(10, "Aperture", 17),
    T(11, "Speed", 12),   T(12, "Location", 13),    T(13, "Purchased From", 1),
    T(14, "Sold To", 2),  T(15, "Restored By", 25), P(16, "Story", 5),
    Pic(21, 8),
};

// The contacts' captions; their values are made by Fill_Contact_Values.
constexpr Row_Def k_contact[] = {
    {0, "Name"},
    {3, "Company"},
    {4, "Phone (W )"},
    {5, "FAX"},
    {6, "Phone (H )"},
    {7, "Mobile"},
    {8, "E-Mail"},
    {9, "Internet"},
    {10, "Address 1"},
    {11, "Address 2"},
    {12, "Mailing Address 1"},
    {13, "Mailing Address 2"},
    {14, "Sex"},
    {15, "Marital Status"},
    {16, "Date of Birth"},
    {17, "Place of Birth"},
    {18, "Memo"},
};

#undef FIVE_PICTURES

// The number in Strip_21 and Strip_23 is the table row of the first of five pictures.
enum class Pictures { Side, Strip_21, Strip_23, Coin, Note };

// What sets one shape's page apart from the others. rows is a view of a static table, not a copy,
// which lets antiques and maps share k_antique while the map replaces one caption through alt_row.
struct Shape_Def {
    Listing_Shape shape;
    const char *code;
    std::span<const Row_Def> rows;
    Listing_Layout layout;
    Pictures pictures;
    int other_lines;              // the allowance of most rows
    int long_lines;               // and of the rows below
    std::array<int, 6> long_rows; // -1 ends
    int alt_row = -1;             // a caption that differs from the shared rows
    const char *alt_caption = nullptr;
};

// An entry of -1 equals no table row, so Listing_Allowance can scan past it without a special
// test.
constexpr std::array<int, 6> k_none{-1, -1, -1, -1, -1, -1};
constexpr std::array<int, 6> k_wordy{3, 4, 5, 6, 19, 28};
constexpr std::array<int, 6> k_memos{18, 19, -1, -1, -1, -1};
constexpr auto Side = Listing_Layout::Side_Picture;
constexpr auto Strip = Listing_Layout::Picture_Strip;

// Two entries carry the code "V", so a search by code would stop at Video; Listing_Shape_Of
// settles that kind from the medium first. Each shape appears once, which makes the search by
// shape unambiguous.
const Shape_Def k_shapes[] = {
    {Listing_Shape::Stamp, "S", k_stamp, Side, Pictures::Side, 3, 15, k_memos},
    {Listing_Shape::Coin, "C", k_coin, Strip, Pictures::Coin, 3, 15, k_memos},
    {Listing_Shape::Note, "N", k_note, Strip, Pictures::Note, 3, 15, k_memos},
    {Listing_Shape::Antique, "A", k_antique, Strip, Pictures::Strip_21, 3, 5, k_wordy},
    {Listing_Shape::Map, "M", k_antique, Side, Pictures::Side, 3, 5, k_wordy, 7, "Scale"},
    {Listing_Shape::Ceramic, "E", k_ceramic, Strip, Pictures::Strip_21, 15, 15, k_none},
    {Listing_Shape::Carnival, "K", k_carnival, Strip, Pictures::Strip_21, 15, 15, k_none},
    {Listing_Shape::Art, "R", k_art, Strip, Pictures::Strip_21, 3, 5, k_wordy},
    {Listing_Shape::Book, "B", k_book, Strip, Pictures::Strip_21, 3, 5, {12, 13, 15, 16, 19, -1}},
    {Listing_Shape::My_Collection, "MY", k_my_collection, Strip, Pictures::Strip_21, 3, 5, k_wordy},
    {Listing_Shape::Video,
     "V",
     k_video,
     Strip,
     Pictures::Strip_23,
     3,
     10,
     {14, 15, 16, -1, -1, -1}},
    // The track rows 10 to 20 print their own columns (the page's row printer).
    {Listing_Shape::Music_Disc,
     "V",
     k_music_disc,
     Strip,
     Pictures::Strip_23,
     1,
     10,
     {21, -1, -1, -1, -1, -1}},
    {Listing_Shape::Photo, "P", k_photo, Side, Pictures::Side, 3, 37, {16, -1, -1, -1, -1, -1}},
    {Listing_Shape::Contact,
     "ADR",
     k_contact,
     Side,
     Pictures::Side,
     3,
     30,
     {18, -1, -1, -1, -1, -1}},
};

// Gives nullptr for Listing_Shape::None, which has no entry, so the result must be tested before
// use.
const Shape_Def *shape_def(Listing_Shape shape)
{
    for (const Shape_Def &d : k_shapes)
        if (d.shape == shape)
            return &d;
    return nullptr;
}

// Cuts spaces alone, unlike QString::trimmed, which also cuts tabs and line breaks. For "  a b "
// from stops at 2 and to at 5, giving "a b". In a text of nothing but spaces from reaches the end,
// the second loop does not run and the result is empty.
QString trim_blanks(const QString &s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

// A tab or a line break counts as content here.
bool blank(const QString &s)
{
    return trim_blanks(s).isEmpty();
}

const QString k_ten_blanks(10, QLatin1Char(' '));

// Year "1999", 320 pages, no edition and printing "2" give "1999", ten blanks, "Pages : 320", ten
// blanks, "Printing : 2". The ten blanks after the year are added even when nothing follows, and a
// missing page count leaves twenty before the edition. Members are tested with their blanks cut
// but printed as stored.
QString book_year(const Item_Rec &rec)
{
    QString parts;
    const auto &f = rec.Fields;
    if (!blank(f[Book_Field::Pages]))
        parts = QStringLiteral("Pages : ") + f[Book_Field::Pages];
    if (!blank(f[Book_Field::Edition]))
        parts += k_ten_blanks + QStringLiteral("Edition : ") + f[Book_Field::Edition];
    if (!blank(f[Book_Field::Printing]))
        parts += k_ten_blanks + QStringLiteral("Printing : ") + f[Book_Field::Printing];
    return f[Book_Field::Year] + k_ten_blanks + parts;
}

// The cover letter is matched exactly, so "h" prints as paperback. The comma is part of the word:
// "S" with the edition flag set gives "Soft cover, 1st Edition", "H" without it "Hardcover Normal
// Edition".
QString book_type(const Item_Rec &rec)
{
    const QString &cover = rec.Fields[Book_Field::Cover];
    const QString word = cover == QLatin1String("H")   ? QStringLiteral("Hardcover")
                         : cover == QLatin1String("S") ? QStringLiteral("Soft cover,")
                                                       : QStringLiteral("Paperback,");
    // The edition flag counts as set for any value but 0; the jacket's only
    // for -1.
    return word + (rec.Flags[Book_Flag::First_Edition] != 0 ? QStringLiteral(" 1st Edition")
                                                            : QStringLiteral(" Normal Edition"));
}

// Media 2 and 4 have no case because Listing_Shape_Of makes them music discs, whose medium row is
// the fixed word "Music". Another number prints as itself, 7 as "7".
QString media_word(qint32 medium)
{
    switch (medium) {
    case 0:
        return QStringLiteral("Video");
    case 1:
        return QStringLiteral("DVD");
    case 3:
        return QStringLiteral("Other");
    default:
        return QString::number(medium);
    }
}

// Year "1994" and length "120" give "1994", ten blanks and "Length : 120"; a blank length leaves
// the year alone, with no trailing blanks.
QString year_length(const Item_Rec &rec)
{
    const QString &year = rec.Fields[Video_Field::Year];
    const QString &length = rec.Fields[Video_Field::Length];
    if (blank(length))
        return year;
    return year + k_ten_blanks + QStringLiteral("Length : ") + length;
}

// Makes column 1 of one row. member is not range checked, so a table row must name a valid place
// in the array its how reads; the cast to size_t would turn -1 into a huge index.
QString value_of(const Row_Def &d, const Item_Rec &rec, const QString &pic_folder)
{
    switch (d.how) {
    case How::None:
        return {};
    case How::Text:
        return rec.Fields[size_t(d.member)];
    case How::Date:
        return Listing_Date(rec.Dates[size_t(d.member)]);
    case How::Plain:
        return Listing_Plain(rec.Fields[size_t(d.member)]);
    case How::Join: {
        QString s;
        for (const Part &p : d.parts)
            s += p.member >= 0 ? rec.Fields[size_t(p.member)] : QString::fromLatin1(p.text);
        return s;
    }
    case How::Picture:
        return Listing_Picture_Path(pic_folder, rec.Fields[size_t(d.member)]);
    case How::Number:
        return QString::number(rec.Numbers[size_t(d.member)]);
    case How::Fixed:
        return QString::fromLatin1(d.parts[0].text);
    case How::Book_Year:
        return book_year(rec);
    case How::Book_Type:
        return book_type(rec);
    case How::Jacket:
        return rec.Flags[Book_Flag::Jacket_Held] == -1 ? QStringLiteral("Jacket Held")
                                                       : QStringLiteral("Jacket NOT Held");
    case How::Media_Word:
        return media_word(rec.Media_Type());
    case How::Colour_Word:
        return rec.Flags[Video_Flag::Colour] == -1 ? QStringLiteral("Color")
                                                   : QStringLiteral("B/W");
    case How::Year_Length:
        return year_length(rec);
    case How::Track: {
        // Row 11 gives 1 and row 20 gives 10, so tracks count from 1 and entry 0 of G_Tracks is
        // not printed. With G_Rep_Tracks at 3, row 14 gives 4 and stays empty. The second test
        // guards the index where the count exceeds what the list holds.
        const int t = d.row - 10;
        if (t > G_Rep_Tracks || t >= G_Tracks.size())
            return {};
        return G_Tracks[t].Track_Title.trimmed();
    }
    }
    return {};
}

// The shape's own caption comes first, then the table's, then the user's. user_caption may be an
// empty function; a row that needs it then gets an empty caption.
QString caption_of(const Shape_Def &shape, const Row_Def &d,
                   const std::function<QString(int n)> &user_caption)
{
    // Must precede the shared caption, or a map would print "Function" instead of "Scale" in row
    // 7. Shapes without an alternative keep alt_row at -1, which equals no row.
    if (d.row == shape.alt_row)
        return QString::fromLatin1(shape.alt_caption);
    if (d.caption)
        return QString::fromLatin1(d.caption);
    // A user caption of blanks leaves its row out; any other keeps its blanks.
    const QString caption = user_caption ? user_caption(d.user_field) : QString();
    return blank(caption) ? QString() : caption;
}

void fill_captions(const Shape_Def &shape, Listing_Table &rows,
                   const std::function<QString(int n)> &user_caption)
{
    for (const Row_Def &d : shape.rows)
        rows[size_t(d.row)][0] = caption_of(shape, d, user_caption);
}

} // namespace

// Codes are compared whole, so "M" and "MY" stay apart. Without a record a video counts as medium
// 0 and gives Video, so a caller that has the record must pass it to learn of a music disc. An
// unknown code gives None, which the functions below accept.
Listing_Shape Listing_Shape_Of(const QString &kind, const Item_Rec *rec)
{
    if (kind == QLatin1String("V")) {
        const qint32 medium = rec ? rec->Media_Type() : 0;
        return medium == 2 || medium == 4 ? Listing_Shape::Music_Disc : Listing_Shape::Video;
    }
    for (const Shape_Def &d : k_shapes)
        if (kind == QLatin1String(d.code))
            return d.shape;
    return Listing_Shape::None;
}

// A shape without an entry falls back on the strip, as layout_def does for anything but
// Side_Picture.
Listing_Layout Layout_Of(Listing_Shape shape)
{
    const Shape_Def *d = shape_def(shape);
    return d ? d->layout : Listing_Layout::Picture_Strip;
}

namespace {

// The two page layouts: x stops, the first row line (a whole number of lines,
// or the lines that fit a height of the page) and the rule.
struct Layout_Def {
    Layout_Stops stops;
    int start_lines;     // -1: from start_height
    // Read only when start_lines is negative, so the 0 in k_side has no effect.
    double start_height; // percent of the page
    Listing_Rule rule;
};

constexpr Layout_Def k_side{{30, 50, 98}, 2, 0, {29, 15, 29, 95}};
constexpr Layout_Def k_strip{{2, 20, 98}, -1, 23, {2, 33.5, 98, 33.5}};
constexpr double k_row_area = 84.6; // percent of the page below the header

const Layout_Def &layout_def(Listing_Layout layout)
{
    return layout == Listing_Layout::Side_Picture ? k_side : k_strip;
}

// Whole lines of height h in extent, as the page counts them.
int whole_lines(double extent, double h)
{
    // Written as a negation so that a NaN height also returns 0; a test for h <= 0 would let it
    // through to the division.
    if (!(h > 0))
        return 0;
    // The clamp comes before the conversion because turning a double outside the range of int into
    // one is undefined. An extent of 84.6 with lines of 2 gives 42.3, cut to 42.
    return int(std::clamp(std::floor(extent / h), 0.0, 32767.0));
}

} // namespace

Layout_Stops Stops_Of(Listing_Layout layout)
{
    return layout_def(layout).stops;
}

Listing_Rule Rule_Of(Listing_Layout layout)
{
    return layout_def(layout).rule;
}

int Listing_Start_Line(Listing_Layout layout, double h)
{
    const Layout_Def &d = layout_def(layout);
    return d.start_lines >= 0 ? d.start_lines : whole_lines(d.start_height, h);
}

// At h = 2 the strip has 42 - 11 = 31 lines left and the side layout 42 - 2 = 40. The result can
// be negative: on the side layout an h of 0 gives 0 - 2 = -2.
int Listing_Rows_Left(Listing_Layout layout, double h)
{
    return whole_lines(k_row_area, h) - Listing_Start_Line(layout, h);
}

// Row 21 of a music disc may take 10 lines and its other rows 1. A shape without an entry gets 3
// for any row.
int Listing_Allowance(Listing_Shape shape, int row)
{
    const Shape_Def *d = shape_def(shape);
    if (!d)
        return 3;
    for (int r : d->long_rows)
        if (r == row)
            return d->long_lines;
    return d->other_lines;
}

// The first number of each entry is the table row whose value holds the picture's path. rec
// matters for coins alone and may be null.
QList<Listing_Picture> Listing_Pictures(Listing_Shape shape, const Item_Rec *rec)
{
    const Shape_Def *d = shape_def(shape);
    if (!d)
        return {};
    constexpr double strip_x[] = {12, 30.5, 49, 67.5, 86};
    QList<Listing_Picture> out;
    switch (d->pictures) {
    case Pictures::Side:
        out.append({21, 14.5, 50, 28, 40});
        break;
    case Pictures::Strip_21:
    case Pictures::Strip_23: {
        // Must equal the row given to FIVE_PICTURES in the shape's table: a video yields rows 23
        // to 27, an antique 21 to 25.
        const int first = d->pictures == Pictures::Strip_21 ? 21 : 23;
        for (int i = 0; i < 5; ++i)
            out.append({first + i, strip_x[i], 23, 17, 19});
        break;
    }
    // Lengths are taken with the blanks cut. A bare extension such as ".jpg" has 4 characters, too
    // few to count as an obverse but enough to count as a reverse, so in either place it leads to
    // two pictures. Without a record there are two as well.
    case Pictures::Coin:
        // One centred picture only for an obverse without a reverse.
        if (rec && trim_blanks(rec->Main_Pic()).size() > 4 &&
            trim_blanks(rec->Back_Pic()).size() < 4)
            out.append({21, 50, 23, 40, 20});
        else
            out << Listing_Picture{21, 35.5, 23, 40, 20} << Listing_Picture{22, 65, 23, 40, 20};
        break;
    case Pictures::Note:
        out << Listing_Picture{21, 30, 23, 40, 20} << Listing_Picture{22, 70, 23, 40, 20};
        break;
    }
    return out;
}

// Captions do not depend on the record, so one call serves a run of records of the same shape.
// user_caption is asked for the rows of the free-form collection alone.
void Fill_Listing_Captions(Listing_Shape shape, Listing_Table &rows,
                           const std::function<QString(int n)> &user_caption)
{
    const Shape_Def *d = shape_def(shape);
    // The video writes its captions with its values, once its shape is known.
    if (!d || shape == Listing_Shape::Video || shape == Listing_Shape::Music_Disc)
        return;
    fill_captions(*d, rows, user_caption);
}

// Writes the rows the shape lists; other rows keep what they held, so a table reused for another
// shape has to be cleared first. shape should come from Listing_Shape_Of with this same record, or
// a music disc would be filled in as a film. Contacts return at once, since their values come from
// a Contact_Rec.
void Fill_Listing_Values(Listing_Shape shape, const Item_Rec &rec, const QString &pic_folder,
                         Listing_Table &rows)
{
    const Shape_Def *d = shape_def(shape);
    if (!d || shape == Listing_Shape::Contact)
        return;
    // An empty caption function will do, because neither table has a row with a null caption.
    if (shape == Listing_Shape::Video || shape == Listing_Shape::Music_Disc)
        fill_captions(*d, rows, {});
    // Has to run before the loop, where value_of reads the count for the track rows. The disc's
    // name is the key to its tracks. Other shapes leave the shared count as it was.
    if (shape == Listing_Shape::Music_Disc)
        G_Rep_Tracks = Load_Tracks_Of(rec.Fields[Video_Field::Title]);
    for (const Row_Def &r : d->rows)
        rows[size_t(r.row)][1] = value_of(r, rec, pic_folder);
}

// The row numbers must match k_contact, which supplies the captions. Row 21 has no caption there;
// it is the picture row that Listing_Pictures names for the side layout.
void Fill_Contact_Values(const Contact_Rec &c, const QString &people_folder, Listing_Table &rows)
{
    // Separators are added even around empty members: a title and surname without a first name
    // stand two blanks apart.
    const QString blank_ = QStringLiteral(" ");
    auto set = [&rows](int row, const QString &value) { rows[size_t(row)][1] = value; };
    set(0, c.Contact_Title + blank_ + c.First_Name + blank_ + c.Surname);
    set(3, c.Organisation);
    set(4, c.Phone_Work);
    set(5, c.Fax);
    set(6, c.Phone_Home);
    set(7, c.Mobile);
    set(8, c.Email);
    set(9, c.Web_Site);
    set(10, c.Street_Address);
    set(11, c.More[Contact_More::Street_City] + blank_ + c.Street_State + blank_ +
                c.More[Contact_More::Street_Post_Code] + blank_ +
                c.More[Contact_More::Street_Country]);
    set(12, c.Mail_Address);
    set(13, c.More[Contact_More::Mail_City] + blank_ + c.Mail_State + blank_ +
                c.More[Contact_More::Mail_Post_Code] + blank_ + c.More[Contact_More::Mail_Country]);

    // Only -1 counts as set. With both flags set "Female" replaces "Male"; with neither the row
    // reads "Unknown".
    QString sex;
    if (c.Is_Male == -1)
        sex = QStringLiteral("Male");
    if (c.Is_Female == -1)
        sex = QStringLiteral("Female");
    set(14, blank(sex) ? QStringLiteral("Unknown") : sex);

    // Each later status found replaces the earlier one.
    QString marital;
    if (c.Is_Single == -1)
        marital = QStringLiteral("Single ");
    if (c.Is_Divorced == -1)
        marital = QStringLiteral("Divorced ");
    if (c.Is_Widowed == -1)
        marital = QStringLiteral("Widowed ");
    // Tested last, so it wins over the rest: a contact marked both single and married prints as
    // married. The order of these tests is the order of precedence.
    if (c.Is_Married == -1)
        marital = QStringLiteral("Married ");
    set(15, blank(marital) ? QStringLiteral("Unknown") : marital);

    set(16, Listing_Date_Text(c.Birth_Date));
    set(17, c.Birth_Place);
    set(18, Listing_Plain(c.Remarks));
    set(21, Listing_Picture_Path(people_folder, c.Picture));
}

namespace {
// Pads the day to two digits and the year to four, so the fifth of a month starts with "05". The
// date must be valid, which both callers check first.
QString date_words(const QDate &d)
{
    return QStringLiteral("%1 %2 %3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(Month_Abbrev(d.month()))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}
} // namespace

// A serial that gives no valid date becomes an empty value, not an error.
QString Listing_Date(double serial)
{
    const QDate d = Date_From_Ole(serial);
    return d.isValid() ? date_words(d) : QString();
}

// Text that cannot be read as a date comes back as typed, so words entered in place of a date
// still print.
QString Listing_Date_Text(const QString &text)
{
    QDate d;
    if (!text.isEmpty() && Read_Date_Text(text, &d))
        return date_words(d);
    return text;
}

// Cuts blanks at both ends once the markup is gone; line breaks at the ends stay, since
// trim_blanks leaves them.
QString Listing_Plain(const QString &rich)
{
    if (rich.isEmpty())
        return {};
    return trim_blanks(rtf::plainText(rich));
}

QString Listing_Picture_Path(const QString &folder, const QString &name)
{
    // A name that is no bare file name never reaches outside the folder: the
    // folder alone draws the placeholder, as an empty name does.
    if (!Is_Bare_File_Name(name))
        return With_Slash(folder);
    // QDir::filePath returns an absolute name unchanged, without the folder, which is why the
    // bare-name test has to come first.
    return QDir(folder).filePath(name);
}
