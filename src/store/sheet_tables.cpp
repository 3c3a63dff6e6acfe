/*
 * Looks up a kind or report code in constant tables and hands back the texts, picture names and
 * percent positions a sheet is laid out from. One row found by gallery_kind settles a kind's
 * pictures, captions and title, so Gallery_Entries and Gallery_Title agree on which kinds exist.
 * The functions keep no state between calls and need no order; a title marked nullptr is built
 * from My_Collection_Title at each call. An unknown code gives an empty result, not an error.
 */
#include "store/sheet_tables.h"

#include "store/money_text.h"
#include "store/report_options.h"

#include <cmath>

namespace {

// The gallery of one kind: its picture members in order, the members and
// prefixes of its captions (upper -1: the video's media word), its title.
struct Gallery_Kind {
    const char *code;
    // Gallery_Entries stops at the first negative slot, so used slots must stand first; a full
    // five needs no end mark.
    std::array<int, 5> pictures; // -1 ends the list
    const char *upper_prefix;
    // An index into Item_Rec::Fields, or k_media, which must be tested for before indexing: cast
    // to size_t it would lie far out of range.
    int upper_slot;
    const char *lower_prefix;
    int lower_slot;
    const char *title; // nullptr: the free-form collection's own
};

constexpr std::array<int, 5> k_five = Item_Field::Five_Pics;
constexpr std::array<int, 5> k_one = {Item_Field::Main_Pic, -1, -1, -1, -1};
constexpr std::array<int, 5> k_two = {Item_Field::Main_Pic, Item_Field::Back_Pic, -1, -1, -1};
constexpr int k_media = -1;

constexpr Gallery_Kind k_gallery_kinds[] = {
    {"A", k_five, "Category : ", 7, "", 10, "The Antiques Vantrel's Gallery"},
    {"B", k_five, "", 3, "", 7, "The Book Vantrel's Gallery"},
    {"C", k_two, "Catalog : ", 3, "Cat No : ", 4, "The Coin Vantrel's Gallery"},
    {"E", k_five, "Designer: ", 7, "", 10, "The Ceramics Vantrel's Gallery"},
    {"K", k_five, "Function : ", 20, "", 10, "The Carival Glass Vantrel's Gallery"},
    {"P", k_one, "Category : ", 10, "", 7, "The Photo Album"},
    {"M", k_one, "Category : ", 7, "", 10, "The Map Vantrel's Gallery"},
    {"N", k_two, "Catalog : ", 15, "Cat No : ", 4, "The Currency Vantrel's Gallery"},
    {"R", k_five, "Collection : ", 11, "", 7, "The Art Vantrel's Gallery"},
    {"MY", k_five, "Collection : ", 11, "", 7, nullptr},
    {"S", k_one, "Catalog : ", 3, "Cat No : ", 4, "The Stamp Vantrel's Gallery"},
    {"V", k_five, "Type : ", k_media, "", 7, "The Video Vantrel's Gallery"},
};

// Matches the code exactly, case included. The pointer leads into the constant table, so it stays
// valid; callers must test it for nullptr.
const Gallery_Kind *gallery_kind(const QString &kind)
{
    for (const Gallery_Kind &k : k_gallery_kinds)
        if (kind == QLatin1String(k.code))
            return &k;
    return nullptr;
}

struct Summary_Kind {
    const char *code;
    const char *title; // nullptr: the free-form collection's own
    const char *things;
};

constexpr Summary_Kind k_summary_kinds[] = {
    {"A", "The Antiques Vantrel Summary", "Antiques"},
    {"E", "The Ceramics Vantrel Summary", "Ceramics"},
    {"K", "The Carnival Glass Vantrel Summary", "Carnival Glass Items"},
    {"R", "The Art Vantrel Summary", "Art Works"},
    {"B", "The Book Vantrel Summary", "Books"},
    {"C", "The Coin Vantrel Summary", "Coins"},
    {"M", "The Map Vantrel Summary", "Maps"},
    {"MY", nullptr, "Items"},
    {"N", "The Currency Vantrel Summary", "Bank Notes"},
    {"P", "The Photo Album Summary", "Pictures"},
    {"S", "The Stamp Vantrel Summary", "Stamps"},
    {"V", "The Video Vantrel Summary", "Videos /CD's/DVD's"},
};

constexpr const char *k_tab_labels[k_note_tabs] = {
    "A", "B",  "C", "D", "E", "F", "G", "H", "I J", "K", "L", "M",           "N",
    "O", "PQ", "R", "S", "T", "U", "V", "W", "X",   "Y", "Z", "General Text"};

} // namespace

