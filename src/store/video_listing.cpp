/*
 * Turns video and music records into text tables for the reports: cells in a Text_Table, headings
 * and left edges in the columns beside it. The short listing and the selection share one filter, a
 * live record that Media_Takes accepts, and keep the order they are given, so any sorting of
 * records comes before the call. The music table is filled in track order and can then be sorted
 * in place by Sort_Music_Table, on the two key columns that Find_Music_Order names. Nothing is
 * kept between calls.
 */
#include "store/video_listing.h"

#include "platform/rtf_reader.h"
#include "store/kind_slots.h"
#include "store/text_collation.h"

#include <vector>

namespace {

constexpr int k_music = 1, k_dvds = 2, k_all = 4, k_films = 5;
constexpr int k_plot = 6, k_actors = 7, k_memo = 8;

QString plain(const QString &rich)
{
    return rtf::plainText(rich).trimmed();
}

// The long text a field choice shows: the plot, the actors or the memo.
int long_text_slot(int field_choice)
{
    switch (field_choice) {
    case k_plot:
        return Video_Field::Plot;
    case k_actors:
        return Video_Field::Actors;
    case k_memo:
        return Video_Field::Memo;
    default:
        // No such slot. Callers test for -1, or rule the choice out, before they index Fields with
        // the result.
        return -1;
    }
}

QString long_text_heading(int field_choice)
{
    switch (field_choice) {
    case k_plot:
        return QStringLiteral("Plot");
    case k_actors:
        return QStringLiteral("Actors");
    case k_memo:
        return QStringLiteral("Memo");
    default:
        return {};
    }
}

struct Order_Row {
    const char *layout;
    const char *word;
};
constexpr Order_Row k_orders[] = {
    {"Video_ListA", "No sorted"},     {"Video_ListB", "Title sorted"},
    {"Video_ListC", "Rating sorted"}, {"Video_ListD", "Category sorted"},
    {"Video_ListE", "Date sorted"},   {"Video_ListDD", "Reference sorted"},
};

constexpr const char *k_listing_prefix[k_media_choices] = {"Videos only - ", "Music only - ",
                                                           "DVD's only - ",  "Other only - ",
                                                           "All Records - ", "Films only - "};
constexpr const char *k_selection_sub[k_media_choices] = {
    "Videos only", "Music only", "DVD's only", "Other only", "All Records", "Films only"};

bool is_reference_layout(const QString &layout)
{
    return layout.compare(QLatin1String("Video_ListDD"), Qt::CaseInsensitive) == 0;
}

void set_column(Report_Columns &c, int k, const QString &head, double x)
{
    c.head[size_t(k)] = head;
    c.x[size_t(k)] = x;
}

// Index k is the column number of the cells that Video_Listing_Table fills, so a change to what a
// column holds there needs its heading and edge changed here.
Report_Columns listing_columns(int media, int field, const QString &layout, bool extra_col)
{
    Report_Columns c;
    set_column(c, 1, QStringLiteral("No"), 1);
    set_column(c, 3, QStringLiteral("Rating"), 0);
    set_column(c, 6, {}, 0);
    set_column(c, 8, {}, 98);
    set_column(c, 9, {}, 0);
    set_column(c, 10, {}, 0);
    struct Media_Columns {
        const char *head2, *head4;
        double x2, x3, x4;
    };
    const Media_Columns m = media == k_music  ? Media_Columns{"Label", "CD Name", 8, 18, 26}
                            : media == k_dvds ? Media_Columns{"", "DVD Name", 0, 8, 16}
                                              : Media_Columns{"Start", "Video Name", 9, 17, 27};
    set_column(c, 2, QLatin1String(m.head2), m.x2);
    // Replaces the 0 set for the rating above: its edge is 18 for music, 8 for DVDs and 17 for the
    // rest.
    c.x[3] = m.x3;
    set_column(c, 4, QLatin1String(m.head4), m.x4);
    const QString head7 = media == k_music ? QStringLiteral("Memo") : long_text_heading(field);
    double x5 = 60, x7 = 66;
    QString head5 = QStringLiteral("Year");
    // The extra column outranks the media choice: DVDs with it show Category at 51 and the long
    // text at 72, without it Year at 51 and the text at 60. Column 5 of Video_Listing_Table is
    // picked by the same tests, which keeps heading and content in step.
    if (extra_col && is_reference_layout(layout)) {
        head5 = QStringLiteral("Reference");
        x5 = 60, x7 = 72;
    } else if (extra_col) {
        head5 = QStringLiteral("Category");
        x5 = 51, x7 = 72;
    } else if (media == k_dvds) {
        x5 = 51, x7 = 60;
    }
    set_column(c, 5, head5, x5);
    set_column(c, 7, head7, x7);
    return c;
}

} // namespace

