#include "shell/drawing_program.h"

#include "platform/launcher.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"

bool Start_Drawing_Program(const QString &picture, QString *error)
{
    // Without a picture the argument list is empty; an empty string in it would reach the program
    // as an argument.
    Launch_Request request =
        Command_Request(G_Draw_Prog, picture.isEmpty() ? QStringList() : QStringList{picture});
    request.maximised = true;
    QString why;
    bool started = false;
    if (request.program.isEmpty())
        why = QStringLiteral("No drawing program is set");
    else
        started =
            G_Stand_Ins.launcher ? G_Stand_Ins.launcher(request, &why) : Launch(request, &why);
    // Written after a success too, so the caller's text from an earlier failure does not linger.
    if (error)
        *error = why;
    return started;
}
