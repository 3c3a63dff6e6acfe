// The short review: seven records a landscape page, each a band with its
// picture and ten labelled texts. What each kind shows is data: a heading
// and a content rule per column.

#include "controls/zel_label.h"
#include "platform/files.h"
#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "reports/framed_pictures.h"
#include "reports/preview.h"
#include "reports/text_layout.h"
#include "store/kind_slots.h"
#include "store/report_options.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

namespace {

constexpr quint32 k_red = 255;
// Colours carry red in the lowest byte, so 255 is full red and 0xFFFFFF is all three parts at
// full.
constexpr quint32 k_white = 0xFFFFFF;
constexpr int k_band_records = 7;
constexpr double k_band_top = 12.5;
// About 12.09 percent of the page. Seven of them fill 84.6, so the bands run from 12.5 down to
// 97.1. A change to the number of records has to be made here too, as the 7 is written out.
constexpr float k_row_h = (96.9f - 12.3f) / 7;

// How a column's value is made from the record.
enum class How {
    Member,   // Fields(a), as stored
    Join,     // Fields(a) & " " & Fields(b) [& " " & Fields(c)], untrimmed
    Rich,     // the plain text of the rich-text Fields(a), trimmed
    Fixed,    // the text given
    Video_No, // Video_No in decimal
    Colour,   // "Yes" when Kind_Flag1 is -1, else "No"
    Medium,   // the medium word of Media_Type (0 to 4; otherwise nothing written)
};

// The defaults make an empty fixed text. Member, Join and Rich need real field indexes, because
// review_value uses a and b without a check. Only c may stay -1, which leaves the third part out
// of a Join.
struct Cell {
    const char *heading = "";
    How how = How::Fixed;
    int a = -1, b = -1, c = -1;
    const char *text = "";
};

constexpr Cell M(const char *h, int a)
{
    return {h, How::Member, a};
}
constexpr Cell J(const char *h, int a, int b, int c = -1)
{
    return {h, How::Join, a, b, c};
}
constexpr Cell R(const char *h, int a)
{
    return {h, How::Rich, a};
}
constexpr Cell F(const char *h, const char *text)
{
    return {h, How::Fixed, -1, -1, -1, text};
}

// How many pictures a record has and how they share the picture column: one alone, two side by
// side for coins, or two stacked for notes.
enum class Pictures { One, Coin_Pair, Note_Pair };

// One table row for each kind laid out by fixed columns. The code is compared with G_Kind, and a
// null title means the title is worked out elsewhere. Column k is cells[k - 1].
struct Review_Kind {
    const char *code;
    const char *title;
    Pictures pictures;
    std::array<Cell, 10> cells; // columns 1 to 10
};

// "ADR" and "V" have no row, so review_kind answers null for them and the methods below branch on
// those two codes first. A kind with fewer than ten texts fills up with empty fixed cells, as "P"
// does.
const Review_Kind k_review_kinds[] = {
    {"A",
     "My Antiques Collection",
     Pictures::One,
     {M("Caption", 10), M("Category", 7), M("Period", 17), M("Style", 11), M("Maker", 12),
      M("Size", 9), M("Function", 13), M("Condition", 14), M("Location", 15), R("Materials", 3)}},
    {"S",
     "My Stamp Collection",
     Pictures::One,
     {M("Catalog", 3), M("Cat No", 4), M("Country", 7), M("Value", 10), M("Type", 9),
      M("Issue Date", 11), M("Design", 12), M("Variety", 14), M("Grade", 13), M("Condition", 15)}},
    {"P",
     "My Photo Album",
     Pictures::One,
     {M("Reference", 0), M("Subject", 7), M("Category", 10), M("Date", 3), M("Time", 11),
      M("Location", 13), R("Story", 5), F("", ""), F("", ""), F("", "")}},
    {"N",
     "My Currency Collection",
     Pictures::Note_Pair,
     {M("Catalog", 15), M("Cat No", 4), M("Country", 7), M("Denomination", 10), M("Issue Date", 11),
      M("Type", 9), M("Design", 12), M("Variety", 14), M("Condition", 3), M("Location", 6)}},
    {"C",
     "My Coin Collection",
     Pictures::Coin_Pair,
     {M("Catalog", 3), M("Cat No", 4), M("Country", 7), M("Face Value", 10), M("Mint Date", 11),
      M("Mint", 16), M("Metal", 5), M("Condition", 15), M("Type", 9), M("Location", 6)}},
    {"B",
     "My Book Collection",
     Pictures::One,
     {M("ISBN", 9), M("Title", 7), M("Author", 3), M("Publisher", 4), M("Subject", 5),
      M("Published", 11), M("Genre", 14), M("Series Info", 10), M("Book Cond", 21),
      M("Cover Cond", 17)}},
    {"R",
     "My Art Collection",
     Pictures::One,
     {M("Title", 7), M("Collection", 11), M("Artist", 9), M("Style", 10), M("Condition", 15),
      M("Medium", 20), M("Size", 12), M("Function", 14), M("Location", 13), M("Signature", 18)}},
    {"M",
     "My Map Collection",
     Pictures::One,
     {M("Caption", 10), M("Category", 7), M("Period", 17), M("Style", 11), M("Maker", 12),
      M("Size", 9), M("Scale", 13), M("Condition", 14), M("Location", 15), R("Marks", 4)}},
    {"K",
     "My Carnival Glass Collection",
     Pictures::One,
     {M("Caption", 10), M("Country", 7), M("Manuf.", 9), M("Logo", 4), M("Function", 20),
      J("Size", 17, 18, 19), M("Color", 5), M("Pattern", 24), M("Shape", 6), M("Date Code", 21)}},
    {"E",
     "My Ceramics Collection",
     Pictures::One,
     {M("Caption", 10), J("Cat & Item", 3, 4), J("Body/Shape", 24, 6), J("Size", 17, 18, 19),
      M("Designer", 7), M("Manufacturer", 9), J("Marks", 14, 15, 16), M("Decoration", 26),
      M("Date Code", 0), M("Color", 5)}},
    // The free-form collection: columns 3 to 10 are headed by the user's
    // field captions (filled in at the heading step).
    {"MY",
     nullptr,
     Pictures::One,
     {M("Title", 7), M("Collection", 11), M("", 9), M("", 10), M("", 15), M("", 20), M("", 12),
      M("", 14), M("", 18), M("", 17)}},
};

// Videos and music: the record's medium chooses the layout.
const std::array<Cell, 9> k_music = {
    M("Reference", 0), {"Video No", How::Video_No}, M("CD Name", 7), M("Artist", 6), M("Label", 9),
    M("Category", 10), F("Medium", "Music"),        M("Year", 11),   M("Rating", 4)};
// Both layouts stop at nine columns, because Review_Values sets column 10 itself. They must keep
// the same array size, as one reference is bound to either.
const std::array<Cell, 9> k_video = {
    M("Reference", 0), M("Film Name", 7),       {"Video No", How::Video_No},
    M("Category", 10), M("Year", 11),           {"Color", How::Colour},
    M("Start", 3),     {"Medium", How::Medium}, M("Rating", 4)};

// Where each text column goes: band line, heading box, value box, value lines
// (the second for videos).
struct Column_Place {
    // The number of text steps below the band's first line. Columns with the same number stand
    // side by side.
    int line;
    double head_x, head_w, value_x, value_w;
    int lines, video_lines;
};
constexpr Column_Place k_places[10] = {{0, 15, 10, 26, 18, 1, 1}, {1, 15, 10, 26, 18, 1, 1},
                                       {2, 15, 10, 26, 18, 1, 1}, {3, 15, 10, 26, 18, 1, 1},
                                       {0, 45, 10, 56, 13, 1, 1}, {1, 45, 10, 56, 13, 1, 1},
                                       {2, 45, 10, 56, 41, 1, 4}, {3, 45, 10, 56, 41, 1, 1},
                                       {0, 70, 10, 81, 16, 1, 1}, {1, 70, 10, 81, 16, 1, 4}};

// The match is exact, including case. The pointer goes into the constant table, so it stays valid
// and nobody frees it. Callers have to handle null.
const Review_Kind *review_kind(const QString &code)
{
    for (const Review_Kind &k : k_review_kinds)
        if (code == QLatin1String(k.code))
            return &k;
    return nullptr;
}

// Takes off spaces only; tabs and line ends stay, which QString::trimmed would remove. An
// all-blank text comes back empty, and several callers use that as their test for blank.
QString trim_blanks(const QString &s)
{
    int from = 0, to = int(s.size());
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

// The kept contacts up to G_Adr_Last: a contact marked deleted is not listed.
QList<int> kept_contacts()
{
    QList<int> out;
    // G_Adr_Last is itself an index, so it is included, and -1 gives an empty list. The result
    // holds positions in G_Contacts: if contact 1 of 0, 1, 2 is marked "*", the list is 0, 2 and
    // the second row printed is contact 2.
    for (int i = 0; i <= G_Adr_Last && i < G_Contacts.size(); ++i) {
        const QString &id = G_Contacts[i].Contact_Id;
        if (!id.isEmpty() && id != QLatin1String("*"))
            out << i;
    }
    return out;
}

// A picture name from a record is joined to its folder only when bare;
// otherwise the folder itself is handed on, which draws the placeholder.
QString picture_path(const QString &folder, const QString &name)
{
    return Is_Bare_File_Name(name) ? folder + name : folder;
}

// The closing slash is needed because picture_path joins folder and name with nothing between
// them.
QString kind_folder(const QString &kind)
{
    return G_Pic_Dir + kind + QLatin1Char('/');
}

} // namespace

QString Review_Title(const QString &kind)
{
    if (kind == QLatin1String("ADR"))
        return QStringLiteral("My Contacts");
    if (kind == QLatin1String("V"))
        return QStringLiteral("My Video & Music Collection");
    // Taken before the table lookup, since the table row for this kind has a null title.
    if (kind == QLatin1String("MY"))
        return My_Collection_Title();
    const Review_Kind *k = review_kind(kind);
    // An unknown kind gives an empty title.
    return k && k->title ? QString::fromLatin1(k->title) : QString();
}

// Review_P turns this count into pages and row limits. For contacts it must agree with
// kept_contacts, whose list is indexed by the same row number.
int Review_Records()
{
    if (G_Kind == QLatin1String("ADR"))
        return int(kept_contacts().size());
    // G_Sel_Last is the last index, so 9 means ten records. The size of G_Sel caps the count, and
    // an empty selection with -1 gives 0.
    return std::max(0, std::min(G_Sel_Last + 1, int(G_Sel.size())));
}

// How is private to this file's unnamed namespace, so the kind of value arrives as an int and is
// cast back. Field indexes are not checked here; they must come from the tables above.
QString Preview::review_value(const Item_Rec &rec, int how, int a, int b, int c, const char *text)
{
    switch (How(how)) {
    case How::Member:
        return rec.Fields[size_t(a)];
    // The blanks go in even when a part is empty, so "3", "" and "4" become "3", two blanks and
    // "4".
    case How::Join: {
        QString s = rec.Fields[size_t(a)] + QLatin1Char(' ') + rec.Fields[size_t(b)];
        if (c >= 0)
            s += QLatin1Char(' ') + rec.Fields[size_t(c)];
        return s;
    }
    // The RB control does the conversion: the markup is loaded into it and read back as plain
    // text. Whatever RB held before is replaced.
    case How::Rich:
        RB->setTextRTF(rec.Fields[size_t(a)]);
        return trim_blanks(RB->Text());
    case How::Fixed:
        return QString::fromLatin1(text);
    case How::Video_No:
        return QString::number(rec.Video_No());
    case How::Colour:
        return rec.Flags[Video_Flag::Colour] == -1 ? QStringLiteral("Yes") : QStringLiteral("No");
    // Review_Values picks the medium word itself and does not call this method for such a cell, so
    // here it only yields an empty text.
    case How::Medium:
        break;
    }
    return {};
}

// Fills the headings once a page. In Review_Cells, slots 1 to 10 are the columns, slot 0 holds the
// front picture and slot 11 the back one; part 0 is the heading and part 1 the value. It must run
// before Review_Values, which reads some of these headings back.
void Preview::Review_Headings()
{
    for (auto &col : Review_Cells)
        col = {QString(), QString()};
    if (G_Kind == QLatin1String("ADR")) {
        static const char *const heads[] = {"Title",     "First Name", "Surname", "Company",
                                            "Phone (W)", "Phone (H)",  "FAX",     "Mobile",
                                            "E-Mail",    "Internet"};
        for (int k = 1; k <= 10; ++k)
            Review_Cells[size_t(k)][0] = QString::fromLatin1(heads[k - 1]);
        return;
    }
    const Review_Kind *kind = review_kind(G_Kind);
    // Videos and music leave here with empty headings, because each record's medium decides them
    // later in Review_Values.
    if (!kind)
        return;
    for (int k = 1; k <= 10; ++k)
        Review_Cells[size_t(k)][0] = QString::fromLatin1(kind->cells[size_t(k - 1)].heading);
    if (G_Kind == QLatin1String("MY"))
        for (int k = 3; k <= 10; ++k) {
            // Columns 3 to 10 take captions 1 to 8. A caption of blanks alone is stored as empty,
            // while any other keeps its blanks.
            const QString caption = My_Field_Caption(k - 2);
            Review_Cells[size_t(k)][0] = trim_blanks(caption).isEmpty() ? QString() : caption;
        }
}

// Loads one record into Review_Cells for review_pictures and the print loop. The index counts in
// G_Contacts for contacts and in G_Sel for the rest, and is not checked, so the caller must keep
// it in range.
void Preview::Review_Values(int index)
{
    if (G_Kind == QLatin1String("ADR")) {
        const Contact_Rec &c = G_Contacts[index];
        // Pointers spare copying ten strings. Their order must match the heads list in
        // Review_Headings, since only the position ties a value to its heading.
        const QString *values[] = {&c.Contact_Title, &c.First_Name, &c.Surname, &c.Organisation,
                                   &c.Phone_Work,    &c.Phone_Home, &c.Fax,     &c.Mobile,
                                   &c.Email,         &c.Web_Site};
        Review_Cells[0][1] = picture_path(G_People_Dir, c.Picture);
        for (int k = 1; k <= 10; ++k)
            Review_Cells[size_t(k)][1] = *values[k - 1];
        Review_Cells[11][1] = QString();
        return;
    }
    const Item_Rec &rec = G_Sel[index];
    const QString main_pic = rec.Main_Pic();
    if (G_Kind == QLatin1String("V")) {
        const qint32 medium = rec.Media_Type();
        // Medium 2 takes the music layout and every other number the video one. The headings are
        // rewritten for each record because one page can mix the two.
        const auto &layout = medium == 2 ? k_music : k_video;
        Review_Cells[0][0] = QString();
        for (int k = 1; k <= 9; ++k)
            Review_Cells[size_t(k)][0] = QString::fromLatin1(layout[size_t(k - 1)].heading);
        // Any other setting keeps the present heading, which is the empty one left by
        // Review_Headings.
        Review_Cells[10][0] = G_Field_Show == 6   ? QStringLiteral("Plot")
                              : G_Field_Show == 7 ? QStringLiteral("Actors")
                              : G_Field_Show == 8 ? QStringLiteral("Memo")
                                                  : Review_Cells[10][0];
        Review_Cells[0][1] = picture_path(kind_folder(G_Kind), main_pic);
        for (int k = 1; k <= 9; ++k) {
            const Cell &cell = layout[size_t(k - 1)];
            if (cell.how == How::Medium) {
                static const char *const words[] = {"Video", "DVD", "Music", "Other", ""};
                // The test guards the array index: a medium of -1 or 5 gives an empty text rather
                // than a read outside the five words.
                if (medium >= 0 && medium <= 4)
                    Review_Cells[size_t(k)][1] = QString::fromLatin1(words[medium]);
                else
                    Review_Cells[size_t(k)][1] = QString();
                continue;
            }
            Review_Cells[size_t(k)][1] =
                review_value(rec, int(cell.how), cell.a, cell.b, cell.c, cell.text);
        }
        Review_Cells[10][1] = review_value(rec, int(How::Rich), Video_Field::Memo, -1, -1, "");
        Review_Cells[11][1] = QString();
        return;
    }
    const Review_Kind *kind = review_kind(G_Kind);
    if (!kind)
        return;
    const bool pair = kind->pictures != Pictures::One;
    // Coins and notes keep the bare name here, because review_pictures adds the folder for both of
    // their pictures. Adding it here as well would join the folder twice.
    Review_Cells[0][1] = pair ? main_pic : picture_path(kind_folder(G_Kind), main_pic);
    for (int k = 1; k <= 10; ++k) {
        const Cell &cell = kind->cells[size_t(k - 1)];
        // A free-form column without a caption shows nothing.
        if (G_Kind == QLatin1String("MY") && k >= 3 &&
            trim_blanks(Review_Cells[size_t(k)][0]).isEmpty()) {
            Review_Cells[size_t(k)][1] = QString();
            continue;
        }
        Review_Cells[size_t(k)][1] =
            review_value(rec, int(cell.how), cell.a, cell.b, cell.c, cell.text);
    }
    Review_Cells[11][1] = pair ? rec.Back_Pic() : QString();
}

// Draws what Review_Values last stored, so it must follow that call for the same record. Kinds
// without a table row, contacts and videos, count as having one picture.
void Preview::review_pictures(Page_Target &X, double top)
{
    const Review_Kind *kind = review_kind(G_Kind);
    const Pictures rule = kind ? kind->pictures : Pictures::One;
    const double mid = top + k_row_h / 2 - 0.5;
    if (rule == Pictures::One) {
        Print_Picture(*this, X, Review_Cells[0][1], 7.5, mid, 14, k_row_h - 1);
        return;
    }
    const QString folder = kind_folder(G_Kind);
    const QString front = picture_path(folder, Review_Cells[0][1]);
    // With no back picture the front gets the whole space. Otherwise the blank name would be
    // handed on as the bare folder and a placeholder drawn beside the front.
    if (trim_blanks(Review_Cells[11][1]).isEmpty()) {
        Print_Picture(*this, X, front, 7.5, mid, 14, k_row_h - 1);
        return;
    }
    const QString back = picture_path(folder, Review_Cells[11][1]);
    // The coins are 7 apart and 6.5 wide, which leaves a gap of 0.5. The notes below are about
    // 5.24 apart and 5.04 high, so they too stay clear of each other.
    if (rule == Pictures::Coin_Pair) {
        Print_Picture(*this, X, front, 4, mid, 6.5, k_row_h - 1);
        Print_Picture(*this, X, back, 11, mid, 6.5, k_row_h - 1);
    } else {
        Print_Picture(*this, X, front, 7.5, top + 3.4, 14, k_row_h / 2 - 1);
        Print_Picture(*this, X, back, 7.5, top + k_row_h / 2 + 2.6, 14, k_row_h / 2 - 1);
    }
}

// Leaves the target measuring in percent of the page, which every coordinate in Review_P assumes.
// The paper's orientation or the canvas size is set before the scale. Only the canvas is wiped.
void Preview::Set_Up_Label_Page(Page_Target &X)
{
    X.Set_DrawWidth(1);
    if (X.Is_Printer()) {
        X.Set_Orientation(G_Orient);
        X.Scale_Percent();
    } else {
        X.Set_Size_Twips(G_Page_W, G_Page_H);
        X.Scale_Percent();
    }
    X.Set_FontName(G_Label_Font);
    X.Set_FontSize(8);
    X.Set_FontBold(true);
    if (!X.Is_Printer())
        X.Cls();
    X.Set_FontTransparent(true);
}

// Draws the single page G_Page, counted from 1; whoever calls it moves G_Page on.
void Preview::Review_P(Page_Target &X)
{
    Set_Up_Label_Page(X);
    // The line step is measured in the cell font, so a cell keeps its lines
    // at every screen factor.
    X.Set_FontSize(10 * G_Scale_Y);
    // "Hy" has both a tall letter and a tail. The factor 1.02 also gives slack to the height test
    // in Print_Wrapped, so a one-line cell is not cut by a rounding difference.
    const double step = 1.02 * X.TextHeight(QStringLiteral("Hy"));
    // Puts back the size chosen in the page set-up, so that the header is not entered in the cell
    // size.
    X.Set_FontSize(8);

    const bool contacts = G_Kind == QLatin1String("ADR");
    const QString title = Review_Title(G_Kind);
    if (contacts)
        G_Report_Sub = QStringLiteral("Sorted by Name");
    Header_Print(X, 2, title, G_Report_Sub);
    Review_Headings();

    // All seven bands are painted before any text, as a later fill would cover it. A last page
    // with fewer records therefore still shows the full striping.
    for (int b = 0; b < k_band_records; ++b)
        X.Fill_Box(1, k_band_top + b * k_row_h, 98, k_band_top + (b + 1) * k_row_h,
                   b % 2 == 0 ? G_Alt_Back : k_white);

    const QList<int> kept = contacts ? kept_contacts() : QList<int>();
    const int count = Review_Records();
    const bool video = G_Kind == QLatin1String("V");
    for (int b = 0; b < k_band_records; ++b) {
        // On page 2 the fourth band, b = 3, shows row 7 + 3 = 10. Rows past the end are skipped
        // and leave their band empty.
        const int r = (G_Page - 1) * k_band_records + b;
        if (r < 0 || r >= count)
            continue;
        // Rounds up without fractions: 14 records give 13 / 7 + 1 = 2 pages and 15 give 3. A
        // record exists at this point, so count is at least 1.
        G_Pages = (count - 1) / k_band_records + 1;
        ZelLabel1->Set_Caption(title + QStringLiteral(" - Page ") + QString::number(G_Page + 1) +
                               QStringLiteral(" of ") + QString::number(G_Pages));
        // Contact rows pass through the kept list, so deleted contacts leave no gaps; other kinds
        // use the row number directly.
        Review_Values(contacts ? kept[r] : r);
        const double top = k_band_top + b * k_row_h;
        review_pictures(X, top);
        for (int k = 1; k <= 10; ++k) {
            const Column_Place &place = k_places[k - 1];
            const double y = top + 2 + place.line * step;
            // Ends the red that column 9 may have left, before the heading of column 10 and before
            // the next record.
            if (k == 10)
                X.Set_ForeColor(0);
            X.Set_FontItalic(G_Label_Italic);
            X.Set_FontSize(10 * G_Scale_Y);
            // Print_Wrapped takes width and line count by reference and narrows the width in colon
            // mode, so both are fresh copies for each text. The heading's " :" ends at 15 + 10 =
            // 25, just short of the value at 26.
            double width = place.head_w;
            int one = 1;
            Print_Wrapped(X, G_Label_Bold ? -1 : 0, 1, place.head_x, width, y, one, 1,
                          Review_Cells[size_t(k)][0], step);
            // Set after the heading is printed, so only the value of column 9 turns red for videos
            // and music.
            if (k == 9)
                X.Set_ForeColor(video ? k_red : 0);
            X.Set_FontItalic(G_Data_Italic);
            X.Set_FontSize(10 * G_Scale_Y);
            width = place.value_w;
            // The same number serves as limit and as room, so the room never lowers it.
            int lines = video ? place.video_lines : place.lines;
            Print_Wrapped(X, 0, 0, place.value_x, width, y, lines, lines,
                          Review_Cells[size_t(k)][1], step);
        }
    }
    X.Set_ForeColor(0);
    Footer_Print(X, 1, G_Page);
    if (X.Is_Printer()) {
        // A new sheet is asked for only between pages, so no blank one follows the last.
        if (G_Page < G_Last_Page)
            X.NewPage();
    } else {
        ResizeDisplay_Dis();
    }
}
