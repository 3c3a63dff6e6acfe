#pragma once

#include "reports/preview.h"
#include "store/state/report_state.h"
#include "store/state/store_state.h"

#include <QString>

// The contacts listing the report benchmarks print and page through: three
// columns of one-line rows.

inline QString Listing_Cell(int row, int col)
{
    switch (col) {
    case 1:
        return QStringLiteral("Surname %1, First").arg(row);
    case 2:
        return QStringLiteral("%1 High Street, Town").arg(row % 300);
    default:
        return QStringLiteral("0123 %1").arg(row);
    }
}

// A listing of exactly `pages` pages of one-line rows, on show.
inline void Fill_Listing(Preview &p, int pages)
{
    G_Report_Kind = QStringLiteral("Short_ADR");
    G_Report_Title = QStringLiteral("Contacts");
    G_Table.Redim(0, 10);
    G_Sel_Last = 0;
    G_Col_X = {};
    G_Col_X[1] = 2;
    G_Col_X[2] = 30;
    G_Col_X[3] = 70;
    G_Col_Head = {};
    G_Col_Head[1] = QStringLiteral("Name");
    G_Col_Head[2] = QStringLiteral("Address");
    G_Col_Head[3] = QStringLiteral("Phone");
    p.SelCase(*p.Pic, -1);
    const int rows = p.List_Rows * pages;
    G_Table.Redim(rows - 1, 10);
    for (int r = 0; r < rows; ++r)
        for (int c = 1; c <= 3; ++c)
            G_Table(r, c) = Listing_Cell(r, c);
    G_Sel_Last = rows - 1;
    G_Pages = -1;
    p.SelCase(*p.Pic, -1);
}
