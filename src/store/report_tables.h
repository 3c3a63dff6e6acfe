#pragma once

#include "platform/values.h"
#include "store/item_rec.h"
#include "store/text_table.h"

#include <QList>
#include <QString>
#include <array>

// The accounts listings, built from a selection of records: a table
// (addressed row, column) with one row per record, and the headings and left
// edges (on the 100-wide report page) of columns 1 to 10, for the kind given.
// Money cells read "$######00.00", totals "$#######00.00", dates
// "dd-mmm-yyyy" with English month names; a date of 0 leaves its cell empty.
// The report requests put the result into G_Table, G_Col_Head and G_Col_X.

// The headings and left edges, used from 1 to 10. A listing starts from those
// of the report before and keeps what it does not set for its kind.
struct Report_Columns {
    std::array<QString, 11> head;
    std::array<double, 11> x{};
};

struct Report_Table {
    Text_Table cells;
    Report_Columns columns;
};

// Columns 1 and 2 of rows 0..last of report, the two texts that identify an
// item of kind in sel, and their headings. Rows beyond sel stay empty.
void Report_Captions(Report_Table &report, const QList<Item_Rec> &sel, int last,
                     const QString &kind);

// The transaction listing (report kind "Accounts") of sel(0..last).
Report_Table Purchases_Table(const QList<Item_Rec> &sel, int last, const QString &kind,
                             const Report_Columns &before);

// The loan listing (report kind "Loans") of sel(0..last).
Report_Table Loans_Table(const QList<Item_Rec> &sel, int last, const QString &kind,
                         const Report_Columns &before);

// The valuation table of the held stock (Held_By_Title_Key) with its totals
// block: one row per item, then ten rows whose last is the table's last.
Report_Table Value_Table(const QList<Item_Rec> &held, const QString &kind,
                         const Report_Columns &before);

// The inventory summary of the live records of records(0..last).
struct Report_Sums {
    int held = 0;
    int bought = 0;
    int sold = 0;
    Money cost = 0;
    Money sales = 0;
    Money value = 0;
};
Report_Sums Sum_Records(const QList<Item_Rec> &records, int last);

// Rows last + 1 .. last + 10 of a valuation or insurance table: the item
// count and two totals between two rows of stars.
void Fill_Totals_Block(Text_Table &table, int last, const QString &count_caption,
                       const QString &caption1, Money total1, const QString &caption2,
                       Money total2);

// The valuation report's item-count caption of a kind ("No of Stamps"); ""
// for a code outside the twelve kinds.
QString Item_Count_Caption(const QString &kind);
