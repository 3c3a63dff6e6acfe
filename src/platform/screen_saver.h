#pragma once

#include <QString>

// The desktop screen saver switch, through the session's
// org.freedesktop.ScreenSaver service: switching it off takes an inhibition
// of our own, switching it on gives back only that one, so the saver ends as
// the program found it (other programs' inhibitions are never touched). The
// session drops our inhibition too when the program ends. Without a session
// bus or the service nothing changes.
namespace screenSaver {

// Returns true when the session service answered.
bool setActive(bool active);
// True while the program holds an inhibition.
bool inhibited();
// The D-Bus service asked (tests point it at a stand-in).
void setServiceName(const QString &service);

} // namespace screenSaver
