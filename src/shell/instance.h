#pragma once

#include <QString>

// One running copy of the system per data folder: the copy that starts holds
// a lock on its data folder itself (not on a file in it, so a full disk makes
// no difference) for as long as it runs on that folder; a second copy that
// finds it held must end at once, without a message, whatever runtime folder
// or session it comes from. The lock goes with the process, so one left by a
// copy that crashed is free again. A folder not made yet (the first start)
// holds no other copy: until it is made and claimed, a lock file in the
// user's runtime folder keeps two first starts apart. Called with another
// folder (set-up changes the data folder), the lock moves there; the lock
// already held stays when another running copy holds that folder or it
// cannot be locked.
// Where the folder's file system cannot lock a folder (NFS, CIFS), a lock file
// in it stands for the lock; one left by a copy that ended is taken over
// where that can be known and done. When it cannot (the file names another
// machine, or a process of another user while file locks cannot tell, or
// another user's file cannot be removed), the folder is not used and *why
// names the holder the file gives and what the user can do.
enum class Instance_Claim {
    Taken,  // held by this copy now
    Held,   // another running copy holds it
    Failed, // the folder cannot be locked (*why says why): not to be used
    Left,   // a lock file that cannot be taken over (*why names it): not to be used
};
Instance_Claim Claim_Data_Folder(const QString &data_folder, QString *why = nullptr);
// Why a folder that was not taken cannot be used, as the words after its
// name in a box: for a claim other than Taken, with the *why it gave.
QString Claim_Refused_Words(Instance_Claim claim, const QString &why);
// The start's first claim, on the folder the settings name: as
// Claim_Data_Folder, but a folder that is not there for whatever reason (a
// file above it or in its place, a link to a disk that is away, a folder
// above it that cannot be searched) holds no other copy either, as one not
// made yet: the start goes on under the fallback lock, tries to make it and
// tells why it cannot be made, rather than why it cannot be locked. Set-up
// keeps Claim_Data_Folder: it moves the lock only to a folder it can lock.
Instance_Claim Claim_Start_Folder(const QString &data_folder, QString *why = nullptr);
// True when taken.
bool Claim_Single_Instance(const QString &data_folder);

// The name of the lock file earlier versions kept in the data folder, and
// that this one keeps in the runtime folder before the data folder exists:
// copies of the data folder (backups) leave it out.
QString Instance_Lock_Name();

// The orderly end: puts back what the system changed on the desktop (the
// display mode is never switched and the task bar is left alone, so nothing
// there), then, when end_now is true, ends the process at once: no form is
// closed and nothing else is saved. The instance lock is released.
void End_Program(bool end_now);
