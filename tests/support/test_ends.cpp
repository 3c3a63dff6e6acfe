#include "test_ends.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <pthread.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// The watches: each a shell apart from the test (its own session, not the
// test's child), so that it outlives a test killed with everything it
// started. It waits on a pipe whose writing end the test alone holds (no
// program the test starts inherits it). A test that cleaned up itself says
// "done" first; an end with nothing said means the test is gone, and the
// watch cleans up.

// Over a folder: a child the test started may still write there for an
// instant as it is killed (a server ending its own processes), and make a
// folder in it again once it is gone, so the removal is tried for a few
// seconds, until it is found gone three times, 0.2 s apart. What the test
// left in the way of the removal goes first: a file system it mounted in the
// folder (a full disk's), a folder it made read-only or, as root, immutable.
constexpr char k_folder_script[] =
    "read -r said <&3; [ \"$said\" = done ] && exit 0; gone=0; "
    "for try in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do "
    "awk -v d=\"$1/\" 'index($5, d) == 1 { print $5 }' /proc/self/mountinfo 2>/dev/null | "
    "sort -r | while read -r m; do umount -l -- \"$m\" 2>/dev/null; done; "
    "rm -rf -- \"$1\" 2>/dev/null; "
    "if [ -e \"$1\" ]; then gone=0; chattr -R -i -- \"$1\" 2>/dev/null; "
    "chmod -R u+rwx -- \"$1\" 2>/dev/null; "
    "else gone=$((gone + 1)); [ $gone -ge 3 ] && exit 0; fi; "
    "sleep 0.2; done";

// Over a process group: killed whole, only while a process of the group
// still runs the program it was started as (a group's number is not given
// again while any of its processes runs, so another group is never touched).
constexpr char k_group_script[] =
    "read -r said <&3; [ \"$said\" = done ] && exit 0; "
    "pgrep -f -g \"$1\" -- \"$2\" > /dev/null && kill -KILL -- -\"$1\"; exit 0";

// Over an X server: told to end with the test (SIGTERM), it would take
// seconds over it on a busy machine, so once the test is gone, or has done
// with it, the watch ends it at once (SIGKILL) and removes what it had no
// time to remove itself. Its display and socket ("device:inode:birth", the
// birth time as stat's %.9W gives it, or "device:inode" where the file
// system keeps none) are told through the pipe once the test knows them; a
// test gone before that (the server binds its socket well before it names
// its display) left them untold, and the watch takes them from the server's
// own open sockets while it still runs. The server is $1 while it is the
// process started then ($2: its start, clock ticks after boot) and not yet
// dead: a process being killed gives up its memory, and so its command line,
// before its files, so its sockets stay bound for a while after its command
// line is gone, and only once it is dead (a zombie, or gone) have they gone
// with it. The
// lock goes while it still names that server (an Xvfb told its display
// through -displayfd writes none). The socket goes whether or not there was a
// lock, while it is still the file the server made and no other server
// listens there: once the server is gone another may take its number and
// make a socket of its own in its place, and on a file system that gives a
// freed inode's number again at once (ext4 does) that socket has the same
// device and inode as the one removed, so its birth time tells them apart.
// The server's own listening sockets outlive it in a child it started (the
// keymap compiler it runs as it starts inherits them), still bound at that
// name, so they are told apart from another's by the sockets the server held
// as it was killed. So the socket is first moved aside (a server taking the
// number meanwhile makes its own where it was), looked at there, and put back
// where it is not the one the server made or another server listens at its
// name. A watch ended between the two (killed) leaves its socket aside under
// its own pid: each watch, as it ends, puts such a socket of a watch gone back
// where a server listens at its name and nothing stands there, and removes it
// otherwise. A killed server slow to go on a busy machine is waited for a
// minute and more.
constexpr char k_x_server_script[] =
    "p=$1; t=$2; read -r n id <&3; read -r said <&3; "
    "runs() { set -- $(sed 's/.*) //' /proc/$p/stat 2>/dev/null); "
    "[ \"${20}\" = \"$t\" ] && [ \"$1\" != Z ] && [ \"$1\" != X ]; }; "
    "fid() { case $id in *:*:*) stat -c %d:%i:%.9W -- \"$1\" ;; *) stat -c %d:%i -- \"$1\" ;; "
    "esac 2>/dev/null; }; "
    "listened() { awk -v s=\"$1\" -v i=\"$2\" '$8 == s && !index(i, \" \" $7 \" \") { found = 1 } "
    "END { exit !found }' /proc/net/unix; }; "
    "sweep() { for g in /tmp/.X11-unix/.X*-gone.*; do "
    "w=${g##*.}; m=${g#/tmp/.X11-unix/.X}; m=${m%%-gone.*}; "
    "case $w in ''|*[!0-9]*) continue ;; esac; case $m in ''|*[!0-9]*) continue ;; esac; "
    "[ \"$w\" = $$ ] || ! grep -qs X11-unix /proc/$w/cmdline || continue; "
    "if listened /tmp/.X11-unix/X$m ''; then mv -n -- \"$g\" /tmp/.X11-unix/X$m; fi; "
    "rm -f -- \"$g\"; done; exit 0; }; "
    "i=; if runs; then "
    "i=$(for f in /proc/$p/fd/*; do readlink \"$f\"; done 2>/dev/null | "
    "sed -n 's/^socket:\\[\\([0-9]*\\)\\]$/ \\1 /p' | tr -d '\\n'); "
    "if [ -z \"$id\" ]; then "
    "s=$(awk -v i=\"$i\" 'index(i, \" \" $7 \" \") && $8 ~ /^\\/tmp\\/\\.X11-unix\\/X[0-9]+$/ "
    "{ print $8; exit }' /proc/net/unix 2>/dev/null); "
    "[ -n \"$s\" ] && n=${s#/tmp/.X11-unix/X} && id=$(stat -c %d:%i:%.9W -- \"$s\" 2>/dev/null); "
    "fi; "
    "kill -KILL \"$p\" 2>/dev/null; "
    "fi; "
    "gone=; "
    "for try in $(seq 600); do runs || { gone=1; break; }; sleep 0.1; done; "
    "[ -n \"$gone\" ] || sweep; "
    "case $n in ''|*[!0-9]*) sweep ;; esac; "
    "[ \"$(tr -d ' \\n' < /tmp/.X$n-lock 2>/dev/null)\" = \"$p\" ] && rm -f -- /tmp/.X$n-lock; "
    "s=/tmp/.X11-unix/X$n; r=/tmp/.X11-unix/.X$n-gone.$$; "
    "[ -n \"$id\" ] && [ \"$(fid \"$s\")\" = \"$id\" ] && mv -- \"$s\" \"$r\" 2>/dev/null || "
    "sweep; "
    "if [ \"$(fid \"$r\")\" = \"$id\" ] && ! listened \"$s\" \"$i\"; then "
    "rm -f -- \"$r\"; else mv -n -- \"$r\" \"$s\"; rm -f -- \"$r\"; fi; sweep";

