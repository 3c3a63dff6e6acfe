#pragma once

// The data of the sheet reports: the gallery's entries per kind, the
// summary's titles and captions, the notes' tab labels and the design sample
// sheets' grids. Pure tables and functions; the drawing is the preview's.

#include "store/item_rec.h"

#include <QList>
#include <QString>
#include <array>

// --- gallery -------------------------------------------------------------------

// One picture of the gallery: the record's member as stored, and the two
// captions under it.
struct Gallery_Entry {
    QString picture;
    QString upper;
    QString lower;
    bool operator==(const Gallery_Entry &) const = default;
};

// The entries of records 0 to last of a kind: every live record's picture
// members in the kind's order, each whose trimmed name is longer than four
// characters. Empty for a kind the gallery does not know.
QList<Gallery_Entry> Gallery_Entries(const QList<Item_Rec> &records, int last, const QString &kind);

// The gallery's title for a kind; "" for a kind it does not know.
QString Gallery_Title(const QString &kind);

// The word of a video's medium ("Video", "DVD", "Music", "Other", "MP3"),
// "" for a number outside them.
QString Media_Word(qint32 media_type);

// Cells a gallery page holds, and cell i's (1 to 15) anchor in percent.
inline constexpr int k_gallery_cells = 15;
double Gallery_Cell_X(int cell);
double Gallery_Cell_Y(int cell);

// Pages for a number of entries (0 for none).
int Gallery_Pages(int entries);

// Whether captions are white on screen for a colour scheme.
bool Scheme_Has_White_Captions(int scheme);

// --- inventory summary ------------------------------------------------------------

struct Summary_Kind_Text {
    QString title;
    std::array<QString, 3> counts; // held, purchased, sold
};
// Empty texts for a kind the summary does not know.
Summary_Kind_Text Summary_Texts(const QString &kind);

// A summary amount in the grouped picture ("1 234.50").
QString Summary_Amount_Text(Money amount);
// A count with its leading blank (" 12"; "-3" when negative).
QString Summary_Count_Text(qint64 count);

// --- appointment notes ----------------------------------------------------------

// The calendar's 25 notes tabs, 0 to 24.
inline constexpr int k_note_tabs = 25;
QString Note_Tab_Label(int index);
// A tab label followed by its separator, as the notes document begins it.
QString Note_Label_Piece(const QString &label);

// --- design sample sheets -----------------------------------------------------------

// One picture of a design sheet: its design number and box (percent).
struct Sheet_Cell {
    int design = 0;
    double x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Sheet_Cell &) const = default;
};

// The cells of the sheet of a report kind ("FrameSel", "BackSel",
// "ButtonSel", "BorderSel", "DiaSel", "DiaColSel"), in drawing order. On
// the dialog-background sheet (x, y) is the centre and w, h the size limits.
QList<Sheet_Cell> Design_Sheet_Cells(const QString &report_kind);
