#pragma once

#include "store/item_rec.h"
#include "store/report_tables.h"

#include <QList>
#include <QString>

// The book inventory listing of the report selection sel(0..last): columns 0
// main picture, 1 title, 2 author, 3 the location ("Loc", "inv_O_Loc"), the
// subject ("Subject", "inv_O_Subject") or the publisher (any other layout),
// 4 ISBN, 5 year, 6 location, 7 subject, 8 value date ("dd-mmm-yyyy", "" for
// none), 9 current value, 10 and 11 the detail texts Fields(13) and
// Fields(15) as stored, 12 empty; with the headings and left edges of
// columns 1 to 10. A last below 0 gives one empty row; rows beyond sel stay
// empty.
Report_Table Book_Inventory_Table(const QList<Item_Rec> &sel, int last, const QString &layout);
