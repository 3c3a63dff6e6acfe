/*
 * Builds the purchases, loans and value reports as cells, headings and column edges, and adds up a
 * collection's totals. Each report starts from the column layout it is given, sizes its cells,
 * lets Report_Captions fill columns 1 and 2 by kind, then writes its own columns from 3 on and
 * sets edges and headings. Whatever a report does not set stays as it was in the layout passed in.
 * The value report also gets a block of totals below its rows, while Sum_Records works directly on
 * records and makes no table.
 */
#include "store/report_tables.h"

#include "store/kind_slots.h"
#include "store/money_text.h"
#include "store/report_select.h"

#include <string_view>

namespace {

// Slot 0 is a real slot, so the mark for no second slot has to be negative.
constexpr int k_none = -1;

// One cell made of one slot, or of two slots joined by a blank.
struct Slot_Pair {
    int first;
    int second = k_none;
};

QString cell_text(const Item_Rec &rec, Slot_Pair pair)
{
    if (pair.second == k_none)
        return rec.Fields[size_t(pair.first)];
    // The blank is added even when a slot is empty: "Fiji" with an empty second slot gives "Fiji"
    // and a trailing blank.
    return rec.Fields[size_t(pair.first)] + u' ' + rec.Fields[size_t(pair.second)];
}

struct Caption_Columns {
    std::string_view kinds; // kind codes separated by blanks
    Slot_Pair column1;
    const char *heading1;
    Slot_Pair column2;
    const char *heading2;
};

// The first row that lists the kind is used, so a kind belongs in one row only. {7} leaves the
// second slot at k_none, while {7, 10} joins two: a coin with "Fiji" and "5" shows "Fiji 5".
constexpr Caption_Columns k_caption_columns[] = {
    {"A", {7}, "Category", {10}, "Caption"},
    {"R", {9}, "Artist", {7}, "Title"},
    {"B", {3}, "Author", {7}, "Title"},
    {"C S", {7, 10}, "Country & Value", {3, 4}, "Cat & Cat No"},
    {"N", {7, 10}, "Country & Value", {15, 4}, "Cat & Cat No"},
    {"E", {9}, "Manufacturer", {10}, "Caption"},
    {"K", {9}, "Manufacturer", {10}, "Title"},
    {"M", {12}, "Maker", {10}, "Caption"},
    {"MY", {11}, "Collection", {7}, "Title"},
    {"P", {10}, "Category", {7}, "Subject"},
    {"V", {10}, "Category", {7}, "Title"},
};

// A number by kind code; entries list the codes separated by blanks.
struct Kind_Value {
    std::string_view kinds;
    int value;
};

// Left edge of column 2 for each kind. Every report has its own list because the edges differ
// between them: N is at 19 here and at 18 for loans and values.
constexpr Kind_Value k_purchases_column2[] = {
    {"A E K M P", 11}, {"R MY", 13}, {"B S", 16}, {"C N", 19}, {"V", 32}};
constexpr Kind_Value k_loans_column2[] = {{"A E K M V", 11}, {"R MY", 13}, {"P", 15},
                                          {"B S", 16},       {"N", 18},    {"C", 19}};
constexpr Kind_Value k_value_column2[] = {{"A K M", 10}, {"R MY V", 12}, {"B E", 15},
                                          {"C", 22},     {"N P", 18},    {"S", 20}};
// Only these two kinds move column 3 in the value report; the others keep the common edge of 37.
constexpr Kind_Value k_value_column3[] = {{"E", 40}, {"P", 42}};

struct Kind_Caption {
    const char *kind;
    const char *caption;
};

constexpr Kind_Caption k_count_captions[] = {
    {"A", "No of Antiques"},
    {"E", "No of Ceramics"},
    {"K", "No of Carnival Glass Items"},
    {"R", "No of Art Works"},
    {"MY", "No of Items in My Collection"},
    {"B", "No of Books"},
    {"C", "No of Coins"},
    {"M", "No of Maps"},
    {"N", "No of Notes"},
    {"S", "No of Stamps"},
    {"P", "No of Pictures"},
    {"V", "No of Videos"},
};

bool kind_in(std::string_view kinds, const QString &kind)
{
    // Codes are compared whole, so "M" is not found in "R MY". For "S" in "C S" the first pass
    // compares "C", start moves to 2, no further blank is found, and the rest, "S", matches.
    const QByteArray code = kind.toLatin1();
    size_t start = 0;
    while (start <= kinds.size()) {
        size_t end = kinds.find(' ', start);
        if (end == std::string_view::npos)
            end = kinds.size();
        if (kinds.substr(start, end - start) == std::string_view(code.constData(), code.size()))
            return true;
        // After the last code this goes one past the length, which ends the loop.
        start = end + 1;
    }
    return false;
}

template <size_t N>
const Kind_Value *find_kind_value(const Kind_Value (&table)[N], const QString &kind)
{
    // The table is taken by reference to the array, so its length comes along with it. A null
    // result tells the caller to leave the edge alone.
    for (const Kind_Value &entry : table)
        if (kind_in(entry.kinds, kind))
            return &entry;
    return nullptr;
}

void set_heads(Report_Columns &columns, std::initializer_list<const char *> heads, int first)
{
    // There is no bounds check here: first plus the number of headings must fit the head array. An
    // empty heading is written too and clears what the earlier layout had there.
    int col = first;
    for (const char *h : heads)
        columns.head[size_t(col++)] = QString::fromLatin1(h);
}

// Left edges of columns 1 to 10; column 2 is the kind's own or stays as it was.
void set_x(Report_Columns &columns, std::initializer_list<int> xs)
{
    // The second number in each caller's list is a mere filler. The loop writes it over column 2,
    // and the saved edge then goes back, so a kind without an edge of its own keeps the earlier
    // one.
    const double column2 = columns.x[2];
    int col = 1;
    for (int x : xs)
        columns.x[size_t(col++)] = x;
    columns.x[2] = column2;
}

void set_cell(Text_Table &table, int row, int col, const QString &text)
{
    // A cell outside the table is dropped silently, so the table must have its size before
    // anything is written to it.
    if (row >= 0 && row < table.Rows() && col >= 0 && col < table.Cols())
        table(row, col) = text;
}

} // namespace

