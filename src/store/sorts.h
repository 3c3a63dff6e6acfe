#pragma once

#include <QList>

struct Contact_Rec;

// The sorts of the open collection, the report selection, the contacts and
// the record picker's table. All are the gap sort of gap_sort.h; each key is
// built once per sort.

// Orders G_Records(0..upper) by Fields(key1) and Fields(key2) joined with
// nothing between, case ignored, as the system locale compares texts. An
// upper beyond the array sorts the array as far as it goes; a slot outside
// 0..50 counts as empty. Always true.
bool Sort_Records(int upper, int key1, int key2);

// Orders G_Sel(0..upper) by Fields(key1) upper-cased, ten spaces and
// Fields(key2) upper-cased, character code by character code. False, with
// G_Sel unchanged, when upper lies beyond G_Sel or a slot outside 0..50.
bool Sort_Selection(int upper, int key1, int key2);

// Orders contacts(0..upper) by their names upper-cased with four spaces
// between, character code by character code: mode 1 surname, first name,
// organisation (the contacts book); mode 2 first name, surname, organisation
// (the accounts form's lists). Contacts whose names are equal keep their
// order.
void Sort_Contacts(QList<Contact_Rec> &contacts, int upper, int mode);
// The same on the contacts book's own array, G_Contacts; G_Contacts_Moved
// counts it.
void Sort_Contacts(int upper, int mode);

// Orders the rows 0..upper of G_Table by column1 upper-cased, ten spaces and
// column2 upper-cased, character code by character code; rows of equal keys
// keep their order. Only columns 0..last_column move with their row. The row after upper is the
// exchange's spare row: when it exists it ends holding the cells of the row last moved out of the
// lower place of an exchange. False, with the table unchanged, when upper or a column lies outside
// the table.
bool Sort_Index(int upper, int column1, int column2, int last_column);
