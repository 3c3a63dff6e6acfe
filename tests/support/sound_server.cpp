#include "sound_server.h"

#include "test_ends.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

Sound_Server::Sound_Server()
{
    ok_ = start();
    if (!ok_ && server_) {
        server_->kill();
        server_->waitForFinished();
    }
}

Sound_Server::~Sound_Server()
{
    if (server_ && server_->state() != QProcess::NotRunning) {
        server_->terminate();
        if (!server_->waitForFinished(10000)) {
            server_->kill();
            server_->waitForFinished();
        }
    }
}

bool Sound_Server::start()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
        reason_ = QStringLiteral("no PulseAudio server program (package pulseaudio) is installed");
        return false;
    }
    if (!dir_.isValid()) {
        reason_ = QStringLiteral("no folder for the sound server: ") + dir_.errorString();
        return false;
    }
    const QString folder = dir_.path();
    for (const char *sub : {"runtime", "config", "state"})
        QDir(folder).mkdir(QLatin1String(sub));
    QFile::setPermissions(folder + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The server says it is ready on a socket of ours, as it tells a service
    // manager, once every module is loaded.
    const QByteArray notify = QFile::encodeName(folder + QStringLiteral("/notify"));
    const int notify_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (notify_fd < 0 || size_t(notify.size()) >= sizeof address.sun_path) {
        reason_ = QStringLiteral("no socket to hear the sound server on");
        if (notify_fd >= 0)
            ::close(notify_fd);
        return false;
    }
    std::memcpy(address.sun_path, notify.constData(), size_t(notify.size()));
    if (::bind(notify_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        reason_ = QStringLiteral("no socket to hear the sound server on: ") +
                  QString::fromLocal8Bit(std::strerror(errno));
        ::close(notify_fd);
        return false;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), folder);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), folder + QStringLiteral("/state"));
    env.insert(QStringLiteral("NOTIFY_SOCKET"), QString::fromLocal8Bit(notify));
    env.remove(QStringLiteral("PULSE_SERVER"));
    server_ = std::make_unique<QProcess>();
    server_->setProcessEnvironment(env);
    // What it says goes to a file of its own: a pipe nobody read would fill
    // and hold the server.
    server_->setProcessChannelMode(QProcess::MergedChannels);
    server_->setStandardOutputFile(folder + QStringLiteral("/log"));
    // Killed by the system when the test is gone, however it ends (the
    // test's main thread starts it, and lives as long as the test); a test
    // gone before this was set finds no server either.
    server_->setChildProcessModifier(End_With_Test());
    const QString socket = folder + QStringLiteral("/socket");
    server_->start(program, {QStringLiteral("--daemonize=no"), QStringLiteral("-n"),
                             QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=no"),
                             QStringLiteral("--exit-idle-time=-1"),
                             // A pipe nobody reads, drained on the system clock: it
                             // plays in real time with a short latency. The null sink
                             // works in blocks of two seconds, so that every sound
                             // took up to two seconds longer than itself.
                             QStringLiteral("--load=module-pipe-sink sink_name=tavro_out "
                                            "use_system_clock_for_timing=yes file=") +
                                 folder + QStringLiteral("/out"),
                             QStringLiteral("--load=module-null-source source_name=tavro_mic"),
                             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 "
                                            "socket=") +
                                 socket});
    const bool ready = wait_ready(notify_fd);
    ::close(notify_fd);
    if (!ready)
        return false;
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    return true;
}

QString Sound_Server::log() const
{
    QFile file(dir_.filePath(QStringLiteral("log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed()
                                          : QString();
}

bool Sound_Server::wait_ready(int notify_fd)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000) {
        pollfd ready{notify_fd, POLLIN, 0};
        if (::poll(&ready, 1, 100) > 0) {
            char said[256];
            const ssize_t n = ::recv(notify_fd, said, sizeof said - 1, 0);
            if (n > 0 && QByteArray(said, int(n)).split('\n').contains("READY=1"))
                return true;
        }
        if (server_->state() == QProcess::NotRunning || server_->waitForFinished(0)) {
            reason_ = QStringLiteral("the PulseAudio server did not start: ") + log();
            return false;
        }
    }
    reason_ = QStringLiteral("the PulseAudio server did not say it was ready: ") + log();
    return false;
}
