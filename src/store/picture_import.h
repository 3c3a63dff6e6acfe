#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct Load_Report;

// Bringing pictures from a camera or any folder into a kind's picture folder
// (G_Pic_Dir, the kind code, "/"), and making records of them: the steps on
// files and records. The import that asks the user is the collection forms'
// (collections/picture_import.h).

// The import listing: the files of one folder, by name.
struct Import_Listing {
    QString folder; // without a trailing "/"
    QStringList entries;
    int copied = 0;     // pictures written into the kind folder by Get_PicFiles
    QStringList failed; // entries that could not be copied or converted
    QStringList why;    // for each of them, the system's reason
};
Import_Listing &Pic_Import_Listing();
void Point_Import_Listing(const QString &folder);

// Copies every JPEG of the listing into the picture folder of kind, and
// converts every BMP and GIF to a JPEG there; a picture already there is
// never overwritten.
void Get_PicFiles(const QString &kind);

// Lists folder and appends one new record for each picture there that no
// record names yet (a reverse picture of coins and bank notes makes none),
// with the common value of G_Group_On, G_Group_Field and G_Group_Value;
// step(done, count) runs after each file of the folder. Pic_Rec_Count counts
// the records made.
void Append_Pic_Records(const QString &kind, const QString &folder,
                        const std::function<void(qsizetype done, qsizetype count)> &step);

// Coins and bank notes: files each reverse picture of the listing that no
// record names with the record of its front picture, or in a new record of
// its own when records_wanted.
void Sort_PicFiles(const QString &kind, bool records_wanted);

// The collection file of kind in G_Data_Dir; "" for a code outside the kinds.
QString Pic_Import_File(const QString &kind);

// What the import tells the user at the end: the records made (answer 1) or
// the pictures copied, and the files that could not be copied, with why.
QString Pic_Import_Report(int answer);

// Reads the collection file of kind back, sorted by its keys; *report tells
// whether it was read whole (a reading short of memory leaves no record), for
// the caller to tell.
void Reload_Kind(const QString &kind, Load_Report *report = nullptr);

// The reverse-picture naming rule of coins and bank notes: true when name is
// a back picture, with *front the name of its front picture.
bool Is_Back_Picture(const QString &name, QString *front = nullptr);
