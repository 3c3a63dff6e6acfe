#pragma once

#include "store/record_pics.h"

class Collection_Form;

// The pictures of the record on show: attach a chosen file, attach to the
// selected slot of a five-picture form, and show again after an outside edit.
// Scan_Pic (record_pics_scan.h) attaches a scanned picture. The record
// changes in memory only; the form writes the file later ("Save All",
// "Quit"). The picture chooser is reached through G_Handovers.picture_chooser;
// without one nothing is attached.
//
// The contacts book calls them with G_Kind "ADR" (and its contact index in
// G_Cur_Adr); the collection forms with their kind code in G_Kind.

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
