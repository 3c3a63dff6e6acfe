#pragma once

#include "platform/values.h"

#include <QString>

class Collection_Form;
class QWidget;

// The accounts listings. They fill G_Table (addressed row, column) with one
// row per record of G_Sel, G_Col_Head(1..10) with the headings and
// G_Col_X(1..10) with the left edges of the columns on the 100-wide report
// page, for the kind in G_Kind. Money cells read "$######00.00", totals
// "$#######00.00", dates "dd-mmm-yyyy" with English month names; a date of 0
// leaves its cell empty.

// Columns 1 and 2 of rows 0..G_Sel_Last, the two texts that identify an item
// of the kind, and their headings. Rows beyond G_Sel stay empty.
void Report_Captions();

// The transaction listing of G_Sel(0..G_Sel_Last) (report kind "Accounts"),
// then the preview, modal to owner.
void List_Purchases(QWidget *owner);

// The loan listing of G_Sel(0..G_Sel_Last) (report kind "Loans"), then the
// preview, modal to owner.
void List_Loans(QWidget *owner);

// The valuation table of the held stock with its totals block: G_Sel_Last
// names the table's last row and G_Kind becomes "ACC". The number of items
// listed, or -1 after telling the user that none is held.
int Report_Value(Collection_Form *frm);

// The inventory summary (G_Sum_...) of the live records, then the preview of
// report kind "Summs". An empty collection only gets a message.
void Sum_Values(Collection_Form *frm);

// Rows last + 1 .. last + 10 of a valuation or insurance table: the item
// count and two totals between two rows of stars.
void Fill_Totals_Block(int last, const QString &count_caption, const QString &caption1,
                       Money total1, const QString &caption2, Money total2);

// The valuation report's item-count caption of a kind ("No of Stamps"); ""
// for a code outside the twelve kinds.
QString Item_Count_Caption(const QString &kind);
