#pragma once

#include "store/picture_import.h"

#include <QString>

class Collection_Form;
class QWidget;

// The picture imports of the collection forms (and the contacts book's camera
// copy): the questions and messages around the steps of store/picture_import.h.
// The picture chooser and the folder picker are reached through
// G_Handovers.picture_chooser and G_Handovers.folder_picker.

// "Import Selected Picture from Camera": three hints, then the picture chooser
// on the picture folder of G_Kind ("ADR": the contact-picture folder). The
// chosen picture is copied (or converted) there; no record changes. Nothing
// happens without a picture chooser.
void Camera_Copy(QWidget *owner);

// "Import Directory - or All from Camera": copies every JPEG of a chosen
// folder into the picture folder of the form's kind (converting BMP and GIF;
// G_Kind is set to that kind), and when
// the user agrees makes one new record for each picture there that no record
// names yet, optionally with a common value. mode 1 (coin and bank-note
// forms) pairs reverse pictures ("Name[1].jpg", "Name(R).jpg", "NameR.jpg")
// with the record of their front picture. The screen is stored first; the
// collection file is then written and read back sorted, and the form shows
// record 0.
void Import_Pictures(Collection_Form &frm, int mode);

// Asks for the common value of the new records, then makes them
// (Append_Pic_Records on G_Folder) with a progress box owned by frm.
void Make_PicRecords(const QString &kind, QWidget *frm);

// Writes the collection file of kind and tells the user what the import did.
// False (with a message, the records kept in memory) when the file could not
// be written.
bool Save_PicRecords(const QString &kind, int answer, QWidget *frm);
