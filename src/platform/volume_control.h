#pragma once

#include <QString>

// The desktop's sound volume control program, which the sound menus start.
namespace volume_control {

// The first volume control program installed, by full path; empty when
// none of the known ones is.
QString find();

// Starts program with no arguments and without a shell, not waiting for it.
// False when it could not be started.
bool start(const QString &program);

} // namespace volume_control
