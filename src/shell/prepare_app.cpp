#include "shell/prepare_app.h"

#include "platform/sound_player.h"
#include "platform/virtual_keys.h"
#include "platform/window_owner.h"
#include "tavro_version.h"

#include <QCoreApplication>

void Prepare_App()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Tavro5"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(k_tavro_version));
    Install_Alt_Key_Guard();
    Install_Restored_Window_Keys();
    // Without a sound server the program simply plays no sounds; the terminal
    // need not say so at every start.
    sound_player::quietBackendNoise();
}
