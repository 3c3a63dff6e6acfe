#pragma once

#include <QString>

class Collection_Form;
class QWidget;
struct Item_Rec;

// The report selections: each replaces G_Sel with copies of the chosen live
// records of G_Records, in report order, and never changes G_Records or
// G_Kind. The caller stores the result in G_Sel_Last and tells the user when
// nothing was chosen.

// Every live record, or only the held stock (bought, not sold) while
// G_Current_Only is set; index order. Last index of G_Sel, -1 for none.
int Select_Unsold();

// Keeps those of G_Sel(0..last) whose Fields(field) contains text, case
// ignored (gathered through G_Found_Recs). Last index, -1 for none.
int Select_Count(int last, int field, const QString &text);

// Asks month and year (owned by owner) and takes the records bought or sold
// in that month, by purchase date. Number chosen; 0 for none, for a refused
// month or a cancelled year. Sets G_Report_Title once both are accepted.
int Select_Month(QWidget *owner);

// Records bought or sold, by purchase date. Last index, -1 for none.
int Select_Traded();
// Records on loan, by loan date. Last index, -1 for none.
int Select_OnLoan();
// Records on loan whose return date is before now, by return date.
int Select_Overdue();
int Select_Overdue(double now);

// Has frm store its screen, then takes the held stock in the order of the
// kind's title key (G_Kind). Last index, -1 for none.
int Sort_Selection_Kind(Collection_Form *frm);

// Orders G_Sel(0..upper) by the title key of kind, character code by
// character code; kinds without a title key keep their order.
void Sort_Sel_By_Title_Key(int upper, const QString &kind);

// Bought and not sold: purchase date above 0 and no sale date.
bool Is_Held(const Item_Rec &rec);

// The number at the start of a typed answer ("3.6" -> 3.6, "03" -> 3,
// "3x" -> 3, "x" -> 0), read the same whatever the locale.
double Leading_Number(const QString &text);
