#pragma once

#include <QString>

// The contacts book's lists: the find order ("findsort" of "init", 1 first
// name, 2 surname, 3 organisation), the sorted list copy G_Adr_Sel and the
// short list's table. Pure: contacts in, copy and table out.

// The stored find order; 3 when missing or not a number.
int Find_Order();

// The record picker's sort columns for a find order (first, second key
// column of the Find table: 2 surname, 3 first name, 4 organisation); false
// for an order that leaves the contacts as they are.
bool Find_Order_Columns(int order, int *first, int *second);

// "Full Listing - Surname sorted" and the like; "" for another order.
QString Short_List_Sub(int order);
QString Long_List_Sub(int order);

// Copies G_Contacts(0..G_Adr_Last), deleted ones included, into G_Adr_Sel and
// sorts the copy by the order's two key members upper-cased with ten blanks
// between (a gap sort halving its gaps downwards), contacts of equal keys in
// the book's order; another order leaves the copy in the contacts' order.
void Fill_Adr_Sel(int order);

// The short list of G_Adr_Sel: G_Table rows 0 to G_Adr_Last + 1 (the last
// empty), columns 0 to 8; G_Col_X and G_Col_Head, G_Sel_Last the empty row.
void Contact_Short_Table(int order);
