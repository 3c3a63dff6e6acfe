/*
 * Builds the insurance report: Insured_Records picks and sorts one insurer's records, and
 * Insurance_Table turns a selection into cells, column positions, headings and totals. What the
 * first three columns show comes from k_insurance_kinds, looked up by the collection's kind; the
 * value and insurance columns after them are the same for each kind. The all flag puts an insurer
 * column at 4 and moves those behind it one to the right, so cells, positions and headings must
 * follow the same flag.
 */
#include "store/insurance_report.h"

#include "platform/settings.h"
#include "store/money_text.h"
#include "store/report_select.h"

#include <array>

namespace {

constexpr int k_none = -1;
constexpr int k_media_word = -2; // the cell is the video's media word

// Where a cell's text comes from: indexes into Item_Rec::Fields, or k_media_word in first. With
// second set, the two fields are joined by a blank, as {3, 4} for "Cat & No".
struct Insurance_Column {
    int first;
    int second = k_none;
};

struct Insurance_Kind {
    const char *kind;
    std::array<Insurance_Column, 3> columns;
    std::array<const char *, 3> headings; // nullptr: the free-form collection's caption
};

// Columns and headings pair up by position, so a changed column needs its heading changed too. A
// kind not listed here gets no text in columns 1 to 3.
constexpr Insurance_Kind k_insurance_kinds[] = {
    {"A", {{{7}, {12}, {10}}}, {"Category", "Maker", "Caption"}},
    {"M", {{{7}, {12}, {10}}}, {"Category", "Maker", "Caption"}},
    {"E", {{{3}, {4}, {10}}}, {"Category", "Item", "Caption"}},
    {"K", {{{9}, {4}, {10}}}, {"Manufacturer", "Logo", "Title"}},
    {"R", {{{11}, {9}, {7}}}, {"Collection", "Artist", "Title"}},
    {"MY", {{{10}, {9}, {7}}}, {nullptr, nullptr, "Title"}},
    {"B", {{{4}, {3}, {7}}}, {"Publisher", "Author", "Title"}},
    {"C", {{{7}, {3, 4}, {10}}}, {"Country", "Cat & No", "Denomination"}},
    {"S", {{{7}, {3, 4}, {10}}}, {"Country", "Cat & No", "Denomination"}},
    {"N", {{{7}, {15, 4}, {10}}}, {"Country", "Cat & No", "Denomination"}},
    {"P", {{{10}, {7}, {3}}}, {"Category", "Subject", "Date"}},
    {"V", {{{10}, {7}, {k_media_word}}}, {"Category", "Title", "Medium"}},
};

// The position is the number Media_Type gives: 1 is "DVD", 4 is "MP3". Another order would relabel
// existing records.
constexpr std::array<const char *, 5> k_media_words = {"Video", "DVD", "Music", "Other", "MP3"};

// Left edges of columns 1 to 10, by mode and by whether the kind is photos.
constexpr std::array<int, 10> k_x_all = {2, 11, 21, 46, 60, 70, 80, 90, 99, 0};
constexpr std::array<int, 10> k_x_all_photos = {2, 20, 35, 50, 60, 70, 80, 90, 99, 0};
constexpr std::array<int, 10> k_x_one = {2, 13, 27, 53, 64, 78, 87, 99, 0, 0};
constexpr std::array<int, 10> k_x_one_photos = {2, 20, 45, 60, 70, 80, 90, 99, 99, 0};

// Headings of columns 4 to 10. The empty ones are needed: they clear headings carried over in the
// columns the caller passed in.
constexpr std::array<const char *, 7> k_heads_all = {
    "Insurer", "Current Date", "Current Value", "Insured Date", "Insured Value", "", ""};
constexpr std::array<const char *, 7> k_heads_one = {
    "Current Date", "Current Value", "Insured Date", "Insured Value", "", "", ""};

// Text without the blanks at either end (blanks only, as the fields keep them).
QString strip_blanks(const QString &text)
{
    // Text of blanks only ends with from equal to to and gives an empty string. Tabs are kept,
    // which trimmed() would remove.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

const Insurance_Kind *find_insurance_kind(const QString &kind)
{
    for (const Insurance_Kind &entry : k_insurance_kinds)
        if (kind == QLatin1String(entry.kind))
            return &entry;
    return nullptr;
}

QString column_text(const Item_Rec &rec, Insurance_Column column)
{
    // Has to come before the field lookups: k_media_word is -2, which is no index. A media number
    // outside 0 to 4 gives an empty cell.
    if (column.first == k_media_word) {
        const qint32 media = rec.Media_Type();
        return media >= 0 && media < qint32(k_media_words.size())
                   ? QString::fromLatin1(k_media_words[size_t(media)])
                   : QString();
    }
    if (column.second == k_none)
        return rec.Fields[size_t(column.first)];
    return rec.Fields[size_t(column.first)] + u' ' + rec.Fields[size_t(column.second)];
}

// The insurer cell: "Nobody" (exactly, blanks around allowed) is no insurer.
QString insurer_cell(const Item_Rec &rec)
{
    const QString &insurer = rec.Insured_By();
    return strip_blanks(insurer) == u"Nobody" ? QString() : insurer;
}

} // namespace

QList<Item_Rec> Insured_Records(const QList<Item_Rec> &records, int last, const QString &insurer,
                                const QString &kind)
{
    QList<Item_Rec> sel;
    // An insurer of blanks only picks the records whose insurer is blank too. The comparison below
    // ignores case, unlike the one in insurer_cell.
    const QString wanted = strip_blanks(insurer);
    for (int i = 0; i <= last && i < records.size(); ++i) {
        const Item_Rec &rec = records[i];
        if (rec.Is_Live() && Is_Held(rec) &&
            strip_blanks(rec.Insured_By()).compare(wanted, Qt::CaseInsensitive) == 0)
            sel.append(rec);
    }
    Sort_By_Title_Key(sel, int(sel.size()) - 1, kind);
    return sel;
}

Report_Table Insurance_Table(const QList<Item_Rec> &sel, const QString &kind, bool all,
                             const Report_Columns &before)
{
    // The last row in use, -1 for an empty selection: the record loop is then skipped, and the
    // totals block is still filled, with zero sums.
    const int last = int(sel.size()) - 1;
    // The columns start as a copy of before, so what is not set below keeps the caller's value:
    // x[0], for one, and headings 1 to 3 for an unlisted kind.
    Report_Table report{{}, before};
    Text_Table &t = report.cells;
    Report_Columns &columns = report.columns;
    t.Redim(last + 10, 10);
    Money value_total = 0;
    Money insured_total = 0;
    const Insurance_Kind *entry = find_insurance_kind(kind);
    for (int r = 0; r <= last; ++r) {
        const Item_Rec &rec = sel[r];
        if (entry)
            for (int c = 0; c < 3; ++c)
                t(r, c + 1) = column_text(rec, entry->columns[size_t(c)]);
        const QString value_date = Format_Date(rec.Value_Date());
        const QString value = Money_Row_Text(rec.Current_Value());
        const QString insured_date = Format_Date(rec.Insured_Date());
        const QString insured = Money_Row_Text(rec.Insured_Value());
        if (all) {
            t(r, 4) = insurer_cell(rec);
            t(r, 5) = value_date;
            t(r, 6) = value;
            t(r, 7) = insured_date;
            t(r, 8) = insured;
        } else {
            t(r, 4) = value_date;
            t(r, 5) = value;
            t(r, 6) = insured_date;
            t(r, 7) = insured;
        }
        value_total = Money_Add(value_total, rec.Current_Value());
        insured_total = Money_Add(insured_total, rec.Insured_Value());
    }
    const QString count_caption =
        kind == u"V" ? QStringLiteral("No of Items") : Item_Count_Caption(kind);
    Fill_Totals_Block(t, last, count_caption, QStringLiteral("Total Current Value"), value_total,
                      QStringLiteral("Total Insured Value"), insured_total);

    const bool photos = kind == u"P";
    const std::array<int, 10> &xs =
        all ? (photos ? k_x_all_photos : k_x_all) : (photos ? k_x_one_photos : k_x_one);
    for (int c = 0; c < 10; ++c)
        columns.x[size_t(c + 1)] = xs[size_t(c)];
    // Has to follow the loop, which would overwrite these positions. For "C" with all set, column
    // 2 moves from 11 to 18 and column 3 from 21 to 32.
    if (kind == u"C") {
        columns.x[2] = 18;
        columns.x[3] = 32;
    } else if (kind == u"V") {
        columns.x[3] = 32;
    }

    if (entry) {
        for (int c = 0; c < 3; ++c)
            if (entry->headings[size_t(c)])
                columns.head[size_t(c + 1)] = QString::fromLatin1(entry->headings[size_t(c)]);
        // The table holds nullptr for these two headings, so the loop above passed over them.
        if (kind == u"MY") {
            // The free-form collection's own captions of Fields(10) and Fields(9).
            columns.head[1] = settings::value(QStringLiteral("MyForm"), QStringLiteral("2"),
                                              QStringLiteral("Label 2"));
            columns.head[2] = settings::value(QStringLiteral("MyForm"), QStringLiteral("1"),
                                              QStringLiteral("Label 1"));
        }
    }
    const auto &heads = all ? k_heads_all : k_heads_one;
    for (int c = 0; c < 7; ++c)
        columns.head[size_t(c + 4)] = QString::fromLatin1(heads[size_t(c)]);
    return report;
}
