#pragma once

#include "store/item_rec.h"

#include <QList>
#include <QString>

// The report selections. Each pure selection takes the records 0..last of a
// collection and returns copies of the chosen live ones in report order; it
// never changes the records. The Select_ routines put that selection of
// G_Records(0..G_Rec_Last) into G_Sel and answer its last index, -1 for none;
// the caller stores it in G_Sel_Last and tells the user when nothing was
// chosen.

// Every live record, or only the held stock (bought, not sold) when
// current_only; index order.
QList<Item_Rec> Unsold_Records(const QList<Item_Rec> &records, int last, bool current_only);
// Those of sel(0..last) whose Fields(field) contains text, case ignored.
QList<Item_Rec> Records_Containing(const QList<Item_Rec> &sel, int last, int field,
                                   const QString &text);
// Records bought or sold in that month (1..12) of that year, by purchase date.
QList<Item_Rec> Month_Records(const QList<Item_Rec> &records, int last, int month, int year);
// The heading of that selection: "Transactions for Mar-2003".
QString Month_Report_Title(int month, int year);
// Records bought or sold, by purchase date.
QList<Item_Rec> Traded_Records(const QList<Item_Rec> &records, int last);
// Records on loan, by loan date.
QList<Item_Rec> On_Loan_Records(const QList<Item_Rec> &records, int last);
// Records on loan whose return date is before now, by return date.
QList<Item_Rec> Overdue_Records(const QList<Item_Rec> &records, int last, double now);
// The held stock in the order of the title key of kind.
QList<Item_Rec> Held_By_Title_Key(const QList<Item_Rec> &records, int last, const QString &kind);

// Orders sel(0..upper) by the title key of kind, character code by character
// code; kinds without a title key keep their order.
void Sort_By_Title_Key(QList<Item_Rec> &sel, int upper, const QString &kind);

// G_Sel from G_Records: Unsold_Records (G_Current_Only), with the busy pointer.
int Select_Unsold();
// Keeps those of G_Sel(0..last) that Records_Containing keeps, gathered
// through G_Found_Recs.
int Select_Count(int last, int field, const QString &text);
// G_Sel from G_Records, with the busy pointer: Traded_Records,
// On_Loan_Records, Overdue_Records (as of now, or of the given time).
int Select_Traded();
int Select_OnLoan();
int Select_Overdue();
int Select_Overdue(double now);

// Bought and not sold: purchase date above 0 and no sale date.
bool Is_Held(const Item_Rec &rec);

// The number at the start of a typed answer ("3.6" -> 3.6, "03" -> 3,
// "3x" -> 3, "x" -> 0), read the same whatever the locale.
double Leading_Number(const QString &text);
