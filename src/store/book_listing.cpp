/*
 * Builds the table for a printed or previewed book list from a selection of records. The layout
 * name is first reduced to one of three choices, and that choice then decides both the field shown
 * in column 3 and its heading, so the two stay in step. Cells are filled row by row, and the
 * headings and left edges follow from fixed tables, whatever the selection holds.
 */
#include "store/book_listing.h"

#include "store/kind_slots.h"
#include "store/money_text.h"

namespace {

enum class Third { Location, Subject, Publisher };

Third third_column(const QString &layout)
{
    if (layout == QLatin1String("Loc") || layout == QLatin1String("inv_O_Loc"))
        return Third::Location;
    if (layout == QLatin1String("Subject") || layout == QLatin1String("inv_O_Subject"))
        return Third::Subject;
    // Every other layout name, an empty one included, lands here; the comparisons above are exact
    // and mind letter case.
    return Third::Publisher;
}

} // namespace

Report_Table Book_Inventory_Table(const QList<Item_Rec> &sel, int last, const QString &layout)
{
    const Third third = third_column(layout);
    Report_Table report;
    // Nothing selected still gives the preview one (empty) row to show.
    const bool none = last < 0;
    // The flag must be taken before last is raised to 0: with last at -1 and records in sel, the
    // loop below would otherwise put sel[0] into the row meant to be empty.
    if (none)
        last = 0;
    report.cells.Redim(last, 12);
    for (int i = 0; !none && i <= last && i < sel.size(); ++i) {
        const Item_Rec &r = sel[i];
        const int third_slot = third == Third::Location  ? Book_Field::Location
                               : third == Third::Subject ? Book_Field::Subject
                                                         : Book_Field::Publisher;
        const auto &f = r.Fields;
        const QString row[12] = {r.Main_Pic(),
                                 f[Book_Field::Title],
                                 f[Book_Field::Author],
                                 f[size_t(third_slot)],
                                 f[Book_Field::Isbn],
                                 f[Book_Field::Year],
                                 f[Book_Field::Location],
                                 f[Book_Field::Subject],
                                 Format_Date(r.Value_Date()),
                                 Money_Row_Text(r.Current_Value()),
                                 f[Book_Field::Description],
                                 f[Book_Field::Condition_Details]};
        // The table has columns 0 to 12 but row holds 12 values, so column 12 keeps what Redim
        // gave it.
        for (int c = 0; c < 12; ++c)
            report.cells(i, c) = row[c];
    }
    const char *third_head = third == Third::Location  ? "Location"
                             : third == Third::Subject ? "Subject"
                                                       : "Publisher";
    const char *heads[11] = {"",          "Title",  "Author",    third_head, "ISBN", "Year",
                             "Purchased", "..At $", "Date Sold", "....At",   ""};
    constexpr double places[11] = {0, 1, 35, 52, 73, 88, 100, 0, 0, 0, 0};
    // Starts at 1 because column 0, the picture, takes no heading or left edge; entry 0 of both
    // arrays is only a filler that keeps index and column number equal.
    for (int n = 1; n <= 10; ++n) {
        report.columns.head[size_t(n)] = QLatin1String(heads[n]);
        report.columns.x[size_t(n)] = places[n];
    }
    return report;
}
