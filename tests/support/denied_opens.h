#pragma once

#include <QString>
#include <cerrno>

// The tests run as root, whom no permission stops: a file "that the user may
// not read" (another user's, mode 0600; the user's own, mode 000) is stood
// in for by taking over open in the test executable, as cut_points.h takes
// over the calls that put files in place. While Deny_Opens holds, every
// opening of the file at path (whatever stands there then, followed through
// links, whichever name reaches it) fails with err, as the system fails it
// for a user its permissions leave out; looking at the file (stat) still
// works, as it does for that user. It holds in this process and in the
// children it forks from then on, until Allow_Opens.
void Deny_Opens(const QString &path, int err = EACCES);
void Allow_Opens();
