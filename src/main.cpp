#include "platform/broken_pipe.h"
#include "platform/sound_player.h"
#include "platform/virtual_keys.h"
#include "platform/window_owner.h"
#include "shell/app_identity.h"
#include "shell/start.h"
#include "wiring.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before anything else, and before any thread exists.
    ignoreBrokenPipes();
    QApplication app(argc, argv);
    Init_App_Identity();
    Install_Alt_Key_Guard();
    Install_Restored_Window_Keys();
    // Without a sound server the program simply plays no sounds; the terminal
    // need not say so at every start.
    sound_player::quietBackendNoise();
    Wire_Program();
    Start menu;
    int exit_code = 0;
    if (!menu.Form_Load(&exit_code))
        return exit_code;
    return app.exec();
}