// Over processes the test holds stopped: each sent SIGCONT once the test
// lets them go or is gone, while it is still the process it was ($1 its
// pid, $2 its start, and so on).
constexpr char k_resume_script[] =
    "read -r said <&3; "
    "while [ $# -ge 2 ]; do "
    "[ \"$(sed 's/.*) //' /proc/$1/stat 2>/dev/null | cut -d ' ' -f 20)\" = \"$2\" ] && "
    "kill -CONT \"$1\" 2>/dev/null; shift 2; done; exit 0";

// Starts a watch running script with its arguments; the pipe's writing end,
// or -1.
int start_watch(const char *script, const QList<QByteArray> &arguments)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    std::vector<const char *> argv = {"sh", "-c", script, "sh"};
    for (const QByteArray &a : arguments)
        argv.push_back(a.constData());
    argv.push_back(nullptr);
    // Only what is safe between fork and exec happens in the children.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setsid() < 0 || ::fork() != 0)
            ::_exit(0);
        // The reading end as descriptor 3, kept across exec.
        if (ends[0] == 3 ? ::fcntl(3, F_SETFD, 0) != 0 : ::dup2(ends[0], 3) != 3)
            ::_exit(1);
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null < 0)
            ::_exit(1);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv("/bin/sh", const_cast<char *const *>(argv.data()));
        ::_exit(1);
    }
    ::close(ends[0]);
    if (child < 0) {
        ::close(ends[1]);
        return -1;
    }
    int status;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return ends[1];
}

// Tells a watch that the test cleaned up itself.
void say_done(int &pipe)
{
    if (pipe < 0)
        return;
    static const char done[] = "done\n";
    [[maybe_unused]] const ssize_t said = ::write(pipe, done, sizeof done - 1);
    ::close(pipe);
    pipe = -1;
}

// The test itself ends with what started it (its CTest, a shell, a test
// that runs a copy of it), at once: a runner ended by a time limit would
// otherwise leave the test working on unseen, its servers with it, its
// output lost. Asked for before anything else of the test runs, the static
// objects that start servers (an X display) among it.
[[gnu::constructor(101)]] void end_with_the_runner()
{
    const pid_t runner = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The runner may have ended before the signal was asked for.
    if (::getppid() != runner)
        ::_exit(1);
}

} // namespace

Folder_Watch::Folder_Watch(const QString &folder)
    : pipe_(start_watch(k_folder_script, {QFile::encodeName(folder)}))
{
}

Folder_Watch::~Folder_Watch()
{
    say_done(pipe_);
}

