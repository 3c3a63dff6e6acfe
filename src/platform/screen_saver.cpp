/*
 * Switches the desktop screen saver off and on through blocking D-Bus calls, keeping the cookie of
 * the one inhibition held from one call to the next.
 */
#include "platform/screen_saver.h"

#include <QCoreApplication>

#if __has_include(<QDBusConnection>)
#define TAVRO_HAVE_DBUS 1
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#endif

namespace {
QString g_service = QStringLiteral("org.freedesktop.ScreenSaver");
bool g_inhibited = false;
quint32 g_cookie = 0;
} // namespace

namespace screenSaver {

void setServiceName(const QString &service)
{
    g_service = service;
}

bool inhibited()
{
    return g_inhibited;
}

bool setActive(bool active)
{
#ifdef TAVRO_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusInterface saver(g_service, QStringLiteral("/org/freedesktop/ScreenSaver"),
                         QStringLiteral("org.freedesktop.ScreenSaver"), bus);
    if (!saver.isValid())
        return false;
    if (!active) {
        // A second Inhibit would overwrite g_cookie, and the first inhibition could then no longer
        // be given back.
        if (g_inhibited)
            return true; // already off: one inhibition is enough
        const QDBusReply<quint32> reply =
            saver.call(QStringLiteral("Inhibit"), QCoreApplication::applicationName(),
                       QStringLiteral("Slide show or reminder running"));
        // On an error reply the state stays as it was, so a later call asks again.
        if (!reply.isValid())
            return false;
        g_cookie = reply.value();
        g_inhibited = true;
        return true;
    }
    if (!g_inhibited)
        return true; // never switched off by us: leave the session as it is
    const QDBusMessage reply = saver.call(QStringLiteral("UnInhibit"), g_cookie);
    // Cleared whatever the reply says: a failed release is not tried again, and the next
    // setActive(false) asks for a new inhibition.
    g_inhibited = false;
    g_cookie = 0;
    return reply.type() != QDBusMessage::ErrorMessage;
#else
    // Built without Qt's D-Bus headers, no inhibition is ever taken.
    Q_UNUSED(active);
    return false;
#endif
}

} // namespace screenSaver
