/*
 * Answers whether the internet or a dial-up link is up, and opens the comments page in the
 * browser. Each question goes to its function in G_Stand_Ins first, when one is set, and to the
 * system otherwise.
 */
#include "shell/online.h"

#include "dressing/messages.h"
#include "platform/modem.h"
#include "platform/settings.h"
#include "shell/web_site.h"
#include "store/state/stand_ins.h"

#include <QApplication>
#include <QDesktopServices>

bool Online_From(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Online:
    // Unknown counts as online, in line with the answer given when no backend loads.
    case QNetworkInformation::Reachability::Unknown:
        return true;
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        return false;
    }
    return true;
}

bool Is_Online()
{
    if (G_Stand_Ins.online)
        return G_Stand_Ins.online();
    // The backend is loaded on the first call that finds no instance; later calls reuse it.
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    return Online_From(QNetworkInformation::instance()->reachability());
}

bool Dial_Up_Online()
{
    return G_Stand_Ins.dial_up ? G_Stand_Ins.dial_up() : Dial_Up_Active();
}

// The page's file name is resolved against the site's address, and the result is only the default
// handed to the setting.
QUrl Comments_Page()
{
    // A setting beside the version check's addresses, so that a packager or
    // user can point it at a real page.
    const QString page = QUrl(QString::fromLatin1(k_maker_site))
                             .resolved(QUrl(QStringLiteral("Comments_2.htm")))
                             .toString();
    return QUrl(settings::value(QStringLiteral("Update"), QStringLiteral("FeedbackPage"), page));
}

void Open_Comments()
{
    if (!Is_Online())
        Show_Msg(QApplication::activeWindow(),
                 QStringLiteral("You must be connected to the internet to use this function"), 1,
                 1);
    QDesktopServices::openUrl(Comments_Page());
}