Watched_Temporary_Dir::Watched_Temporary_Dir(const QString &templatePath)
{
    QString pattern = templatePath.isEmpty() ? QDir::tempPath() + QStringLiteral("/qt_temp-XXXXXX")
                                             : templatePath;
    if (!pattern.endsWith(QLatin1String("XXXXXX")))
        pattern += QLatin1String(".XXXXXX");
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = pattern;
        for (qsizetype i = name.size() - 6; i < name.size(); ++i)
            name[i] = QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        // Watched first: a test ended between the two finds the folder gone.
        auto watch = std::make_unique<Folder_Watch>(name);
        if (::mkdir(QFile::encodeName(name).constData(), 0700) == 0) {
            path_ = name;
            watch_ = std::move(watch);
            return;
        }
        const int err = errno;
        // Not made here (another's of that name, or none): never the
        // watch's to remove.
        watch.reset();
        if (err != EEXIST) {
            error_ = QString::fromLocal8Bit(std::strerror(err));
            return;
        }
    }
    error_ = QStringLiteral("no free name for a temporary folder");
}

Watched_Temporary_Dir::~Watched_Temporary_Dir()
{
    remove();
}

bool Watched_Temporary_Dir::remove()
{
    if (path_.isEmpty())
        return true;
    if (!QDir(path_).removeRecursively())
        return false;
    path_.clear();
    watch_.reset(); // tells the watch the folder is gone
    return true;
}

std::function<void()> Group_Watch::Own_Group(std::function<void()> also)
{
    return [also] {
        ::setpgid(0, 0);
        if (also)
            also();
    };
}

void Group_Watch::watch(pid_t leader, const QByteArray &program)
{
    say_done(pipe_);
    leader_ = leader;
    pipe_ = start_watch(k_group_script, {QByteArray::number(leader), program});
}

void Group_Watch::kill_group()
{
    if (leader_ > 0)
        ::kill(-leader_, SIGKILL);
    leader_ = -1;
    say_done(pipe_);
}

Group_Watch::~Group_Watch()
{
    say_done(pipe_);
}

void X_Server_Watch::watch(pid_t server)
{
    if (pipe_ >= 0)
        ::close(pipe_);
    // "pid (name) state ..." with the start the 20th field after the name.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(server));
    const QByteArray text = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
    const QByteArray start = text.mid(text.lastIndexOf(')') + 2).split(' ').value(19);
    pipe_ = start_watch(k_x_server_script, {QByteArray::number(server), start});
}

void X_Server_Watch::serves(const QByteArray &number)
{
    if (pipe_ < 0)
        return;
    // The socket as the file the server made, taken while it runs: its
    // birth time as stat's %.9W writes it, where the file system keeps one.
    QByteArray told = number;
    struct statx made {};
    if (::statx(AT_FDCWD, ("/tmp/.X11-unix/X" + number).constData(), 0,
                STATX_TYPE | STATX_INO | STATX_BTIME, &made) == 0 &&
        S_ISSOCK(made.stx_mode)) {
        told += ' ' +
                QByteArray::number(quint64(::makedev(made.stx_dev_major, made.stx_dev_minor))) +
                ':' + QByteArray::number(quint64(made.stx_ino));
        if (made.stx_mask & STATX_BTIME)
            told += ':' + QByteArray::number(qint64(made.stx_btime.tv_sec)) + '.' +
                    QByteArray::number(made.stx_btime.tv_nsec).rightJustified(9, '0');
    }
    told += '\n';
    // A watch that is gone (killed) must not take the test with it: its
    // SIGPIPE is held, and taken back, on this thread.
    sigset_t pipe_signal, before;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    if (::write(pipe_, told.constData(), size_t(told.size())) < 0 && errno == EPIPE) {
        const timespec now{0, 0};
        ::sigtimedwait(&pipe_signal, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

X_Server_Watch::~X_Server_Watch()
{
    // Not "done": however the server ended, what it left goes.
    if (pipe_ >= 0)
        ::close(pipe_);
}

void Resume_Watch::watch(const QList<pid_t> &processes)
{
    resume();
    QList<QByteArray> arguments;
    for (const pid_t pid : processes) {
        // "pid (name) state ..." with the start the 20th field after the name.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        const QByteArray text = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        const QByteArray start = text.mid(text.lastIndexOf(')') + 2).split(' ').value(19);
        if (!start.isEmpty())
            arguments << QByteArray::number(pid) << start;
    }
    pipe_ = start_watch(k_resume_script, arguments);
}

void Resume_Watch::resume()
{
    say_done(pipe_);
}

Resume_Watch::~Resume_Watch()
{
    resume();
}

std::function<void()> End_With_Test(int signal, std::function<void()> also)
{
    const pid_t test = ::getpid();
    return [test, signal, also] {
        End_With_Test_In_Child(test, signal);
        if (also)
            also();
    };
}

void End_With_Test_In_Child(pid_t test, int signal)
{
    ::prctl(PR_SET_PDEATHSIG, signal);
    // The test may have ended before the signal was asked for.
    if (::getppid() != test)
        ::_exit(1);
}
