#include "shell/online.h"

#include "dressing/messages.h"
#include "shell/web_site.h"

#include <QApplication>
#include <QDesktopServices>

bool Online_From(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Unknown:
        return true;
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        return false;
    }
    return true;
}

namespace {

QNetworkInformation::Reachability desktop_reachability()
{
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return QNetworkInformation::Reachability::Unknown;
    return QNetworkInformation::instance()->reachability();
}

Reachability_Source &reachability_source()
{
    static Reachability_Source source = desktop_reachability;
    return source;
}

} // namespace

void Set_Reachability_Source(Reachability_Source source)
{
    reachability_source() = source ? std::move(source) : Reachability_Source(desktop_reachability);
}

bool Is_Online()
{
    return Online_From(reachability_source()());
}

QUrl Comments_Page()
{
    return QUrl(QString::fromLatin1(k_maker_site)).resolved(QUrl(QStringLiteral("Comments_2.htm")));
}

void Open_Comments()
{
    if (!Is_Online())
        Show_Msg(QApplication::activeWindow(),
                 QStringLiteral("You must be connected to the internet to use this function"), 1,
                 1);
    QDesktopServices::openUrl(Comments_Page());
}
