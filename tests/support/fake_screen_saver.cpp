#include "fake_screen_saver.h"

#include "test_ends.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDir>
#include <QStandardPaths>

namespace {
const QString k_connection = QStringLiteral("fake");
}

Fake_Saver_Bus::Start Fake_Saver_Bus::start()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty()) {
        reason_ = QStringLiteral("no private session bus: dbus-daemon (package dbus) is not "
                                 "installed");
        return Start::No_Daemon;
    }
    // Must be set before start(), since QProcess runs it in the child between fork and exec.
    daemon_.setChildProcessModifier(End_With_Test(SIGTERM));
    // It listens in the test's own temporary folder, which goes with the
    // test: the session's configuration would put its socket in the
    // machine's /tmp, where a bus ended by a signal leaves it.
    daemon_.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"),
                            QStringLiteral("--address=unix:dir=") + QDir::tempPath()});
    if (!daemon_.waitForStarted(5000)) {
        reason_ = QStringLiteral("no private session bus: dbus-daemon did not start: ") +
                  daemon_.errorString();
        return Start::No_Daemon;
    }
    // The wait also ends when the daemon exits, so its state tells a failed start from mere
    // silence.
    if (!daemon_.waitForReadyRead(5000)) {
        const QString said = QString::fromLocal8Bit(daemon_.readAllStandardError()).trimmed();
        reason_ =
            daemon_.state() == QProcess::NotRunning
                ? QStringLiteral("no private session bus: dbus-daemon ended at its start: ") + said
                : QStringLiteral("no private session bus: dbus-daemon gave no address");
        return Start::No_Daemon;
    }
    const QByteArray address = daemon_.readLine().trimmed();
    // Has to come before the program first asks Qt for the session bus, because Qt keeps that
    // connection once made.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QDBusConnection fake =
        QDBusConnection::connectToBus(QString::fromLatin1(address), k_connection);
    if (!fake.isConnected()) {
        reason_ = QStringLiteral("the private session bus at %1 took no connection: %2")
                      .arg(QString::fromLatin1(address), fake.lastError().message());
        return Start::Failed;
    }
    // Made without a parent, as moveToThread() refuses an object that has one.
    saver_ = new Fake_Saver;
    saver_->moveToThread(&worker_);
    worker_.start();
    // The object is registered before the name is claimed, so a caller that finds the service also
    // finds its object.
    if (!fake.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), saver_,
                             QDBusConnection::ExportAllSlots) ||
        !fake.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))) {
        reason_ = QStringLiteral("the private session bus took no screen-saver stand-in: ") +
                  fake.lastError().message();
        return Start::Failed;
    }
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