QString Item_Count_Caption(const QString &kind)
{
    for (const Kind_Caption &entry : k_count_captions)
        if (kind == QLatin1String(entry.kind))
            return QString::fromLatin1(entry.caption);
    // An unknown kind gets an empty caption, and the totals block then shows the count without
    // words.
    return {};
}

void Report_Captions(Report_Table &report, const QList<Item_Rec> &sel, int last,
                     const QString &kind)
{
    for (const Caption_Columns &entry : k_caption_columns) {
        if (!kind_in(entry.kinds, kind))
            continue;
        // The headings are set inside the loop, so with last at -1 both stay as they came in. A
        // kind without a row changes neither cells nor headings.
        for (int r = 0; r <= last; ++r) {
            // A row beyond the selection stays empty.
            if (r < sel.size()) {
                set_cell(report.cells, r, 1, cell_text(sel[r], entry.column1));
                set_cell(report.cells, r, 2, cell_text(sel[r], entry.column2));
            }
            report.columns.head[1] = QString::fromLatin1(entry.heading1);
            report.columns.head[2] = QString::fromLatin1(entry.heading2);
        }
        return;
    }
}

Report_Table Purchases_Table(const QList<Item_Rec> &sel, int last, const QString &kind,
                             const Report_Columns &before)
{
    Report_Table report{{}, before};
    Text_Table &t = report.cells;
    // Sizing has to come before Report_Captions, whose cells would otherwise be dropped by
    // set_cell.
    t.Redim(last, 9);
    Report_Captions(report, sel, last, kind);
    const bool video = kind == u"V";
    for (int r = 0; r <= last && r < sel.size(); ++r) {
        const Item_Rec &rec = sel[r];
        // Videos replace what Report_Captions has just written: the title moves to column 1 and
        // column 2 is blanked.
        if (video) {
            set_cell(t, r, 1, rec.Fields[Video_Field::Title]);
            set_cell(t, r, 2, QString());
        }
        set_cell(t, r, 3, rec.Acquired_From());
        set_cell(t, r, 4, Format_Date(rec.Purchase_Date()));
        set_cell(t, r, 5, Money_Row_Text(rec.Purchase_Price()));
        set_cell(t, r, 6, rec.Disposed_To());
        set_cell(t, r, 7, Format_Date(rec.Sale_Date()));
        set_cell(t, r, 8, Money_Row_Text(rec.Sale_Price()));
    }
    set_x(report.columns, {2, 0, 32, 47, 57, 66, 80, 90, 100, 100});
    if (const Kind_Value *x = find_kind_value(k_purchases_column2, kind))
        report.columns.x[2] = x->value;
    // This has to follow Report_Captions, which has set "Category" and "Title" for a video. Unlike
    // there, the headings are set even when there are no rows.
    if (video)
        set_heads(report.columns, {"Title", ""}, 1);
    // Eight headings from column 3 fill columns 3 to 10; the two empty ones clear columns 9 and
    // 10.
    set_heads(report.columns, {"Purchased From", "Date", "At $", "Sold To", "Date", "At $", "", ""},
              3);
    return report;
}

