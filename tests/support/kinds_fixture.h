#pragma once

// A few records of every collection kind with their picture files, a
// contacts file with pictures and a music-track file, for the report tests.
//
// Every text slot that is not a picture names its record and itself: slot 7
// of the second stamp reads "S1 f7", so a test sees which slot a report put
// where. Picture slots hold file names such as "c1_2.jpg" (kind, record,
// picture position from 1), written as real pictures of distinct colours.
//
// Per kind (index: what it holds):
//   0: every picture of the kind, live, bought, valued;
//   1: a part of the pictures (one-picture kinds none; coins and currency the
//      reverse only; five-picture kinds the first, third and fifth), bought
//      and sold;
//   2: every picture, marked deleted (Live 0): reports leave it out, and the
//      record file keeps it, so Load_Records drops it.
// The video kind has two more: 3 an MP3 (Media_Type 4), 4 a plain video.
// Video 0 is a music disc (Media_Type 2, disc name "V0 f7") whose three
// tracks are in the track file with another disc's two; video 1 is a DVD.

#include "store/contact_rec.h"
#include "store/item_rec.h"
#include "store/track_rec.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace kinds_fixture {

// The twelve kind codes in a fixed order.
QStringList All_Kinds();

// The records of a kind, as a form holds them before saving: the record file
// holds the live ones (a save writes no other).
QList<Item_Rec> Kind_Records(const QString &kind);

// The picture name of picture position 1 to 5 of record index of a kind
// ("s0_1.jpg"), the slot it is kept in (8, 20 or 27 to 30) and its colour.
QString Picture_Name(const QString &kind, int index, int position);
QColor Picture_Colour(int index, int position);
// The slots of a kind's pictures, in order (Main_Pic first).
QList<int> Picture_Slots(const QString &kind);

// The music disc's tracks and another disc's, in file order.
QList<Track_Rec> Tracks();
inline const char *const k_disc_name = "V0 f7";

// Two contacts: "1" Anna Berg (with picture "anna.jpg" and rich-text
// remarks), "2" Otto Kern (no picture).
QList<Contact_Rec> Contacts();

// Points G_Data_Dir, G_Pic_Dir, G_Adr_Dir and G_People_Dir into root (data/,
// pics/, adr/, people/, each with its closing slash) and writes every kind's
// record file, every picture, the contacts file and the track file there.
// Called inside a test function (it verifies each write).
void Write_All(const QString &root);

// G_Records, G_Rec_Last and G_Kind for a kind, G_Cur_Rec 0, straight from
// Kind_Records (the deleted record included, as a form holds it before
// saving). Needs no files.
void Load_Kind(const QString &kind);

} // namespace kinds_fixture
