#pragma once

#include "platform/safe_file.h"
#include "store/unread_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A collection, contacts, tracks or day file that cannot be read whole is
// never written over before the user has been told and the file as it was has
// a copy in the backup folder. The loaders report what they found and note it
// here; the writers of those files ask Write_Allowed first.

// Bytes of a file that could not be read as records: from byte at (counted
// from 0), length bytes.
struct Damage_Stretch {
    qint64 at = 0;
    qint64 length = 0;

    bool operator==(const Damage_Stretch &) const = default;
};

// What a loader found in its file.
struct Load_Report {
    enum class State {
        Missing,    // no file: an empty table
        Whole,      // read to its end in whole records (a file of zero bytes too)
        Damaged,    // a stretch that reads as no record the program writes
        Unreadable, // there, but not a regular file, or it could not be opened or read
        Changed,    // it changed while it was read (another program wrote over it)
    };
    State state = State::Missing;
    // Live records read, before and after any damage: what the user gets to
    // work with. Records marked deleted are not counted.
    int records = 0;
    // Records read that the loading leaves out (a collection record not
    // live, a contact marked deleted): the next save drops them.
    int skipped = 0;
    // Where a record file could not be read, in file order (none for a
    // document or the notes pages, which say no place).
    QList<Damage_Stretch> stretches;
    // What records stands for, so that the user is told in the file's terms:
    // records, the calendar's notes pages, a pick list's entries, or a
    // document (1 when a readable part of it is shown, 0 when none is).
    enum class Content { Records, Pages, Entries, Document };
    Content content = Content::Records;
    // Unreadable because memory ran out while it was read: the file itself
    // may be sound, so it is not called damaged and gets no copy.
    bool short_of_memory = false;

    bool Is_Damaged() const
    {
        return state == State::Damaged || state == State::Unreadable || state == State::Changed;
    }
};

// Short_Of_Memory: the file is there, but memory ran out reading it.
enum class File_Read { Missing, Read, Unreadable, Changed, Short_Of_Memory };

// A file the last load found damaged (G_Damaged_Files, by its absolute
// path) and its copy.
struct File_Damage {
    // The file as the load read it (state.size -1 where no load said: a copy
    // is then of the file as it stands). Its copy must hold these bytes.
    FileAsRead loaded;
    QString copy; // made of the file as loaded
    // Read whole, but holding records the loading left out: it may be
    // written, and the first save keeps it first (Keep_Skipped_Records).
    bool only_skipped = false;
    // It changed while it was read, or after it was read and before its copy
    // was made: it gets no copy and is not written until it is read again.
    bool changed = false;
    // It could not be read for want of memory: not written until it is read.
    bool short_of_memory = false;
};

// Reads a data file whole. Only a regular file is opened: a folder, a pipe or
// a device is Unreadable at once, never waited on. A file that changed while
// it was read (another program wrote over it) is Changed: its bytes are no
// file as it stood. *as_read (when given) tells, for a file Read, how it
// stood and the digest of its bytes, for the load's note (Note_Load).
File_Read Read_Data_File(const QString &path, QByteArray *bytes, FileAsRead *as_read = nullptr);

// The loaders' note of what they found at path: a damaged or unreadable file
// is not to be written until it has its copy; a whole or missing one may be.
// read is what the load read (Read_Data_File's as_read; nothing for a file
// missing or not read), so that a copy made of the file later is of the
// bytes the load read.
void Note_Load(const QString &path, const Load_Report &report, const FileAsRead &read = {});

// Whole files that another program changes while the program runs: the
// loads note how each file stood when they read it (Note_Load), every whole
// write through Write_File_Safely how it stood once written, and that write
// first asks Keep_Changed_File.

