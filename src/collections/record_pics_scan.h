#pragma once

#include <QString>

class Collection_Form;

// "Scan" / "Scan Picture" of the picture menus: scans a picture with the
// scanning form (G_Handovers.scan_form) and files it in the picture member of
// the record on show (or of the contact on show, kind "ADR"). slot: 0 to 4 the
// selected picture toggle on the five-picture forms; 1 the front and 5 the
// back on the coin and bank-note forms; ignored by the other kinds. The record
// changes in memory only; the form writes the file later. Without a scanning
// form nothing is scanned.
void Scan_Pic(Collection_Form &frm, const QString &kind, int slot);