QString Media_Word(qint32 media_type)
{
    static const char *const words[] = {"Video", "DVD", "Music", "Other", "MP3"};
    // The 4 is the last index of words; a word added there needs this bound raised too.
    if (media_type < 0 || media_type > 4)
        return {};
    return QString::fromLatin1(words[media_type]);
}

QList<Gallery_Entry> Gallery_Entries(const QList<Item_Rec> &records, int last, const QString &kind)
{
    QList<Gallery_Entry> entries;
    const Gallery_Kind *k = gallery_kind(kind);
    if (!k)
        return entries;
    // last is inclusive, so -1 yields nothing, and a last beyond the list is cut off at its end.
    for (int i = 0; i <= last && i < records.size(); ++i) {
        const Item_Rec &rec = records[i];
        if (!rec.Is_Live())
            continue;
        // Each record's own medium: an unknown one gives no word.
        const QString upper_text = k->upper_slot == k_media ? Media_Word(rec.Media_Type())
                                                            : rec.Fields[size_t(k->upper_slot)];
        const QString upper = QString::fromLatin1(k->upper_prefix) + upper_text;
        const QString lower =
            QString::fromLatin1(k->lower_prefix) + rec.Fields[size_t(k->lower_slot)];
        // Each picture makes an entry of its own: a record with three named pictures gives three
        // entries with the same two captions.
        for (int slot : k->pictures) {
            if (slot < 0)
                break;
            const QString &name = rec.Fields[size_t(slot)];
            // The length is taken without outer blanks, but the name goes out as stored. ".jpg"
            // with its four characters is passed over, "a.jpg" is kept.
            if (name.trimmed().size() > 4)
                entries.append({name, upper, lower});
        }
    }
    return entries;
}

QString Gallery_Title(const QString &kind)
{
    const Gallery_Kind *k = gallery_kind(kind);
    if (!k)
        return {};
    if (!k->title)
        return My_Collection_Title() + QStringLiteral("'s Gallery");
    return QString::fromLatin1(k->title);
}

// Five cells to a row, counted from 1: cell 5 lies at 2.5 + 19 * 4 = 78.5, and cell 6 is back at
// 2.5.
double Gallery_Cell_X(int cell)
{
    return 2.5 + 19 * ((cell - 1) % 5);
}

// The integer division gives the row: cells 1 to 5 lie at 10.5, cell 6 at 38.5, cell 15 at 66.5.
double Gallery_Cell_Y(int cell)
{
    return 10.5 + 28 * ((cell - 1) / 5);
}

// Taking one off before dividing keeps a full page from opening another: 15 entries give 14 / 15 +
// 1 = 1 page, 16 give 2.
int Gallery_Pages(int entries)
{
    return entries <= 0 ? 0 : (entries - 1) / k_gallery_cells + 1;
}

// A number not listed, negative ones included, counts as white. Slide_Outline_Colour gives black
// for the same numbers as listed here, so a change to one list parts the two.
bool Scheme_Has_White_Captions(int scheme)
{
    switch (scheme) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 24:
        return false;
    default:
        return true;
    }
}

