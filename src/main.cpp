#include "platform/broken_pipe.h"
#include "shell/prepare_app.h"
#include "shell/start.h"
#include "wiring.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before anything else, and before any thread exists.
    ignoreBrokenPipes();
    QApplication app(argc, argv);
    Prepare_App();
    Wire_Program();
    Start menu;
    int exit_code = 0;
    if (!menu.Form_Load(&exit_code))
        return exit_code;
    return app.exec();
}
