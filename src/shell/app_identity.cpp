#include "shell/app_identity.h"

#include <QCoreApplication>

void Init_App_Identity()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Tavro5"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVRO_VERSION));
}
