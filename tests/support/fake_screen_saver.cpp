#include "fake_screen_saver.h"

#include <QDBusConnection>

namespace {
const QString k_connection = QStringLiteral("fake");
}

Fake_Saver_Bus::Start Fake_Saver_Bus::start()
{
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000))
        return Start::No_Daemon;
    const QByteArray address = daemon_.readLine().trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QDBusConnection fake =
        QDBusConnection::connectToBus(QString::fromLatin1(address), k_connection);
    if (!fake.isConnected())
        return Start::Failed;
    saver_ = new Fake_Saver;
    saver_->moveToThread(&worker_);
    worker_.start();
    if (!fake.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), saver_,
                             QDBusConnection::ExportAllSlots) ||
        !fake.registerService(QStringLiteral("org.freedesktop.ScreenSaver")))
        return Start::Failed;
    return Start::Ok;
}

void Fake_Saver_Bus::stop()
{
    if (saver_) {
        QDBusConnection::disconnectFromBus(k_connection);
        worker_.quit();
        worker_.wait();
        delete saver_;
        saver_ = nullptr;
    }
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.kill();
        daemon_.waitForFinished(3000);
    }
}
