#include "shell/app_identity.h"
#include "shell/menu_openers.h"
#include "shell/start.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Init_App_Identity();
    Wire_Menu();
    Start menu;
    int exit_code = 0;
    if (!menu.Form_Load(&exit_code))
        return exit_code;
    return app.exec();
}