// Read_Data_File for a reader that keeps no load report (the help topics,
// the label measures): how the file at file (looked up) stood is noted as
// a load notes it, so that its next write is checked as a load's is.
File_Read Read_Noted_File(const QString &file, QByteArray *bytes);
// After a write of file: how it stands now, as the program wrote it. Only a
// file the program read before is followed (no reading, nothing to compare),
// and one of the record files (unread Kept), which the program's next save
// then knows as its own.
void Note_File_Written(const QString &file, const FileAsRead &written,
                       Unread_File unread = Unread_File::Written_Over);
// Before a write of the whole file at file (looked up): where the program
// read or wrote it before and it no longer stands so (another program
// replaced it, wrote to it, or made it where there was none), its bytes as
// they stand are copied into back_dir under its name with the date and time
// (as Make_Safety_Copy names copies, never over one) and the user is told
// once, naming both (Tell_File_Notice). A file the program wrote last, or
// one it never read, needs nothing. False, with *why naming the file, where
// no copy could be made (or the file is changing as it is copied): the
// write must not go on. Where unread is Kept, a file there that the program
// never read (or wrote) since it started is kept and told the same way: one
// of the program's record files is never written over unseen.
bool Keep_Changed_File(const QString &file, const QString &back_dir, QString *why,
                       Unread_File unread = Unread_File::Written_Over);
// True when the file at file (looked up) stands as the program last read or
// wrote it (nothing there, where nothing was): what the program holds of it
// is what is on the disk.
bool File_Stands_As_Known(const QString &file);
// After a recovery put back the files of folders: a save that finds one of
// them changed since the program read it tells that the recovery put it
// back, not that another program changed it.
void Note_Files_Recovered(const QStringList &folders);
// The user told of text, through the file_notice hand-over; where none is
// registered the text waits in G_File_Notices.
void Tell_File_Notice(const QString &text);

// False when a write to path would lose what the user has not seen: there is
// something other than a regular file there, or the last load found the file
// damaged and no copy of it has been made since (Make_Safety_Copy). A load
// that finds the file damaged again, changed since its copy, needs a new one.
bool Write_Allowed(const QString &path);
// The same for the path of a file already looked up (Path_In, Resolve_Path):
// a save that has found its file does not look for it again.
bool Write_Allowed_Resolved(const QString &file);
// Why Write_Allowed refuses path, naming the file, for the message of a save
// that was not made.
QString Write_Refusal(const QString &path);
// Why the file at path could not be read when memory ran out, naming it.
QString Short_Of_Memory_Text(const QString &path);
// Why a save of the file at path was refused when memory ran out, naming it:
// nothing was written.
QString Save_Short_Of_Memory_Text(const QString &path);
// Whether the last load of the file (looked up already) ran out of memory.
bool Loaded_Short_Of_Memory_Resolved(const QString &file);

// Copies the regular file at path byte for byte into back_dir (made when
// missing) as its own name with the date and time, "Stamps 2026-12-13
// 17-45-02.zel", never over an existing file: a name taken gets " (2)", " (3)"
// and so on. Where that would be too long for a file name, its own name is
// shortened, never the date, the time or the number. The copy holds the
// file as its last load read it (File_Damage::loaded), or none is kept: a
// file replaced, written or cut since (copyFileAsRead) is marked changed, and
// *changed (when given) is true. A file no load noted is copied as it stands.
// Returns the copy's path, empty when no copy could be made; nothing is
// attempted for anything but a regular file. A file copied may be written
// from then on.
QString Make_Safety_Copy(const QString &path, const QString &back_dir, const QDateTime &when,
                         bool *changed = nullptr);

// The copy already made of the file at path as it is now; empty when none.
QString Safety_Copy_Of(const QString &path);

// Before a save writes the file at file (already looked up) without the
// records its load left out (Load_Report::skipped): the file as it was is
// copied into back_dir once (Make_Safety_Copy), unless it has changed since
// its load or has its copy already. The records a save drops that way were
// deleted by the user, or made not live by damage to one flag: the copy
// keeps them, without a word, as the loading always passed over them.
void Keep_Skipped_Records(const QString &file, const QString &back_dir);
