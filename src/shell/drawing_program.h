#pragma once

#include <QString>

// Opens picture in the drawing program named in set-up (G_Draw_Prog) and
// does not wait for it. The setting is read as a desktop launcher reads its
// command ("gimp -n": the program, then its options; double quotes keep
// blanks together; a setting naming an existing file whole is that program),
// never through a shell; the picture's path (when there is one) follows as
// the last argument, blanks and all, and the program's window is asked to open maximised where
// the desktop allows it. False, with the reason, when the program could not
// be started.
bool Start_Drawing_Program(const QString &picture, QString *error = nullptr);
