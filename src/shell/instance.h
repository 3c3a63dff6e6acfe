#pragma once

#include <QString>

// One running copy of the system per data folder: the copy that starts claims
// a lock file in its data folder and holds it for as long as it runs on that
// folder; a second copy that finds it held must end at once, without a
// message, whatever runtime folder or session it comes from. A lock left by a
// copy that crashed is taken over. Where the data folder cannot hold the lock
// file (read-only) or is not made yet (the first start), the lock falls back
// to the user's runtime folder, so the program still starts and still runs
// only once per user; claimed again once the folder exists, it moves there.
// Called with another folder (set-up changes the data folder), it moves the
// lock there: false, keeping the lock where it was, when another running
// copy holds that folder. A folder not made yet is claimed when it is.
bool Claim_Single_Instance(const QString &data_folder);

// The lock file of a data folder.
QString Instance_Lock_Path(const QString &data_folder);
// The lock file's name: copies of the data folder (backups) leave it out.
QString Instance_Lock_Name();

// The orderly end: puts back what the system changed on the desktop (the
// display mode is never switched and the task bar is left alone, so nothing
// there), then, when end_now is true, ends the process at once: no form is
// closed and nothing else is saved. The instance lock is released.
void End_Program(bool end_now);
