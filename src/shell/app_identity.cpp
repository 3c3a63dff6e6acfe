/*
 * Sets Qt's process-wide application identity; paths that Qt derives from it before this runs
 * would differ.
 */
#include "shell/app_identity.h"

#include "tavro_version.h"

#include <QCoreApplication>

void Init_App_Identity()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Tavro5"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(k_tavro_version));
}
