#pragma once

#include "store/item_rec.h"

#include <QList>

// The sorted copies of the video collection behind the video form's short
// listings: every record of records(0..last), deleted ones included, in a new
// order. The records themselves keep theirs.

// By Fields(key1), ten spaces and Fields(key2), case ignored as the system
// locale compares texts; a slot outside 0..50 counts as empty.
QList<Item_Rec> Videos_By_Fields(const QList<Item_Rec> &records, int last, int key1, int key2);

// By Video_No, the smaller number first. No Video_No is changed.
QList<Item_Rec> Videos_By_Number(const QList<Item_Rec> &records, int last);
