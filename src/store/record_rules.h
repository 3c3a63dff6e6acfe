#pragma once

#include "store/record_io.h"

#include <functional>

// How a kind of record file tells a record as written: what passes over one
// record without decoding it and tells what it is, and the fewest bytes a
// record as written takes. The loaders read their files by these rules
// (record_file_load.h); whoever weighs a reading of a damaged file
// otherwise needs the same.
struct Record_Rule {
    std::function<Record_Found(Record_Reader &)> found;
    qsizetype smallest = 1;
    // Its records end with texts (a contact): read early, one leaves out its
    // own last texts (see record_file_load.h).
    bool ends_with_texts = false;
    // A record it skips is no byte a reading out of step finds by chance (a
    // contact marked deleted): it holds its place as a kept one does (see
    // record_file_load.h).
    bool skipped_holds_place = false;
};

Record_Rule Item_Rule();      // a collection file
Record_Rule Contact_Rule();   // the contacts file
Record_Rule Track_Rule();     // the music-track file
Record_Rule Day_Rule();       // the calendar's day file
Record_Rule Pick_List_Rule(); // a pick list, a line a record
