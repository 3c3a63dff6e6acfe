#pragma once

#include "store/item_rec.h"
#include "store/report_tables.h"

#include <QList>
#include <QString>

// The held live records of records(0..last) whose insurer equals insurer,
// blanks around either and case ignored, in the order of the title key of
// kind.
QList<Item_Rec> Insured_Records(const QList<Item_Rec> &records, int last, const QString &insurer,
                                const QString &kind);

// The insurance table of sel, shaped like the valuation table: all lists
// every held item with its insurer, else the items of one insurer without
// that column. Kind "MY" heads its first two columns with the free-form
// collection's own captions of the settings.
Report_Table Insurance_Table(const QList<Item_Rec> &sel, const QString &kind, bool all,
                             const Report_Columns &before);
