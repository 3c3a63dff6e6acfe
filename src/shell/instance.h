#pragma once

#include <QString>

// One running copy of the system per user: the first claims a lock file in
// the user's runtime folder and holds it for as long as it runs; a second
// finds it held and must end at once, without a message. A lock left by a
// copy that crashed is taken over.
bool Claim_Single_Instance();

// The lock file's path (in the runtime folder, or the data folder where the
// session has no runtime folder).
QString Instance_Lock_Path();

// The orderly end: puts back what the system changed on the desktop (the
// display mode is never switched and the task bar is left alone, so nothing
// there), then, when end_now is true, ends the process at once: no form is
// closed and nothing else is saved. The instance lock is released.
void End_Program(bool end_now);
