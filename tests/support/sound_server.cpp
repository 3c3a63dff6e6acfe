#include "sound_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

Sound_Server::Sound_Server()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (program.isEmpty() || runtime.isEmpty()) {
        reason_ = QStringLiteral("no PulseAudio server program (package pulseaudio) is installed");
        return;
    }
    const QString socket = runtime + QStringLiteral("/tavro-sound");
    // With --daemonize the call returns once the server is ready.
    QProcess start;
    start.start(program, {QStringLiteral("--daemonize=yes"), QStringLiteral("-n"),
                          QStringLiteral("--use-pid-file=yes"), QStringLiteral("--system=no"),
                          QStringLiteral("--exit-idle-time=-1"),
                          // A pipe nobody reads, drained on the system clock: it
                          // plays in real time with a short latency. The null
                          // sink works in blocks of two seconds, so that every
                          // sound took up to two seconds longer than itself.
                          QStringLiteral("--load=module-pipe-sink sink_name=tavro_out "
                                         "use_system_clock_for_timing=yes file=") +
                              runtime + QStringLiteral("/tavro-sound-out"),
                          QStringLiteral("--load=module-null-source source_name=tavro_mic"),
                          QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 "
                                         "socket=") +
                              socket});
    if (!start.waitForFinished(30000) || start.exitCode() != 0) {
        reason_ = QStringLiteral("the PulseAudio server did not start: ") +
                  QString::fromLocal8Bit(start.readAllStandardError()).trimmed();
        return;
    }
    QFile pid_file(runtime + QStringLiteral("/pulse/pid"));
    if (pid_file.open(QIODevice::ReadOnly))
        pid_ = pid_file.readAll().trimmed().toLongLong();
    if (pid_ <= 0) {
        reason_ = QStringLiteral("the PulseAudio server left no process id");
        return;
    }
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
}

Sound_Server::~Sound_Server()
{
    if (pid_ > 0)
        ::kill(pid_t(pid_), SIGTERM);
}