// The three captions share one head: "S" gives "Total No of Stamps Held", then the same with
// "Purchased" and "Sold".
Summary_Kind_Text Summary_Texts(const QString &kind)
{
    for (const Summary_Kind &k : k_summary_kinds) {
        if (kind != QLatin1String(k.code))
            continue;
        const QString things = QString::fromLatin1(k.things);
        const QString head = QStringLiteral("Total No of ") + things;
        return {k.title ? QString::fromLatin1(k.title)
                        : My_Collection_Title() + QStringLiteral("'s Summary"),
                {head + QStringLiteral(" Held"), head + QStringLiteral(" Purchased"),
                 head + QStringLiteral(" Sold")}};
    }
    return {};
}

QString Summary_Amount_Text(Money amount)
{
    return Format_Money(amount, "## ### ##0.00");
}

QString Summary_Count_Text(qint64 count)
{
    return count < 0 ? QString::number(count) : QStringLiteral(" ") + QString::number(count);
}

QString Note_Tab_Label(int index)
{
    if (index < 0 || index >= k_note_tabs)
        return {};
    return QString::fromLatin1(k_tab_labels[index]);
}

// The longest case is tested first, since "General Text" would pass the second test as well. It
// gets a line break and a tab, "PQ" one tab, a single letter two.
QString Note_Label_Piece(const QString &label)
{
    if (label.size() >= 10)
        return label + QStringLiteral("\r\n\t");
    if (label.size() >= 2)
        return label + QStringLiteral("\t");
    return label + QStringLiteral("\t\t");
}

QList<Sheet_Cell> Design_Sheet_Cells(const QString &report_kind)
{
    QList<Sheet_Cell> cells;
    if (report_kind == QLatin1String("FrameSel")) {
        // Numbers run down each column of four: c = 1, r = 0 is design 5 at (23, 20), and the last
        // is 24 at (79, 74).
        for (int c = 0; c <= 5; ++c)
            for (int r = 0; r <= 3; ++r)
                cells.append({4 * c + r + 1, 9.0 + 14 * c, 20.0 + 18 * r, 12, 16});
    } else if (report_kind == QLatin1String("BackSel")) {
        for (int c = 0; c <= 5; ++c)
            for (int r = 1; r <= 4; ++r)
                cells.append({4 * c + r, 9.0 + 14 * c, 1.5 + 18 * r, 12, 16});
    } else if (report_kind == QLatin1String("ButtonSel")) {
        // Here the numbers run along the rows of three: design 4 opens the second row at (16, 27).
        for (int r = 0; r <= 8; ++r)
            for (int c = 0; c <= 2; ++c)
                cells.append({3 * r + c + 1, 16.0 + 26 * c, 18.8 + 8.2 * r, 15, 2.5});
    } else if (report_kind == QLatin1String("BorderSel")) {
        // Designs 1 to 3 go down the left column, 4 to 6 down the right; design 4 is at (55, 20).
        for (int k = 1; k <= 6; ++k)
            cells.append({k, k <= 3 ? 15.0 : 55.0, 20.0 + 25 * ((k - 1) % 3), 30, 20});
    } else if (report_kind == QLatin1String("DiaSel")) {
        // The top row stands in the order 1, 2, 4, 5, 3, 6 from the left.
        static const double top_x[] = {6.5, 21.5, 66.5, 36.5, 51.5, 81.5};
        for (int n = 1; n <= 6; ++n)
            cells.append({n, top_x[n - 1], 20, 12, 15});
        // Numbers go on after the top row's six, in pairs down each column: c = 0 gives 7 and 8, c
        // = 5 gives 17 and 18.
        for (int c = 0; c <= 5; ++c)
            for (int a = 1; a <= 2; ++a)
                cells.append({2 * c + a + 6, 6.5 + 15 * c, 20.0 + 25 * a, 12, 16});
    } else if (report_kind == QLatin1String("DiaColSel")) {
        for (int k = 1; k <= 6; ++k)
            cells.append({24 + k, k <= 3 ? 30.0 : 70.0, 30.0 + 25 * ((k - 1) % 3), 50, 20});
    }
    return cells;
}
