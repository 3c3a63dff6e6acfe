#pragma once

#include "store/item_rec.h"
#include "store/search_hit.h"
#include "store/text_table.h"

#include <QList>
#include <QString>

// The global text search of a collection: which members each kind searches,
// the excerpt around a hit and the pass over the records.

struct Search_Member {
    int field;
    const char *caption;
};

// One kind's search: its title column, the column places in designed twips
// and the members searched, in order.
struct Search_Block {
    const char *heading;
    int title_field;
    int title_second; // -1: the title is one member; else joined by a blank
    double col3_x;
    double col4_x;
    QList<Search_Member> members;
};

// The block of a kind code; nullptr for a code that is none of the twelve.
const Search_Block *Search_Block_Of(const QString &kind);

// The record's title as the block shows it.
QString Search_Title(const Search_Block &block, const Item_Rec &rec);

// The excerpt of plain text orig around a hit at zf (0-based). s, the text
// searched for, is not needed for the cut.
QString Text_Find(const QString &s, const QString &orig, int zf);

// Every hit of find_text (as typed, any case, also inside words; first
// occurrence per member) in the live records 0..rec_last: one row a hit,
// columns 1 record index, 2 title, 3 caption, 4 excerpt. An unknown kind
// gives no rows.
QList<Search_Hit> Search_Records(const QList<Item_Rec> &records, int rec_last, const QString &kind,
                                 const QString &find_text);
