#pragma once

#include "store/record_pics_scan.h"

#include <QString>

class Collection_Form;
class QWidget;

// The pictures of the record on show: attach a chosen file, attach to the
// selected slot of a five-picture form, show again after an outside edit, and
// frame the form's pictures in the chosen design. Scan_Pic (record_pics_scan.h)
// attaches a scanned picture. The record changes in memory only; the form
// writes the file later ("Save All", "Quit").
//
// The contacts book calls them with G_Kind "ADR" (and its contact index in
// G_Cur_Adr); the collection forms with their kind code in G_Kind.

// How a kind keeps its pictures.
enum class Pic_Group {
    One_Picture,    // "M", "P", "S": Main_Pic in My_Zoom1
    Front_And_Back, // "C", "N": Main_Pic in My_Zoom1, Back_Pic in My_Zoom2
    Five_Pictures,  // "A", "B", "E", "K", "MY", "R", "V": slots 0 to 4 in My_Zoom1
    Contacts,       // "ADR": the contact's Picture in My_Zoom1
    Other,
};
Pic_Group Pic_Group_Of(const QString &kind);

// The Fields slot of picture slot 0 to 4 of the five-picture kinds, -1 for
// another slot.
int Pic_Slot_Field(int slot);

// The folder of a kind's pictures (G_Pic_Dir, the code, "/").
QString Pic_Kind_Folder(const QString &kind);

// The replace question: when zoom (1 My_Zoom1, 2 My_Zoom2) shows a picture,
// asks "Do you wish to delete the current picture ?"; true when the answer was
// not Yes and the routine is to end. No file is deleted either way.
bool Pic_Replace_Refused(Collection_Form &frm, int zoom);

// "Add Picture": the picture chooser on the folder of G_Kind; the chosen file
// goes into the record member and is shown. zoom 1 (My_Zoom1) or 2 (My_Zoom2)
// decides front or back on the coin and bank-note forms; slot 0 to 4 is the
// picture slot of the five-picture forms (others pass 5, the map form 1).
// G_Pic_File holds the name attached, "" when none.
void Add_Pic(Collection_Form &frm, int zoom, int slot);

// "Add Picture" of the five-picture forms: Add_Pic for the first selected
// toggle of ZELToggle1, selecting toggle 0 when none is.
void Toggle_Pic(Collection_Form &frm);

// "Refresh Edited Picture": shows the record's picture (slot 0 to 4 on the
// five-picture forms, both sides on the coin and bank-note forms) again from
// its file.
void Refresh_Pic(Collection_Form &frm, int slot);

// Frames the form's My_Zoom1 (and My_Zoom2 on the forms named "Coin" and
// "Note") in the picture-frame design of the settings ("init"/"GPics1"), which
// it puts in G_Pic_Frame. The dressing calls it for every form that holds a
// framed picture.
void Set_PicFrames(QWidget *frm);

// The slice size, in twips, of picture-frame design 1 to 24 (0 for another).
int Pic_Frame_Slice(int design);