// Choices and media types are numbered differently: choice 1 (music) takes type 2, while choice 2
// (DVDs) takes type 1. A choice outside 0 to 5 takes no record, so the listing and the selection
// come out empty.
bool Media_Takes(int media_choice, int media_type)
{
    switch (media_choice) {
    case 0:
        return media_type == 0;
    case k_music:
        return media_type == 2;
    case k_dvds:
        return media_type == 1;
    case 3:
        return media_type == 3;
    case k_all:
        return true;
    case k_films:
        return media_type == 0 || media_type == 1;
    default:
        return false;
    }
}

QString Video_Order_Word(const QString &layout)
{
    // Whole names are compared, so "Video_ListD" cannot be taken for "Video_ListDD".
    for (const Order_Row &o : k_orders)
        if (layout.compare(QLatin1String(o.layout), Qt::CaseInsensitive) == 0)
            return QLatin1String(o.word);
    return {};
}

Report_Table Video_Listing_Table(const QList<Item_Rec> &sorted, int last, int media_choice,
                                 int field_choice, const QString &layout, bool extra_col, int *rows,
                                 QString *sub)
{
    Report_Table out;
    // Sized for the case that every record passes the filter, and for at least one row when last
    // is -1. Rows from r on stay unfilled, which is why the count goes back through *rows.
    out.cells.Redim(qMax(0, last), 8);
    out.columns = listing_columns(media_choice, field_choice, layout, extra_col);
    const bool music = media_choice == k_music;
    // Music shows its memo whatever the field choice, matching the fixed "Memo" heading. For other
    // media a choice outside 6 to 8 gives -1 and leaves column 7 empty.
    const int long_slot = music ? Video_Field::Memo : long_text_slot(field_choice);
    int r = 0;
    for (int i = 0; i <= last && i < sorted.size(); ++i) {
        const Item_Rec &rec = sorted[i];
        if (!rec.Is_Live() || !Media_Takes(media_choice, rec.Media_Type()))
            continue;
        Text_Table &t = out.cells;
        t(r, 1) = QString::number(rec.Video_No());
        t(r, 2) = music ? rec.Fields[Video_Field::Company] : rec.Fields[Video_Field::Start];
        t(r, 3) = rec.Fields[Video_Field::Rating];
        t(r, 4) = rec.Fields[Video_Field::Title];
        t(r, 5) = !extra_col                    ? rec.Fields[Video_Field::Year]
                  : is_reference_layout(layout) ? rec.Reference()
                                                : rec.Fields[Video_Field::Category];
        t(r, 6) = rec.Fields[Video_Field::Category].left(20);
        t(r, 7) = long_slot >= 0 ? plain(rec.Fields[size_t(long_slot)]) : QString();
        ++r;
    }
    if (rows)
        *rows = r;
    // Music in "Video_ListB" gives "Music only - Title sorted"; an unknown layout leaves just the
    // prefix. With a choice out of range *sub keeps what it held.
    if (sub && media_choice >= 0 && media_choice < k_media_choices)
        *sub = QLatin1String(k_listing_prefix[media_choice]) + Video_Order_Word(layout);
    return out;
}

QList<Item_Rec> Video_Selection(const QList<Item_Rec> &records, int last, int media_choice,
                                int field_choice)
{
    QList<Item_Rec> sel;
    for (int i = 0; i <= last && i < records.size(); ++i) {
        const Item_Rec &rec = records[i];
        if (!rec.Is_Live() || !Media_Takes(media_choice, rec.Media_Type()))
            continue;
        // The memo is overwritten in the appended copy, so the caller's records keep theirs.
        // Choice 8 needs no step, as the memo is already in place; the test also keeps
        // long_text_slot from returning -1 here.
        sel.append(rec);
        if (field_choice == k_plot || field_choice == k_actors)
            sel.last().Fields[Video_Field::Memo] = rec.Fields[size_t(long_text_slot(field_choice))];
    }
    return sel;
}

QString Video_Selection_Sub(int media_choice)
{
    return media_choice >= 0 && media_choice < k_media_choices
               ? QLatin1String(k_selection_sub[media_choice])
               : QString();
}

