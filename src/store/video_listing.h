#pragma once

#include "store/item_rec.h"
#include "store/report_tables.h"
#include "store/track_rec.h"

#include <QList>
#include <QString>

// The video form's own listings as pure tables: the short listing in one
// media choice, the selection of the short review and the catalogue, the
// music details of every track and the watch list. Records marked deleted
// are left out of each.

// The media choices of the video options: 0 videos, 1 music, 2 DVDs,
// 3 other, 4 all, 5 films (videos and DVDs).
constexpr int k_media_choices = 6;
// Whether a media choice takes a record of that media type (MP3 only "All").
bool Media_Takes(int media_choice, int media_type);

// "Title sorted" for "Video_ListB" and the other orders' words; "" for a
// layout that is none of the six (case ignored).
QString Video_Order_Word(const QString &layout);

// The short listing of sorted(0..last) in a media choice (0 to 5) showing
// one long text (field choice 6 plot, 7 actors, 8 memo): rows 0..last,
// columns 0..8, filled from row 0 in the order of sorted; the headings and
// left edges of columns 1 to 10 follow the media choice, the layout and the
// extra column. *rows gets the number of rows filled, *sub the sub-heading.
Report_Table Video_Listing_Table(const QList<Item_Rec> &sorted, int last, int media_choice,
                                 int field_choice, const QString &layout, bool extra_col, int *rows,
                                 QString *sub);

// The short review's and the catalogue's selection: whole copies of the
// records of records(0..last) that the media choice takes, in order, each
// memo replaced by the plot (field choice 6) or the actors (7).
QList<Item_Rec> Video_Selection(const QList<Item_Rec> &records, int last, int media_choice,
                                int field_choice);
// The sub-heading and title of that selection ("Videos only", "The Video
// Listing " with its trailing blank).
QString Video_Selection_Sub(int media_choice);
QString Video_Selection_Title(int media_choice);

// The music details of tracks in file order: one row each (at least one),
// columns 0..10: 1 disc name, 2 track number, 3 title, 4 artist,
// 5 composer, an empty text stored as ten blanks.
Report_Table Music_Table(const QList<Track_Rec> &tracks);

// The music listing's orders: answer 1 title, 2 disc name, 3 artist,
// 4 composer; the two table columns of each, its layout and the words the
// sub-heading ends in. Answers outside 1..4 have none.
struct Music_Order {
    int key1;
    int key2;
    const char *layout;
    const char *words;
};
const Music_Order *Find_Music_Order(int answer);

// Orders rows 0..last of a music table by the text of column key1 followed
// by column key2, case ignored: a Shell sort moving columns 1 to 5, so track
// numbers compare as text ("10" before "2").
void Sort_Music_Table(Text_Table &table, int last, int key1, int key2);

// The watch list of the records found on the shortlist: rows 0..found
// (one spare), columns 0..8; a music record shows its category under
// "Comment", any other the plain text of its memo.
Report_Table Watch_List_Table(const QList<Item_Rec> &found);
