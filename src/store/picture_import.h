#pragma once

#include <QString>
#include <QStringList>

class Collection_Form;
class QWidget;

// Bringing pictures from a camera or any folder into a kind's picture folder
// (G_Pic_Dir, the kind code, "/"), and making records of them.

// "Import Selected Picture from Camera": three hints, then the picture chooser
// on the picture folder of G_Kind ("ADR": the contact-picture folder). The
// chosen picture is copied (or converted) there; no record changes.
void Camera_Copy(QWidget *owner);

// "Import Directory - or All from Camera": copies every JPEG of a chosen
// folder into the picture folder of G_Kind (converting BMP and GIF), and when
// the user agrees makes one new record for each picture there that no record
// names yet, optionally with a common value. mode 1 (coin and bank-note
// forms) pairs reverse pictures ("Name[1].jpg", "Name(R).jpg", "NameR.jpg")
// with the record of their front picture. The screen is stored first; the
// collection file is then written and read back sorted, and the form shows
// record 0.
void Import_Pictures(Collection_Form &frm, int mode);

// The steps of Import_Pictures, on the import listing (the files of one
// folder, by name).
struct Import_Listing {
    QString folder; // without a trailing "/"
    QStringList entries;
    int copied = 0;     // pictures written into the kind folder by Get_PicFiles
    QStringList failed; // entries that could not be copied or converted
};
Import_Listing &Pic_Import_Listing();
void Point_Import_Listing(const QString &folder);

void Get_PicFiles(const QString &kind, QWidget *frm);
void Make_PicRecords(const QString &kind, QWidget *frm);
void Sort_PicFiles(const QString &kind, bool records_wanted);
// False (with a message, the records kept in memory) when the file could not
// be written.
bool Save_PicRecords(const QString &kind, int answer, QWidget *frm);
void Reload_Kind(const QString &kind);

// The records made by the running import.
extern int Pic_Rec_Count;

// The reverse-picture naming rule of coins and bank notes: true when name is
// a back picture, with *front the name of its front picture.
bool Is_Back_Picture(const QString &name, QString *front = nullptr);