QString Video_Selection_Title(int media_choice)
{
    if (media_choice == 0)
        return QStringLiteral("The Video Listing ");
    return media_choice == k_music ? QStringLiteral("The Music Listing")
                                   : QStringLiteral("The Video Listing");
}

Report_Table Music_Table(const QList<Track_Rec> &tracks)
{
    Report_Table out;
    // The bound is the last row index, so three tracks give rows 0 to 2, and no tracks still give
    // row 0.
    out.cells.Redim(qMax(0, int(tracks.size()) - 1), 10);
    const auto cell = [](const QString &text) {
        return text.isEmpty() ? QString(10, QLatin1Char(' ')) : text;
    };
    for (int t = 0; t < tracks.size(); ++t) {
        const Track_Rec &track = tracks[t];
        out.cells(t, 1) = cell(track.Disc_Name);
        out.cells(t, 2) = cell(QString::number(track.Track_No));
        out.cells(t, 3) = cell(track.Track_Title);
        out.cells(t, 4) = cell(track.Artist);
        out.cells(t, 5) = cell(track.Composer);
    }
    constexpr const char *heads[] = {"CD Name", "Track", "Title", "Artist", "Composer"};
    constexpr double xs[] = {2, 28, 37, 67, 85};
    for (int k = 1; k <= 5; ++k)
        set_column(out.columns, k, QLatin1String(heads[k - 1]), xs[k - 1]);
    return out;
}

// The keys are column numbers of Music_Table: answer 3 sorts on column 4, the artist, then column
// 3, the title. The table is static, so the pointer stays valid after the call and is not the
// caller's to free.
const Music_Order *Find_Music_Order(int answer)
{
    static constexpr Music_Order k_music_orders[] = {
        {3, 5, "Music", " Title Sorted"},
        {1, 2, "Music2", " CD Name Sorted"},
        {4, 3, "Music3", " Artist Sorted"},
        {5, 3, "Music4", " Composer Sorted"},
    };
    return answer >= 1 && answer <= 4 ? &k_music_orders[answer - 1] : nullptr;
}

void Sort_Music_Table(Text_Table &table, int last, int key1, int key2)
{
    const Text_Collation collation;
    // The two texts are joined with nothing between them and read afresh at each comparison, since
    // the rows move while the sort runs.
    const auto key = [&](int row) { return table(row, key1) + table(row, key2); };
    const auto swap_rows = [&](int a, int b) {
        for (int col = 1; col <= 5; ++col)
            std::swap(table(a, col), table(b, col));
    };
    int gap = last / 2;
    // Halving a last index of 1 gives 0, which would leave two rows unsorted. With last at 0 or
    // below the gap stays 0 and nothing is done.
    if (gap == 0 && last == 1)
        gap = 1;
    while (gap > 0) {
        // Each row is compared upwards in steps of gap, right to the top. With last 2 the gap is
        // 1, and C, A, B becomes A, C, B at b = 1 and A, B, C at b = 2. Equal keys are not
        // swapped, but passes with a wider gap can still change their order.
        for (int b = gap; b <= last; ++b)
            for (int c = b - gap; c >= 0; c -= gap)
                if (collation.compare(key(c), key(c + gap)) > 0)
                    swap_rows(c, c + gap);
        gap /= 2;
    }
}

// Gives each record of found a row in the order received, with no test of its own for live records
// or media type, so the choice must be made before the call.
Report_Table Watch_List_Table(const QList<Item_Rec> &found)
{
    Report_Table out;
    out.cells.Redim(int(found.size()), 8);
    for (int r = 0; r < found.size(); ++r) {
        const Item_Rec &rec = found[r];
        Text_Table &t = out.cells;
        t(r, 1) = QString::number(rec.Video_No());
        t(r, 2) = rec.Fields[Video_Field::Start];
        t(r, 3) = rec.Fields[Video_Field::Rating];
        t(r, 4) = rec.Fields[Video_Field::Title];
        t(r, 5) = rec.Fields[Video_Field::Year];
        t(r, 6) = rec.Fields[Video_Field::Category].left(20);
        t(r, 7) = rec.Media_Type() == 2 ? rec.Fields[Video_Field::Category]
                                        : plain(rec.Fields[Video_Field::Memo]);
    }
    constexpr const char *heads[] = {"No",   "Start", "Rating", "Film/Music Name",
                                     "Year", "",      "Comment"};
    constexpr double xs[] = {1, 7, 15, 25, 60, 0, 66};
    for (int k = 1; k <= 7; ++k)
        set_column(out.columns, k, QLatin1String(heads[k - 1]), xs[k - 1]);
    return out;
}
