#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

// Backup and recovery of all the user's data: the data, contacts and
// contact-picture folders and the twelve kind folders of the picture root are
// copied whole into one backup folder, and back again. There is one backup;
// files of the same name are replaced, nothing is ever deleted.

struct Backup_Step {
    QString live;            // the live folder
    QString copy;            // its copy under the backup folder; empty: none
    QString backup_caption;  // shown while backing up
    QString recover_caption; // shown while recovering
    QString missing;         // why a recovery has no copy for the step
};

// The name of a folder: its last component ("/home/u/data/" -> "data").
QString Folder_Name(const QString &folder);

// The fifteen steps, in order, from the folder globals: the copies a backup
// makes now. Each live folder has a copy of its own in the backup folder,
// named after it (numbered where another folder's copy has the name); the
// backup's record ("Folders.txt") tells which folder each copy holds.
QList<Backup_Step> Backup_Steps();
// The same steps as a recovery takes them: each from the copy the record
// names for the setting that names the step's folder now.
QList<Backup_Step> Recovery_Steps();

// Bytes of all files in a folder and its sub-folders; -1 when it cannot be read.
qint64 Folder_Size(const QString &folder);

// The time of the newest file among the copies a recovery takes; invalid
// when the backup folder holds none of them.
QDateTime Backup_Date();

// What a run shows while it works. The real display is the message dialog's
// progress track; tests hand in their own.
class Backup_Display {
public:
    virtual ~Backup_Display() = default;
    // Puts the display up with its first text, once the run has its go-ahead.
    virtual void Open(const QString &text) { Set_Text(text); }
    virtual void Set_Text(const QString &text) = 0;
    // Share of the work done, 0 to 1 (the track may run short, never over).
    virtual void Set_Done(double fraction) = 0;
    virtual void Show_Track(bool on) = 0;
    virtual void Close() = 0;
};

struct Backup_Result {
    bool ran = false;  // false when refused or declined
    int errors = 0;    // failed steps, each already reported
    qint64 copied = 0; // bytes copied
};

// The set-up screen's "Back Up Data" and "Recover Data Back Up", shown in the
// message dialog's progress track.
Backup_Result Backup_Data(QWidget *owner);
Backup_Result Restore_Data(QWidget *owner);

// The same with a display of the caller's. Each asks
// first (a backup only when one exists already), refuses a backup folder
// inside a folder it copies, and cannot start while another run is on. What
// cannot be copied from the start (a copy the backup lacks, a folder not
// there) is told in one box; later errors one by one, the run going on with
// the next step. A folder two settings name is copied once.
Backup_Result Backup_Data(QWidget *owner, Backup_Display &display);
Backup_Result Restore_Data(QWidget *owner, Backup_Display &display);
