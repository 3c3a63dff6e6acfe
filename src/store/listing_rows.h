#pragma once

// The comprehensive listing's rows, as data: per kind the caption and value
// of each of the 31 rows of a page, the page layout (side picture or picture
// strip), the pictures and how many lines each value may take. Pure: records
// in, a filled row table out (a music disc's page also loads its tracks into
// G_Tracks and G_Rep_Tracks).

#include <QList>
#include <QString>
#include <array>
#include <functional>

struct Contact_Rec;
struct Item_Rec;

constexpr int k_listing_rows = 31;
// [row][0] the caption, [row][1] the value.
using Listing_Table = std::array<std::array<QString, 2>, k_listing_rows>;

// Which rows a page lists: a collection kind, the video kind in one of its
// two shapes, or the contacts.
enum class Listing_Shape {
    None,
    Stamp,
    Coin,
    Note,
    Antique,
    Map,
    Ceramic,
    Carnival,
    Art,
    Book,
    My_Collection,
    Video,
    Music_Disc,
    Photo,
    Contact,
};

// The shape for a kind code ("ADR" for the contacts); a "V" record is a
// music disc when its Media_Type is 2 or 4. None for a code it does not know.
Listing_Shape Listing_Shape_Of(const QString &kind, const Item_Rec *rec = nullptr);

enum class Listing_Layout { Side_Picture, Picture_Strip };
Listing_Layout Layout_Of(Listing_Shape shape);

// The layout's x stops 1 to 3, its first row line and its rows left for a
// line height h (percent of the page).
struct Layout_Stops {
    double stop1, stop2, stop3;
};
Layout_Stops Stops_Of(Listing_Layout layout);
// The black line between the pictures and the rows.
struct Listing_Rule {
    double x1, y1, x2, y2;
};
Listing_Rule Rule_Of(Listing_Layout layout);
int Listing_Start_Line(Listing_Layout layout, double h);
int Listing_Rows_Left(Listing_Layout layout, double h);

// The most lines the value of a row may take.
int Listing_Allowance(Listing_Shape shape, int row);

// One picture box: the row whose value holds its path, centre and size in
// percent of the page.
struct Listing_Picture {
    int row;
    double x, y, w, h;
};
// The boxes of a page; a coin's depend on its picture names.
QList<Listing_Picture> Listing_Pictures(Listing_Shape shape, const Item_Rec *rec = nullptr);

// Captions of the kind's rows (the video's come with its values); the
// free-form collection asks user_caption(n) for its user field n (1 to 9).
void Fill_Listing_Captions(Listing_Shape shape, Listing_Table &rows,
                           const std::function<QString(int n)> &user_caption = {});
// Values of the kind's rows from the record (the video shapes write their
// captions too); picture paths lie under pic_folder, the kind's picture
// folder.
void Fill_Listing_Values(Listing_Shape shape, const Item_Rec &rec, const QString &pic_folder,
                         Listing_Table &rows);
void Fill_Contact_Values(const Contact_Rec &contact, const QString &people_folder,
                         Listing_Table &rows);

// The conversions of the row tables.
QString Listing_Date(double serial);            // "05 Mar 2004"; "" for 0
QString Listing_Date_Text(const QString &text); // a date text as above, else unchanged
QString Listing_Plain(const QString &rich);     // plain text, end blanks cut
QString Listing_Picture_Path(const QString &folder, const QString &name);
