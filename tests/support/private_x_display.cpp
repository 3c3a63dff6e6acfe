#include "private_x_display.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs a program with its output thrown away, told to end with the test
// (SIGTERM: an X_Server_Watch ends it at once and removes its lock and
// socket); the child's pid, or -1.
pid_t start(const char *const argv[], int keep_fd = -1)
{
    const pid_t test = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    End_With_Test_In_Child(test, SIGTERM);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    if (keep_fd >= 0)
        fcntl(keep_fd, F_SETFD, 0);
    execvp(argv[0], const_cast<char *const *>(argv));
    _exit(127);
}

int wait_for(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The keyboard data of the system in `dir`, with the layout the server takes
// by default ("us") replaced by `layout`: a server keeps the keymap it starts
// with here, and takes none set later.
bool keyboard_data_with(const QString &dir, const QString &layout)
{
    const QDir system(QStringLiteral("/usr/share/X11/xkb"));
    if (!system.exists(QStringLiteral("symbols/") + layout))
        return false;
    QDir().mkpath(dir + QStringLiteral("/symbols"));
    for (const QString &entry : system.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry != QLatin1String("symbols") &&
            !QFile::link(system.filePath(entry), dir + QLatin1Char('/') + entry))
            return false;
    const QDir symbols(system.filePath(QStringLiteral("symbols")));
    for (const QString &entry : symbols.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry != QLatin1String("us") &&
            !QFile::link(symbols.filePath(entry), dir + QStringLiteral("/symbols/") + entry))
            return false;
    return QFile::copy(symbols.filePath(layout), dir + QStringLiteral("/symbols/us"));
}

} // namespace

Private_X_Display::Private_X_Display(const char *layout)
{
    QByteArray keyboard_dir;
    if (layout) {
        if (!keyboards_.isValid() ||
            !keyboard_data_with(keyboards_.path(), QString::fromLatin1(layout))) {
            reason_ = QStringLiteral("no keyboard data for the %1 layout").arg(layout);
            return;
        }
        keyboard_dir = QFile::encodeName(keyboards_.path());
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        reason_ = QStringLiteral("no pipe for Xvfb's display number");
        return;
    }
    const QByteArray fd = QByteArray::number(fds[1]);
    const char *const xvfb[] = {"Xvfb",
                                "-displayfd",
                                fd.constData(),
                                "-nolisten",
                                "tcp",
                                "-screen",
                                "0",
                                "1280x960x24",
                                "-dpi",
                                "96",
                                keyboard_dir.isEmpty() ? nullptr : "-xkbdir",
                                keyboard_dir.constData(),
                                nullptr};
    server_ = start(xvfb, fds[1]);
    close(fds[1]);
    if (server_ > 0)
        server_watch_.watch(server_);
    // Xvfb writes its display number once it takes connections; it may take
    // a while on a busy machine, and ends the pipe if it cannot start.
    QByteArray number;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0)
            break;
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        number.append(buffer, int(n));
        if (number.contains('\n'))
            break;
    }
    close(fds[0]);
    bool is_number = false;
    number.trimmed().toInt(&is_number);
    if (server_ < 0 || !is_number) {
        int status = 0;
        const bool missing = server_ > 0 && waitpid(server_, &status, WNOHANG) == server_ &&
                             WIFEXITED(status) && WEXITSTATUS(status) == 127;
        if (missing)
            server_ = -1;
        reason_ = missing ? QStringLiteral("Xvfb is not installed")
                          : QStringLiteral("Xvfb did not start");
        return;
    }
    server_watch_.serves(number.trimmed());
    name_ = ':' + number.trimmed();
    qputenv("DISPLAY", name_);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_IM_MODULE", "compose");
    qunsetenv("XAUTHORITY");
}

Private_X_Display::~Private_X_Display()
{
    if (server_ > 0) {
        // Told to end, it removes its lock and socket itself.
        kill(server_, SIGTERM);
        wait_for(server_);
    }
}
