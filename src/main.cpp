#include "shell/app_identity.h"
#include "shell/start_up.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Init_App_Identity();
    int exit_code = 0;
    if (!Start_Up(&exit_code))
        return exit_code;

    // The main menu comes with the start-up form; until then the program opens
    // a plain window so that it can be built and started.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tavro5"));
    auto *label = new QLabel(QStringLiteral("Tavro5"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
