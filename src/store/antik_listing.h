#pragma once

#include "store/item_rec.h"
#include "store/text_table.h"

#include <QList>

// The twelve-column listing of the art and free-form forms, rows 0..last of
// the report selection: 1 main picture, 2 title, 3 Fields(9), 5 Fields(11),
// 6 Fields(10), 7 Fields(12), 8 Fields(14), 9 Fields(15), 10 and 11 the plain
// text of the rich texts Fields(4) and Fields(3), 12 Fields(13); columns 0
// and 4 stay empty. Rows beyond the records sel holds stay empty.
Text_Table Antik_Listing_Table(const QList<Item_Rec> &sel, int last);