Report_Table Loans_Table(const QList<Item_Rec> &sel, int last, const QString &kind,
                         const Report_Columns &before)
{
    Report_Table report{{}, before};
    Text_Table &t = report.cells;
    t.Redim(last, 9);
    Report_Captions(report, sel, last, kind);
    const bool video = kind == u"V";
    for (int r = 0; r <= last && r < sel.size(); ++r) {
        const Item_Rec &rec = sel[r];
        // Report_Captions puts a video's category before its title; this report turns the two
        // round, and the headings below are changed to match.
        if (video) {
            set_cell(t, r, 1, rec.Fields[Video_Field::Title]);
            set_cell(t, r, 2, rec.Fields[Video_Field::Category]);
        }
        set_cell(t, r, 3, rec.Loaned_To());
        set_cell(t, r, 4, Format_Date(rec.Loan_Date()));
        set_cell(t, r, 5, Format_Date(rec.Return_Date()));
    }
    set_x(report.columns, {2, 0, 40, 65, 82, 100, 100, 100, 100, 100});
    if (const Kind_Value *x = find_kind_value(k_loans_column2, kind))
        report.columns.x[2] = x->value;
    if (video)
        set_heads(report.columns, {"Title", "Category"}, 1);
    // Only columns 3 to 5 carry loan data, so the remaining headings are blanked to remove those
    // of an earlier report.
    set_heads(report.columns,
              {"On Loan To", "Loan Commenced", "To Be Returned", "", "", "", "", ""}, 3);
    return report;
}

void Fill_Totals_Block(Text_Table &table, int last, const QString &count_caption,
                       const QString &caption1, Money total1, const QString &caption2, Money total2)
{
    const QString stars(132, u'*');
    // Rows are counted from the last record. With five records last is 4: stars go in rows 7 and
    // 13, the count 5 in row 9 and the two totals in rows 10 and 11. With none, last is -1 and the
    // block starts at row 2.
    for (int row : {last + 3, last + 9}) {
        set_cell(table, row, 3, stars);
        set_cell(table, row, 4, stars);
    }
    set_cell(table, last + 5, 3, count_caption);
    set_cell(table, last + 5, 4, QString::number(last + 1));
    set_cell(table, last + 6, 3, caption1);
    set_cell(table, last + 6, 4, Money_Total_Text(total1));
    set_cell(table, last + 7, 3, caption2);
    set_cell(table, last + 7, 4, Money_Total_Text(total2));
}

Report_Table Value_Table(const QList<Item_Rec> &held, const QString &kind,
                         const Report_Columns &before)
{
    const int last = int(held.size()) - 1;
    Report_Table report{{}, before};
    Text_Table &t = report.cells;
    // The extra rows make room for the totals block, which reaches down to last + 9.
    t.Redim(last + 10, 10);
    Money purchase_total = 0;
    Money value_total = 0;
    Report_Captions(report, held, last, kind);
    // Last comes from the list itself, so no second bound is needed. Both totals cover every
    // record passed in, without a test for live or held, so the caller must have made that choice.
    for (int r = 0; r <= last; ++r) {
        const Item_Rec &rec = held[r];
        set_cell(t, r, 3, rec.Acquired_From());
        set_cell(t, r, 4, Format_Date(rec.Purchase_Date()));
        set_cell(t, r, 5, Money_Row_Text(rec.Purchase_Price()));
        purchase_total = Money_Add(purchase_total, rec.Purchase_Price());
        set_cell(t, r, 6, Format_Date(rec.Value_Date()));
        set_cell(t, r, 7, Money_Row_Text(rec.Current_Value()));
        value_total = Money_Add(value_total, rec.Current_Value());
    }
    set_x(report.columns, {1, 0, 37, 57, 67, 76, 90, 100, 100, 100});
    if (const Kind_Value *x = find_kind_value(k_value_column2, kind))
        report.columns.x[2] = x->value;
    // This must come after set_x, which has just written 37 into column 3: ceramics move it to 40
    // and photos to 42.
    if (const Kind_Value *x = find_kind_value(k_value_column3, kind))
        report.columns.x[3] = x->value;
    set_heads(report.columns,
              {"Purchased From", "Date", "At $", "Current Date", "Value", "", "", ""}, 3);
    // The block is written for an empty list as well, with a count of 0.
    Fill_Totals_Block(t, last, Item_Count_Caption(kind), QStringLiteral("Total Purchase Value"),
                      purchase_total, QStringLiteral("Total Current Value"), value_total);
    return report;
}

Report_Sums Sum_Records(const QList<Item_Rec> &records, int last)
{
    Report_Sums sums;
    for (int i = 0; i <= last && i < records.size(); ++i) {
        const Item_Rec &rec = records[i];
        if (!rec.Is_Live())
            continue;
        // The three tests are independent, so one record can count more than once. Bought for 10
        // and sold for 15, it adds 1 and 10 to the purchases and 1 and 15 to the sales, but
        // nothing to the held stock. Still unsold, it counts as bought and as held.
        if (rec.Purchase_Date() > 0) {
            ++sums.bought;
            sums.cost = Money_Add(sums.cost, rec.Purchase_Price());
        }
        if (rec.Sale_Date() > 0) {
            ++sums.sold;
            sums.sales = Money_Add(sums.sales, rec.Sale_Price());
        }
        if (Is_Held(rec)) {
            ++sums.held;
            sums.value = Money_Add(sums.value, rec.Current_Value());
        }
    }
    return sums;
}
