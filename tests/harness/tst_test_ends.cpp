// The tests' own harness: a child forked by a test waits for no thread of
// the test's, a child that does not end fails its test saying where it was,
// and a test killed from outside (a CI time limit, a closed terminal), with
// its X server, or whose CTest is killed, leaves no process, folder or X
// server socket behind.

#include "test_env.h"

#include "child_process.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <mutex>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Held by a thread's last clean-up, as an allocator's lock is.
std::mutex g_held_at_thread_end;

// A thread's own object whose end takes a while, after the QThread has
// told those waiting for it that it finished.
struct Slow_End {
    bool made = false;
    ~Slow_End()
    {
        if (!made)
            return;
        const std::lock_guard<std::mutex> hold(g_held_at_thread_end);
        ::usleep(500 * 1000);
    }
};
thread_local Slow_End t_slow_end;

[[gnu::noinline]] void waits_forever_in_the_child()
{
    for (;;)
        ::pause();
}

// A test program started as CTest starts it (or a CTest, running one), with
// its temporary files in tmp; ended with this test. In a process group of
// its own, it and what it starts can be killed at once.
pid_t start_test(const QList<QByteArray> &command, const QByteArray &part, const QString &tmp,
                 bool own_group = false)
{
    QList<QByteArray> env;
    for (char **e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("TMPDIR=") && !QByteArray(*e).startsWith("TAVRO_TEST_PART="))
            env << QByteArray(*e);
    env << "TMPDIR=" + QFile::encodeName(tmp);
    if (!part.isEmpty())
        env << "TAVRO_TEST_PART=" + part;
    std::vector<char *> envp;
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    QList<QByteArray> words = command;
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // What it says goes to a file beside its temporary folder.
    const QByteArray out = QFile::encodeName(tmp + QStringLiteral("/../out"));
    const pid_t test = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        End_With_Test_In_Child(test, SIGKILL);
        if (own_group && ::setpgid(0, 0) != 0)
            ::_exit(125);
        const int said = ::open(out.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (said < 0 || ::dup2(said, STDOUT_FILENO) < 0 || ::dup2(said, STDERR_FILENO) < 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return child;
}

QByteArray read_small(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the kernel tells of one process.
struct Proc {
    bool there = false;
    char state = '?';
    pid_t session = 0;
    qint64 cpu_ticks = 0; // its own processor time
    qint64 start = 0;     // clock ticks after boot: with the pid, which process it is
};

Proc proc(pid_t pid)
{
    const QByteArray text = read_small(QStringLiteral("/proc/%1/stat").arg(pid));
    // "pid (name) state ppid pgrp session ...": the name may hold blanks.
    const QList<QByteArray> after = text.mid(text.lastIndexOf(')') + 2).split(' ');
    Proc p;
    if (after.size() < 20 || after[0].isEmpty())
        return p;
    p.there = true;
    p.state = after[0][0];
    p.session = pid_t(after[3].toInt());
    p.cpu_ticks = after[11].toLongLong() + after[12].toLongLong();
    p.start = after[19].toLongLong();
    return p;
}

QByteArray exe_of(pid_t pid)
{
    char target[4096];
    const ssize_t n =
        ::readlink(QStringLiteral("/proc/%1/exe").arg(pid).toLatin1().constData(), target,
                   sizeof target);
    return n > 0 ? QByteArray(target, int(n)) : QByteArray();
}

QString command_of(pid_t pid)
{
    return QString::fromLocal8Bit(
               read_small(QStringLiteral("/proc/%1/cmdline").arg(pid)).replace('\0', ' '))
        .trimmed()
        .left(160);
}

// The processes pid started that are still its children.
QList<pid_t> children_of(pid_t pid)
{
    QList<pid_t> found;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray &child :
             read_small(tasks.filePath(task + QStringLiteral("/children"))).split(' '))
            if (!child.trimmed().isEmpty())
                found << pid_t(child.trimmed().toInt());
    return found;
}

// Every process whose parent is this one, with its command line.
QStringList children_of_this_process()
{
    QStringList found;
    for (const pid_t pid : children_of(::getpid()))
        found << QString::number(pid) + QLatin1Char(' ') + command_of(pid);
    return found;
}

void reap_every_child()
{
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Everything under folder, each with how long before now it was last
// changed: what a test left, and whether it was written after its end.
QStringList left_in(const QString &folder)
{
    QStringList found;
    const QDateTime now = QDateTime::currentDateTime();
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        found << QStringLiteral("%1 (%2 ms before)")
                     .arg(QDir(folder).relativeFilePath(entry.filePath()))
                     .arg(entry.lastModified().msecsTo(now));
    }
    return found;
}

// The pid an X server's lock file names.
QByteArray Read_Lock(const QString &path)
{
    return read_small(path).trimmed();
}

// A file as the file it is ("device:inode"), empty when there is none.
QByteArray file_id(const QString &path)
{
    struct stat s {};
    if (::lstat(QFile::encodeName(path).constData(), &s) != 0)
        return {};
    return QByteArray::number(quint64(s.st_dev)) + ':' + QByteArray::number(quint64(s.st_ino));
}

// A file's birth time as stat's %.9W writes it: with the device and inode,
// which file it is, where the file system gives a freed inode's number again
// at once (ext4 does). Empty where there is no file, "-" where the file
// system keeps no birth time.
QByteArray birth_of(const QString &path)
{
    struct statx s {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME,
                &s) != 0)
        return {};
    if (!(s.stx_mask & STATX_BTIME))
        return "-";
    return QByteArray::number(qint64(s.stx_btime.tv_sec)) + '.' +
           QByteArray::number(s.stx_btime.tv_nsec).rightJustified(9, '0');
}

// The Unix sockets bound to a name in the file system or the abstract one,
// as the kernel lists them: the name of each by its inode.
QHash<QByteArray, QByteArray> bound_sockets()
{
    QHash<QByteArray, QByteArray> names;
    // "Num RefCount Protocol Flags Type St Inode Path", a header first.
    for (const QByteArray &line : read_small(QStringLiteral("/proc/net/unix")).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 8)
            names.insert(fields[6], fields[7]);
    }
    return names;
}

// A process the test started, as it was seen while the test ran.
struct Seen {
    pid_t pid = -1;
    qint64 start = 0;
    QString command;
    // It still runs: the same process, not yet ended.
    bool runs() const
    {
        const Proc p = proc(pid);
        return p.there && p.start == start && p.state != 'Z' && p.state != 'X';
    }
};

// An X server's socket in the file system, as the server made it.
struct X_Socket {
    Seen server;
    QByteArray number; // the display's
    QByteArray file;   // file_id() of the socket while the server ran
    QByteArray born;   // birth_of() the socket then
    QString path() const { return QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(number); }
    QString lock() const { return QStringLiteral("/tmp/.X%1-lock").arg(QString::fromLatin1(number)); }
    // The socket the server made is still there: the same file, not one
    // another server made since in its place, with the same inode.
    bool there() const { return file_id(path()) == file && birth_of(path()) == born; }
    // It is there, and no server listens at its name.
    bool left() const
    {
        return there() && !bound_sockets().values().contains(QFile::encodeName(path()));
    }
    // The words for it in a row's failure.
    QString told() const
    {
        return QStringLiteral("%1, the socket its X server %2 made (the file %3 born at %4, as "
                              "while the server ran)")
            .arg(path())
            .arg(server.pid)
            .arg(QString::fromLatin1(file), QString::fromLatin1(born));
    }
};

// How a run ends: killed a while after its start; killed as soon as its X
// server listens (before the server names its display, which it does only
// once it is set up); held stopped in a forked child at work, then killed;
// its CTest killed, the test held stopped; or killed together with its X
// server, its process group at once, once its display is named.
enum class Kill { After, X_Listening, Forked_Child_Held, Its_Ctest, With_X_Server };

struct Killed_Run {
    QByteArray program;
    QByteArray part;
    int after_ms;
    Kill how = Kill::After;
    QString tmp;
    pid_t pid = -1; // the test's, or its CTest's
    QList<Seen> seen;
    QList<X_Socket> sockets;
    Seen held;

    QString name() const
    {
        const QString test = QFileInfo(QString::fromLocal8Bit(program)).fileName() +
                             (part.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromLatin1(part)));
        switch (how) {
        case Kill::After: return QStringLiteral("%1 killed after %2 ms").arg(test).arg(after_ms);
        case Kill::X_Listening:
            return QStringLiteral("%1 killed as soon as its X server listened").arg(test);
        case Kill::Forked_Child_Held:
            return QStringLiteral("%1 killed in a forked child after %2 ms").arg(test).arg(after_ms);
        case Kill::Its_Ctest:
            return QStringLiteral("%1 whose CTest was killed after %2 ms").arg(test).arg(after_ms);
        case Kill::With_X_Server:
            return QStringLiteral("%1 killed with its X server once its display was named")
                .arg(test);
        }
        return test;
    }

    // Takes in the processes the test runs now (each seen one stays looked
    // for once it is gone from the tree) and the sockets of its X servers.
    void look()
    {
        QList<pid_t> tree = {pid};
        for (qsizetype at = 0; at < tree.size() && tree.size() < 500; ++at)
            tree << children_of(tree[at]);
        for (const pid_t p : std::as_const(tree)) {
            const Proc now = proc(p);
            if (!now.there)
                continue;
            const auto same = [&](const Seen &s) { return s.pid == p && s.start == now.start; };
            if (std::find_if(seen.begin(), seen.end(), same) == seen.end())
                seen << Seen{p, now.start, command_of(p)};
            if (read_small(QStringLiteral("/proc/%1/comm").arg(p)).trimmed() != "Xvfb")
                continue;
            const auto of_it = [&](const X_Socket &x) { return same(x.server); };
            if (std::find_if(sockets.begin(), sockets.end(), of_it) != sockets.end())
                continue;
            // Its listening sockets, through its open files.
            const QHash<QByteArray, QByteArray> bound = bound_sockets();
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(p));
            for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
                char target[256];
                const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(),
                                             target, sizeof target);
                const QByteArray link(target, int(qMax<ssize_t>(n, 0)));
                if (!link.startsWith("socket:["))
                    continue;
                const QByteArray name = bound.value(link.mid(8).chopped(1));
                if (!name.startsWith("/tmp/.X11-unix/X"))
                    continue;
                X_Socket x{Seen{p, now.start, command_of(p)}, name.mid(16), {}, {}};
                x.file = file_id(x.path());
                x.born = birth_of(x.path());
                // Read while the server still ran: the file is its own.
                if (!x.file.isEmpty() && proc(p).start == now.start)
                    sockets << x;
            }
        }
    }
};

// A process of the test's own program that the test forked (not a program
// it started: that runs another), at work (it has used processor time), in
// the test's session (a watch being started leaves it at once).
pid_t forked_child_at_work(pid_t test)
{
    const QByteArray program = exe_of(test);
    const Proc t = proc(test);
    for (const pid_t c : children_of(test)) {
        const Proc p = proc(c);
        if (p.there && p.session == t.session && p.cpu_ticks >= 2 && p.state != 'Z' &&
            p.state != 'T' && exe_of(c) == program)
            return c;
    }
    return -1;
}

// The test a CTest runs, once it has started a process of its own.
pid_t test_at_work(pid_t ctest, const QByteArray &program)
{
    const QByteArray wanted = QFile::encodeName(
        QFileInfo(QString::fromLocal8Bit(program)).canonicalFilePath());
    for (const pid_t c : children_of(ctest))
        if (exe_of(c) == wanted && !children_of(c).isEmpty())
            return c;
    return -1;
}

// Stops a process and waits until it stands stopped; false when it ended
// first.
bool hold(const Seen &s)
{
    ::kill(s.pid, SIGSTOP);
    QElapsedTimer waited;
    waited.start();
    // A process is stopped once it next runs; one waiting on a device only
    // then.
    while (waited.elapsed() < 30000) {
        const Proc p = proc(s.pid);
        if (!p.there || p.start != s.start || p.state == 'Z' || p.state == 'X')
            return false;
        if (p.state == 'T')
            return true;
        ::usleep(5000);
    }
    return false;
}

// A process held stopped when what started it was killed, looked at once
// that is waited for: by then the kernel has sent it its parent-death
// signal, if it asked for one. It ended with what started it when it is
// gone, dead, woken (nothing here lets it go on: only its kill wakes it)
// or has SIGKILL coming; it runs on when it still stands stopped with no
// kill coming, as it would for ever.
bool ended_with_its_parent(const Seen &held)
{
    const Proc p = proc(held.pid);
    if (!p.there || p.start != held.start || p.state != 'T')
        return true;
    constexpr quint64 kill_bit = quint64(1) << (SIGKILL - 1);
    for (const QByteArray &line : read_small(QStringLiteral("/proc/%1/status").arg(held.pid)).split('\n'))
        if ((line.startsWith("SigPnd:") || line.startsWith("ShdPnd:")) &&
            (line.mid(7).trimmed().toULongLong(nullptr, 16) & kill_bit))
            return true;
    return false;
}

// The child of parent that runs the program named name (as the kernel
// names it), or -1.
pid_t child_running(pid_t parent, const QByteArray &name)
{
    for (const pid_t c : children_of(parent))
        if (read_small(QStringLiteral("/proc/%1/comm").arg(c)).trimmed() == name)
            return c;
    return -1;
}

// The watch over the X server server (tests/support/test_ends.cpp): the
// shell that runs its script with the server's pid as its first argument.
Seen x_server_watch_of(pid_t server)
{
    const QByteArray wanted = QByteArray::number(server);
    for (const QString &entry :
         QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool is_pid = false;
        const pid_t p = pid_t(entry.toInt(&is_pid));
        if (!is_pid)
            continue;
        const QList<QByteArray> argv =
            read_small(QStringLiteral("/proc/%1/cmdline").arg(p)).split('\0');
        const Proc now = proc(p);
        if (argv.size() > 4 && argv[0] == "sh" && argv[1] == "-c" &&
            argv[2].contains("/tmp/.X11-unix/X") && argv[4] == wanted && now.there)
            return Seen{p, now.start, command_of(p)};
    }
    return {};
}

// The sockets process pid holds open, each by its inode (as /proc/net/unix
// names them).
QList<QByteArray> sockets_held_by(pid_t pid)
{
    QList<QByteArray> found;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[256];
        const ssize_t n =
            ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
        const QByteArray link(target, int(qMax<ssize_t>(n, 0)));
        if (link.startsWith("socket:["))
            found << link.mid(8).chopped(1);
    }
    return found;
}

// Whether process pid holds a socket bound at path.
bool holds_socket_at(pid_t pid, const QString &path)
{
    const QHash<QByteArray, QByteArray> bound = bound_sockets();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[256];
        const ssize_t n =
            ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
        const QByteArray link(target, int(qMax<ssize_t>(n, 0)));
        if (link.startsWith("socket:[") &&
            bound.value(link.mid(8).chopped(1)) == QFile::encodeName(path))
            return true;
    }
    return false;
}

// Whether a client reaches a server through the socket file path.
bool reaches(const QString &path)
{
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(),
                qMin(size_t(name.size()), sizeof address.sun_path - 1));
    const bool reached =
        ::connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(s);
    return reached;
}

// An X server of this test's own at display :number, told to end with it
// (SIGTERM, which it ends by removing its lock and socket); its pid, or -1.
pid_t start_x_server(const QByteArray &number)
{
    const QByteArray display = ':' + number;
    const pid_t test = ::getpid();
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    End_With_Test_In_Child(test, SIGTERM);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    ::execlp("Xvfb", "Xvfb", display.constData(), "-nolisten", "tcp", "-screen", "0", "320x240x24",
             static_cast<char *>(nullptr));
    ::_exit(127);
}

// What the kills found, a list for each kind of thing left.
struct Kill_Findings {
    bool made = false;
    QString not_made; // why the tests could not be killed as meant
    QStringList processes, folders, x_servers, forked_child, ctest;
};

} // namespace

class Tst_Test_Ends : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // The kills, the kills with an X server and the waits on children that
    // keep moving are most of the test's time: each runs as a part of its
    // own, beside the rest.
    void init()
    {
        const QByteArray function = QTest::currentTestFunction();
        const char *part = "children";
        if (function == "a_killed_test_leaves_nothing")
            part = "kills";
        else if (function == "a_test_killed_with_its_x_server_leaves_nothing" ||
                 function == "an_x_server_killed_while_its_child_holds_its_sockets_leaves_none")
            part = "x server kills";
        else if (function == "a_child_that_keeps_moving_is_waited_for")
            part = "waits";
        if (!Test_Part(part))
            QSKIP("run by another part");
    }

    // A thread that has just ended may still be in its last clean-up: the
    // child is forked only once it is gone, so the child never meets a lock
    // that thread held.
    void a_child_is_forked_once_ended_threads_are_gone()
    {
        for (int round = 0; round < 3; ++round) {
            std::unique_ptr<QThread> thread(QThread::create([] { t_slow_end.made = true; }));
            thread->start();
            QVERIFY(thread->wait(20000));
            const Child_Answer answer = Run_In_Child([] {
                if (!g_held_at_thread_end.try_lock())
                    return QStringLiteral("forked while a thread's clean-up held its lock");
                g_held_at_thread_end.unlock();
                return QStringLiteral("free");
            });
            QVERIFY2(answer.ran, qPrintable(answer.text));
            QCOMPARE(answer.text, QStringLiteral("free"));
        }
        QCOMPARE(Ending_Threads(), QStringList());
    }

    // A child that stands still fails its test once it has not moved for its
    // bound, naming the test function and where the child waits, and is gone.
    void a_child_that_does_not_end_is_named_and_ended()
    {
        const Child_Answer answer = Run_In_Child(
            [] {
                waits_forever_in_the_child();
                return QString();
            },
            2);
        QVERIFY(!answer.ran);
        for (const QString &part :
             {QStringLiteral("tst_test_ends::a_child_that_does_not_end_is_named_and_ended"),
              QStringLiteral("had not moved for 2 s"),
              // The kernel's word and the debugger's stack.
              QStringLiteral("waiting in "), QStringLiteral("waits_forever_in_the_child")})
            QVERIFY2(answer.text.contains(part), qPrintable(part + " is not in: " + answer.text));
        QVERIFY2(!answer.text.contains(QStringLiteral("waiting in 0")), qPrintable(answer.text));
        QVERIFY(WIFSIGNALED(answer.status) && WTERMSIG(answer.status) == SIGKILL);
    }

    // A child that is slow, not stuck, is waited for past its bound as long
    // as it moves: working on a processor, writing its files, saying things,
    // or through a program it started that does. Each runs for two and a
    // half times its bound.
    void a_child_that_keeps_moving_is_waited_for_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("working") << "working";
        QTest::newRow("writing a file") << "writing a file";
        QTest::newRow("through a program it started") << "through a program";
        QTest::newRow("saying things, a program") << "saying things";
    }
    void a_child_that_keeps_moving_is_waited_for()
    {
        QFETCH(QString, how);
        constexpr int k_bound_s = 2;
        const QString file = dir_.filePath(QStringLiteral("moving"));
        if (how == QLatin1String("saying things")) {
            QProcess talker;
            talker.setChildProcessModifier(End_With_Test());
            talker.start(QStringLiteral("sh"),
                         {QStringLiteral("-c"),
                          QStringLiteral("for i in 1 2 3 4 5 6 7 8 9 10; do echo $i; sleep 0.5; "
                                         "done")});
            QVERIFY(talker.waitForStarted());
            const QString text = Wait_For_Finished(talker, QStringLiteral("a talker"), k_bound_s);
            QVERIFY2(text.isEmpty(), qPrintable(text));
            QCOMPARE(talker.readAll().count('\n'), 10);
            return;
        }
        QElapsedTimer took;
        took.start();
        const Child_Answer answer = Run_In_Child(
            [&] {
                QElapsedTimer in_child;
                in_child.start();
                if (how == QLatin1String("through a program"))
                    return QString::number(std::system(
                        QStringLiteral("i=0; while [ $i -lt 10 ]; do echo $i >> '%1'; "
                                       "sleep 0.5; i=$((i + 1)); done")
                            .arg(file)
                            .toLocal8Bit()
                            .constData()));
                volatile quint64 spin = 0;
                while (in_child.elapsed() < 2500 * k_bound_s) {
                    if (how == QLatin1String("working")) {
                        spin = spin + 1;
                    } else {
                        QFile f(file);
                        f.open(QIODevice::Append);
                        f.write("more\n");
                        f.close();
                        ::usleep(300 * 1000);
                    }
                }
                return QStringLiteral("0");
            },
            k_bound_s);
        QVERIFY2(answer.ran, qPrintable(answer.text));
        QCOMPARE(answer.text, QStringLiteral("0"));
        QVERIFY(took.elapsed() >= 2000 * k_bound_s);
    }

    // A program the test waits for that stands still, not ending or saying
    // nothing, fails the row once it has not moved for its bound, naming the
    // row, what the program was there for and where it waits, and is gone.
    void a_program_waited_for_in_vain_is_named_and_ended_data()
    {
        QTest::addColumn<bool>("to_finish");
        QTest::newRow("its end") << true;
        QTest::newRow("a word from it") << false;
    }
    void a_program_waited_for_in_vain_is_named_and_ended()
    {
        QFETCH(bool, to_finish);
        QProcess sleeper;
        sleeper.setChildProcessModifier(End_With_Test());
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(sleeper.waitForStarted());
        const QString text = to_finish
                                 ? Wait_For_Finished(sleeper, QStringLiteral("a sleeper"), 1)
                                 : Wait_For_Ready_Read(sleeper, QStringLiteral("a sleeper"), 1);
        for (const QString &part :
             {QStringLiteral("tst_test_ends::a_program_waited_for_in_vain_is_named_and_ended(") +
                  QString::fromUtf8(QTest::currentDataTag()) + QLatin1Char(')'),
              QStringLiteral("a sleeper: the program did not ") +
                  (to_finish ? QStringLiteral("end") : QStringLiteral("say anything")) +
                  QStringLiteral(": it had not moved for 1 s; it was in: "),
              QStringLiteral("\"sleep\" waiting in "), QStringLiteral("nanosleep")})
            QVERIFY2(text.contains(part), qPrintable(part + " is not in: " + text));
        QCOMPARE(sleeper.state(), QProcess::NotRunning);
        QCOMPARE(sleeper.exitStatus(), QProcess::CrashExit);
    }

    // The tests that start servers or change their folders, killed with
    // SIGKILL a while after their start (as a CI time limit kills them): one
    // as soon as its X server listens, one in a forked child at work, one
    // through the CTest that runs it.
    // Once what they left has ended and their watches are done, no process
    // they started runs and no folder, mount, shared memory, or X server
    // socket or lock of theirs is left. Every process
    // they start and leave behind comes to this one (a subreaper), and every
    // process seen in their trees while they ran is looked for, so none can
    // hide. Each row looks at one kind of thing left; the kills are made once,
    // for all of them.
    void a_killed_test_leaves_nothing_data()
    {
        QTest::addColumn<int>("what");
        QTest::newRow("no process") << 0;
        QTest::newRow("no folder, mount or shared memory") << 1;
        QTest::newRow("no X server socket or lock") << 2;
        QTest::newRow("no forked child at work") << 3;
        QTest::newRow("no test of a killed CTest") << 4;
    }
    void a_killed_test_leaves_nothing()
    {
        QFETCH(int, what);
        if (!kills_.made)
            kill_the_tests();
        QVERIFY2(kills_.not_made.isEmpty(), qPrintable(kills_.not_made));
        const QStringList found = QList<QStringList>{kills_.processes, kills_.folders,
                                                     kills_.x_servers, kills_.forked_child,
                                                     kills_.ctest}[what];
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    }

    // A test killed together with its X server once it has named its
    // display: its process group killed at once (SIGKILL), as a group kill or
    // the out-of-memory killer ends them, so that the server has no time to
    // remove its lock and socket. Once the server's watch has done, neither
    // is left. Where another server has taken the display's number before
    // the watch got to it (the watches held stopped until then, as a busy
    // machine may hold them), that server's socket and lock stay, and it is
    // still reached there. Its socket, made afresh where the killed one's
    // was, is the same file by device and inode as the killed one on a file
    // system that gives a freed inode's number again at once (ext4 does),
    // where only the listening sockets tell the two apart.
    void a_test_killed_with_its_x_server_leaves_nothing_data()
    {
        QTest::addColumn<bool>("number_taken");
        QTest::newRow("alone") << false;
        QTest::newRow("its display's number taken by another server") << true;
    }
    void a_test_killed_with_its_x_server_leaves_nothing()
    {
        QFETCH(bool, number_taken);
        QVERIFY(dir_.isValid());
        // The other server's socket takes the killed one's inode only where
        // no file of a lower inode was removed in the meantime (another
        // test's, on a busy machine), and the number only where no server
        // of another test took it first: the case is made again until both
        // hold.
        constexpr int k_tries = 10;
        int tries = 0;
        QString not_made;
        while (tries < k_tries && (tries == 0 || Hard_Bound_S() >= 30)) {
            not_made.clear();
            kill_with_x_server(number_taken, ++tries, not_made);
            if (QTest::currentTestFailed() || not_made.isEmpty())
                return;
        }
        QSKIP(qPrintable(QStringLiteral("the case was not made in %1 tries (as many as the "
                                        "test's limit left time for); the last time %2")
                             .arg(tries)
                             .arg(not_made)));
    }

    // An X server killed as it starts, while the keymap compiler it runs (a
    // child of its, through a shell) holds the server's listening sockets,
    // which stay bound at its display's socket once the server is gone: the
    // compiler waits on a keymap file that gives nothing until this test
    // ends (a pipe whose writing end the test alone holds), so however the
    // test ends, the compiler ends with it. The server's watch, told the
    // display or taking it from the server itself, knows those sockets for
    // the server's own and removes the socket, as no other server listens
    // there, and leaves nothing aside.
    void an_x_server_killed_while_its_child_holds_its_sockets_leaves_none_data()
    {
        QTest::addColumn<bool>("told");
        QTest::newRow("its display told to the watch") << true;
        QTest::newRow("its display taken from the server") << false;
    }
    void an_x_server_killed_while_its_child_holds_its_sockets_leaves_none()
    {
        QFETCH(bool, told);
        const QDir system(QStringLiteral("/usr/share/X11/xkb"));
        if (!system.exists(QStringLiteral("keycodes/evdev")))
            QSKIP("no keyboard data in /usr/share/X11/xkb");
        // The system's keyboard data, but for the keycodes file the server's
        // keymap names first.
        Watched_Temporary_Dir keys;
        QVERIFY2(keys.isValid(), qPrintable(keys.errorString()));
        for (const QString &entry : system.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (entry != QLatin1String("keycodes"))
                QVERIFY(QFile::link(system.filePath(entry), keys.filePath(entry)));
        QVERIFY(QDir().mkpath(keys.filePath(QStringLiteral("keycodes"))));
        const QDir codes(system.filePath(QStringLiteral("keycodes")));
        for (const QString &entry : codes.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (entry != QLatin1String("evdev"))
                QVERIFY(QFile::link(codes.filePath(entry),
                                    keys.filePath(QStringLiteral("keycodes/") + entry)));
        const QByteArray evdev = QFile::encodeName(keys.filePath(QStringLiteral("keycodes/evdev")));
        QCOMPARE(::mkfifo(evdev.constData(), 0600), 0);
        const int writer = ::open(evdev.constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(writer >= 0);

        // The compiler, orphaned with the server, comes to this process.
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        pid_t server = -1;
        X_Socket x;
        auto watch = std::make_unique<X_Server_Watch>();
        const auto clean_up = qScopeGuard([&] {
            ::close(writer); // the compiler reads its file's end, and ends
            watch.reset();   // the server's watch kills it
            const QDeadlineTimer deadline(qint64(Hard_Bound_S()) * 1000);
            reap_every_child();
            while (!children_of_this_process().isEmpty() && !deadline.hasExpired()) {
                QTest::qWait(20);
                reap_every_child();
            }
            for (const pid_t c : children_of(::getpid()))
                ::kill(c, SIGKILL);
            QTest::qWait(100);
            reap_every_child();
            ::prctl(PR_SET_CHILD_SUBREAPER, 0);
            // What a failed row found left goes, only what the server made.
            if (!x.number.isEmpty() && !x.server.runs() && x.there() &&
                !bound_sockets().values().contains(QFile::encodeName(x.path())))
                QFile::remove(x.path());
        });
        const pid_t test = ::getpid();
        const QByteArray xkbdir = QFile::encodeName(keys.path());
        server = ::fork();
        if (server == 0) {
            End_With_Test_In_Child(test, SIGTERM);
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, STDIN_FILENO);
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            ::execlp("Xvfb", "Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                     "320x240x24", "-xkbdir", xkbdir.constData(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        QVERIFY(server > 0);
        watch->watch(server);

        // Its sockets bound, and held by the compiler too.
        const QDeadlineTimer deadline(qint64(Hard_Bound_S()) * 1000);
        QList<Seen> compiler;
        for (;;) {
            const Proc p = proc(server);
            const QList<QByteArray> own = sockets_held_by(server);
            const QHash<QByteArray, QByteArray> bound = bound_sockets();
            QByteArray name;
            for (const QByteArray &socket : own)
                if (bound.value(socket).startsWith("/tmp/.X11-unix/X"))
                    name = bound.value(socket);
            QList<pid_t> under = children_of(server);
            for (qsizetype at = 0; at < under.size() && under.size() < 100; ++at)
                under << children_of(under[at]);
            compiler.clear();
            for (const pid_t c : std::as_const(under))
                if (std::any_of(own.cbegin(), own.cend(), [&](const QByteArray &socket) {
                        return sockets_held_by(c).contains(socket);
                    }))
                    compiler << Seen{c, proc(c).start, command_of(c)};
            if (!name.isEmpty() && !compiler.isEmpty()) {
                x = X_Socket{Seen{server, p.start, command_of(server)}, name.mid(16),
                             file_id(QString::fromLatin1(name)),
                             birth_of(QString::fromLatin1(name))};
                break;
            }
            int status = 0;
            if (::waitpid(server, &status, WNOHANG) == server) {
                const pid_t ended = server;
                server = -1;
                if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
                    QSKIP("Xvfb is not installed");
                QFAIL(qPrintable(QStringLiteral("the X server %1 ended as it started (status %2)")
                                     .arg(ended)
                                     .arg(status)));
            }
            QVERIFY2(!deadline.hasExpired(),
                     "the X server's keymap compiler did not hold its sockets in the test's "
                     "limit");
            QTest::qWait(20);
        }
        // Read while the server ran: its own.
        QVERIFY2(x.server.runs() && !x.file.isEmpty(),
                 qPrintable(QStringLiteral("the X server %1 ended as it started").arg(server)));
        if (told)
            watch->serves(x.number);
        const Seen watcher = x_server_watch_of(server);
        QVERIFY2(watcher.pid > 0,
                 qPrintable(QStringLiteral("no watch ran over the X server %1").arg(server)));
        // Done with it: the watch kills the server and removes what it left.
        watch.reset();
        while (watcher.runs()) {
            reap_every_child();
            QVERIFY2(!deadline.hasExpired(),
                     qPrintable(QStringLiteral("the X server's watch %1 had not done in the "
                                               "test's limit")
                                    .arg(watcher.pid)));
            QTest::qWait(20);
        }
        QVERIFY2(!x.server.runs(), qPrintable(QStringLiteral("the X server %1 still ran once its "
                                                             "watch had done")
                                                  .arg(server)));
        // The case made: the compiler held the sockets all along.
        QStringList holding;
        for (const Seen &c : std::as_const(compiler))
            if (c.runs() && holds_socket_at(c.pid, x.path()))
                holding << QStringLiteral("%1 (%2)").arg(c.pid).arg(QString::fromLocal8Bit(
                    read_small(QStringLiteral("/proc/%1/comm").arg(c.pid)).trimmed()));
        QVERIFY2(!holding.isEmpty(),
                 "the X server's keymap compiler ended before the watch had done: the case was "
                 "not made");
        QStringList wrong;
        if (x.there())
            wrong << QStringLiteral("its watch left %1, while %2 held its sockets")
                         .arg(x.told(), holding.join(QStringLiteral(", ")));
        const QString aside = QStringLiteral("/tmp/.X11-unix/.X%1-gone.%2")
                                  .arg(QString::fromLatin1(x.number))
                                  .arg(watcher.pid);
        if (QFileInfo::exists(aside))
            wrong << QStringLiteral("its watch left %1").arg(aside);
        if (Read_Lock(x.lock()) == QByteArray::number(server))
            wrong << QStringLiteral("its watch left %1, the lock of the server").arg(x.lock());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

private:
    Kill_Findings kills_;

    void kill_the_tests()
    {
        kills_.made = true;
        if (!dir_.isValid() || ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
            kills_.not_made = QStringLiteral("no folder for the runs, or this test cannot take "
                                             "in what they leave (a subreaper)");
            return;
        }
        const auto no_reaper = qScopeGuard([] { ::prctl(PR_SET_CHILD_SUBREAPER, 0); });
        QList<Killed_Run> runs = {
            {TAVRO_PROGRAM_AS_STARTED, {}, 2000},
            {TAVRO_PROGRAM_AS_STARTED, {}, 6000},
            {TAVRO_PROGRAM_AS_STARTED, {}, 0, Kill::X_Listening},
            // Whole, not one of its parts: a part may end within 6 s on an
            // idle machine, before it is killed.
            {TAVRO_RECORD_MAIL_CUTS, {}, 2000},
            {TAVRO_RECORD_MAIL_CUTS, {}, 6000},
            // In a row, most of the time: with a folder made read-only (as
            // root, immutable), or a full disk mounted in its folder. A part
            // ends in about 2.5 s and the whole test in about 6 s on a quiet
            // machine, so each is killed well before: a part early, the
            // whole test in its first and second parts.
            {TAVRO_WAYS_OUT, "read only", 1000},
            {TAVRO_WAYS_OUT, "full tmpfs", 1000},
            {TAVRO_WAYS_OUT, {}, 2000},
            {TAVRO_WAYS_OUT, {}, 3500},
            // Each of its cases runs in a forked child: one is held at work
            // as the test is killed.
            {TAVRO_WAYS_OUT, {}, 1500, Kill::Forked_Child_Held},
            // Its display, window manager and program under way, the test
            // held as its CTest is killed.
            {TAVRO_PROGRAM_AS_STARTED, {}, 3000, Kill::Its_Ctest},
        };
        // Killed in the order of their times: a run killed after 2 s is not
        // looked at only once another has been waited for 6 s.
        std::stable_sort(runs.begin(), runs.end(), [](const Killed_Run &a, const Killed_Run &b) {
            return a.after_ms < b.after_ms;
        });
        for (int n = 0; n < runs.size(); ++n) {
            Killed_Run &r = runs[n];
            r.tmp = dir_.filePath(QStringLiteral("run%1/tmp").arg(n));
            QList<QByteArray> command = {r.program};
            if (r.how == Kill::Its_Ctest) {
                // A CTest of its own, which keeps its records apart from the
                // build's.
                const QString tests = dir_.filePath(QStringLiteral("run%1/ctest").arg(n));
                QDir().mkpath(tests);
                QFile file(tests + QStringLiteral("/CTestTestfile.cmake"));
                if (!file.open(QIODevice::WriteOnly) ||
                    file.write("add_test(killed_with_its_ctest \"" + r.program + "\")\n") < 0) {
                    kills_.not_made = QStringLiteral("no CTest file in %1").arg(tests);
                    return;
                }
                command = {TAVRO_CTEST, "--test-dir", QFile::encodeName(tests)};
            }
            if (!QDir().mkpath(r.tmp) || (r.pid = start_test(command, r.part, r.tmp)) <= 0) {
                kills_.not_made = QStringLiteral("%1 could not be started").arg(r.name());
                return;
            }
        }
        QElapsedTimer since;
        since.start();
        QList<Killed_Run *> running;
        for (Killed_Run &r : runs)
            running << &r;
        while (!running.isEmpty() && kills_.not_made.isEmpty()) {
            for (qsizetype at = 0; at < running.size();) {
                Killed_Run &r = *running[at];
                r.look();
                int status = 0;
                if (::waitpid(r.pid, &status, WNOHANG) != 0) {
                    kills_.not_made = QStringLiteral("%1 ended before it was killed, %2 ms after "
                                                     "its start%3: see %4")
                                          .arg(r.name())
                                          .arg(since.elapsed())
                                          .arg(r.how == Kill::Forked_Child_Held &&
                                                       since.elapsed() >= r.after_ms
                                                   ? QStringLiteral(", with no forked child at "
                                                                    "work met")
                                                   : QString())
                                          .arg(r.tmp + "/../out");
                    break;
                }
                if (since.elapsed() < r.after_ms ||
                    (r.how == Kill::X_Listening && r.sockets.isEmpty())) {
                    ++at;
                    continue;
                }
                if (r.how == Kill::Forked_Child_Held || r.how == Kill::Its_Ctest) {
                    const pid_t held = r.how == Kill::Forked_Child_Held
                                           ? forked_child_at_work(r.pid)
                                           : test_at_work(r.pid, r.program);
                    const Proc p = proc(held);
                    r.held = Seen{held, p.start, command_of(held)};
                    // None yet, or it ended first: looked for again.
                    if (held <= 0 || !p.there || !hold(r.held)) {
                        r.held = {};
                        ++at;
                        continue;
                    }
                }
                ::kill(r.pid, SIGKILL);
                while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
                }
                if (r.held.pid > 0 && !ended_with_its_parent(r.held)) {
                    (r.how == Kill::Its_Ctest ? kills_.ctest : kills_.forked_child)
                        << QStringLiteral("%1: %2 %3 ran on once %4 was gone")
                               .arg(r.name(),
                                    r.how == Kill::Its_Ctest ? QStringLiteral("the test")
                                                             : QStringLiteral("its forked child"),
                                    QString::number(r.held.pid) + QLatin1Char(' ') +
                                        r.held.command,
                                    r.how == Kill::Its_Ctest ? QStringLiteral("its CTest")
                                                             : QStringLiteral("the test"));
                    // Ended here, so the rest of what it left is looked at.
                    if (r.held.runs())
                        ::kill(r.held.pid, SIGKILL);
                }
                running.removeAt(at);
            }
            QTest::qWait(20);
        }
        for (Killed_Run *r : std::as_const(running)) {
            ::kill(r->pid, SIGKILL);
            ::waitpid(r->pid, nullptr, 0);
        }
        // Looked at once what the runs left has ended and the watches they
        // started (they come to this one once their starters are gone) have
        // done their work, which takes seconds on a busy machine; a process
        // that never ends is waited for only as long as the test's limit
        // leaves time to tell it.
        const auto any_runs = [&] {
            reap_every_child();
            if (!children_of_this_process().isEmpty())
                return true;
            for (const Killed_Run &r : std::as_const(runs))
                for (const Seen &s : r.seen)
                    if (s.runs())
                        return true;
            return false;
        };
        QElapsedTimer after_kills;
        after_kills.start();
        const qint64 bound_ms = qint64(Hard_Bound_S()) * 1000;
        while (any_runs() && after_kills.elapsed() < bound_ms)
            QTest::qWait(50);
        const QString waited =
            QStringLiteral(" (still there %1 s after the kills, when the test's limit left no "
                           "more time to wait for them)")
                .arg(after_kills.elapsed() / 1000);

        // Processes: what came to this one, and what was seen in the runs'
        // trees, still running.
        QStringList left = children_of_this_process();
        QList<Seen> to_end;
        for (const Killed_Run &r : std::as_const(runs))
            for (const Seen &s : r.seen)
                if (s.runs()) {
                    to_end << s;
                    const QString line = QString::number(s.pid) + QLatin1Char(' ') + s.command;
                    left.removeAll(QString::number(s.pid) + QLatin1Char(' ') + command_of(s.pid));
                    left << line + QStringLiteral(" (of %1)").arg(r.name());
                }
        if (!left.isEmpty())
            kills_.processes << QStringLiteral("processes left: ") +
                                    left.join(QStringLiteral(" | ")) + waited;

        // Folders, mounts and shared memory.
        for (const Killed_Run &r : std::as_const(runs)) {
            const QStringList files = left_in(r.tmp);
            if (!files.isEmpty())
                kills_.folders << QStringLiteral("%1 left %2 in its temporary folder")
                                      .arg(r.name(), files.join(QStringLiteral(", ")));
            for (const Seen &s : r.seen) {
                const QStringList shared =
                    QDir(QStringLiteral("/dev/shm"))
                        .entryList({QStringLiteral("tavro-mail-%1-*").arg(s.pid)},
                                   QDir::AllEntries | QDir::NoDotAndDotDot);
                if (!shared.isEmpty())
                    kills_.folders << QStringLiteral("%1 left /dev/shm/%2")
                                          .arg(r.name(), shared.join(QLatin1Char(',')));
            }
        }
        QFile mounts(QStringLiteral("/proc/self/mountinfo"));
        if (mounts.open(QIODevice::ReadOnly))
            for (const QByteArray &line : mounts.readAll().split('\n'))
                if (line.split(' ').value(4).startsWith(QFile::encodeName(dir_.path())))
                    kills_.folders << QStringLiteral("left mounted: ") + QString::fromLocal8Bit(line);

        // The X servers' sockets and locks, of the runs' own servers only:
        // other tests on the machine run X servers of their own.
        QList<X_Socket> left_sockets;
        for (const Killed_Run &r : std::as_const(runs))
            for (const X_Socket &x : r.sockets) {
                if (x.server.runs())
                    continue; // a process left, told above
                if (x.left()) {
                    left_sockets << x;
                    kills_.x_servers
                        << QStringLiteral("%1 left %2, which is gone").arg(r.name(), x.told());
                }
                if (Read_Lock(x.lock()) == QByteArray::number(x.server.pid))
                    kills_.x_servers << QStringLiteral("%1 left %2, of its X server %3, which "
                                                       "is gone")
                                            .arg(r.name(), x.lock())
                                            .arg(x.server.pid);
            }

        // What was left goes, only what the runs made.
        for (const Seen &s : std::as_const(to_end))
            if (s.runs())
                ::kill(s.pid, SIGKILL);
        for (const QString &pid : children_of_this_process())
            ::kill(pid.section(QLatin1Char(' '), 0, 0).toInt(), SIGKILL);
        QTest::qWait(500);
        reap_every_child();
        for (const X_Socket &x : std::as_const(left_sockets))
            if (x.left())
                QFile::remove(x.path());
    }

    // tst_program_as_started killed with its X server once its display is
    // named; with number_taken, another server takes the display's number
    // before the watches go on. not_made: why the case was not made, when
    // it was not (another test's server took the number, or the other
    // server's socket is not the same file as the killed one's).
    void kill_with_x_server(bool number_taken, int attempt, QString &not_made)
    {
        // What the killed test leaves, its watches among it, comes to this
        // process.
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        Killed_Run run{TAVRO_PROGRAM_AS_STARTED, {}, 0, Kill::With_X_Server};
        run.tmp =
            dir_.filePath(QStringLiteral("with-x-server-%1-%2/tmp")
                              .arg(number_taken ? QStringLiteral("taken") : QStringLiteral("alone"))
                              .arg(attempt));
        const QString out = QDir::cleanPath(run.tmp + QStringLiteral("/../out"));
        bool killed = false;
        X_Socket x;       // the killed server's socket
        Seen watch;       // the killed server's
        QList<Seen> held; // the test's watches, held stopped
        Resume_Watch resume; // they go on however this test ends
        QList<Seen> left; // what came to this process at the kill
        pid_t other = -1; // the server that takes the number
        std::unique_ptr<X_Server_Watch> other_watch;
        const auto clean_up = qScopeGuard([&] {
            if (run.pid > 0 && !killed) {
                ::kill(-run.pid, SIGKILL);
                ::waitpid(run.pid, nullptr, 0);
            }
            for (const Seen &s : std::as_const(held))
                if (s.runs())
                    ::kill(s.pid, SIGCONT);
            resume.resume();
            if (other > 0) {
                ::kill(other, SIGTERM);
                ::waitpid(other, nullptr, 0);
            }
            other_watch.reset(); // finds the server gone, what it made removed by it
            for (const Seen &s : std::as_const(run.seen))
                if (s.runs())
                    ::kill(s.pid, SIGKILL);
            ::prctl(PR_SET_CHILD_SUBREAPER, 0);
            // The watches that came to this process end within a second or
            // so.
            const QDeadlineTimer deadline(qint64(Hard_Bound_S()) * 1000);
            reap_every_child();
            while (!children_of_this_process().isEmpty() && !deadline.hasExpired()) {
                QTest::qWait(20);
                reap_every_child();
            }
            // What a failed row found left goes, only what the killed server
            // made.
            if (!x.number.isEmpty() && !x.server.runs()) {
                if (x.left())
                    QFile::remove(x.path());
                if (Read_Lock(x.lock()) == QByteArray::number(x.server.pid))
                    QFile::remove(x.lock());
            }
        });
        QVERIFY(QDir().mkpath(run.tmp));
        const QList<pid_t> before = children_of(::getpid());
        run.pid = start_test({run.program}, {}, run.tmp, true);
        QVERIFY2(run.pid > 0, qPrintable(run.name() + QStringLiteral(": could not be started")));

        const QDeadlineTimer deadline(qint64(Hard_Bound_S()) * 1000);
        QElapsedTimer since;
        since.start();
        const auto too_late = [&](const QString &what) {
            return QStringLiteral("%1: %2 %3 s after its start, when the test's limit left no "
                                  "more time to wait (see %4)")
                .arg(run.name(), what)
                .arg(since.elapsed() / 1000)
                .arg(out)
                .toLocal8Bit();
        };
        // Its display named: the window manager it starts on it runs.
        for (;;) {
            run.look();
            if (!run.sockets.isEmpty() && child_running(run.pid, "openbox") > 0)
                break;
            QVERIFY2(::waitpid(run.pid, nullptr, WNOHANG) == 0,
                     qPrintable(run.name() +
                                QStringLiteral(": the test ended before its window manager ran "
                                               "on its display (see %1)")
                                    .arg(out)));
            QVERIFY2(!deadline.hasExpired(),
                     too_late(QStringLiteral("no window manager ran on its display")).constData());
            QTest::qWait(20);
        }
        x = run.sockets.first();
        // The watches the test started, which came to this process, run
        // their scripts once none of them is a copy of the test's program.
        const QByteArray program = exe_of(run.pid);
        const auto watch_starting = [&] {
            for (const pid_t c : children_of(::getpid()))
                if (c != run.pid && exe_of(c) == program)
                    return true;
            return false;
        };
        while (watch_starting()) {
            QVERIFY2(!deadline.hasExpired(),
                     too_late(QStringLiteral("its watches had not started")).constData());
            QTest::qWait(20);
        }
        watch = x_server_watch_of(x.server.pid);
        if (number_taken) {
            QVERIFY2(watch.pid > 0,
                     qPrintable(
                         run.name() +
                         QStringLiteral(": no watch ran over its X server %1").arg(x.server.pid)));
            // Its folder watches too: a file they remove frees an inode that
            // the other server's socket would take first. Watched before
            // they are held: killed at any moment, this test leaves none of
            // them stopped.
            for (const pid_t c : children_of(::getpid())) {
                const Proc p = proc(c);
                if (c != run.pid && !before.contains(c) && p.there)
                    held << Seen{c, p.start, command_of(c)};
            }
            QList<pid_t> to_hold;
            for (const Seen &s : std::as_const(held))
                to_hold << s.pid;
            resume.watch(to_hold);
            for (const Seen &s : std::as_const(held))
                QVERIFY2(hold(s),
                         qPrintable(run.name() + QStringLiteral(": its watch %1 ended before it "
                                                                "was killed")
                                                     .arg(s.pid)));
        }

        ::kill(-run.pid, SIGKILL);
        while (::waitpid(run.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        killed = true;
        QElapsedTimer after_kill;
        after_kill.start();
        for (const pid_t c : children_of(::getpid())) {
            const Proc p = proc(c);
            if (p.there && p.state != 'Z' && p.state != 'X')
                left << Seen{c, p.start, command_of(c)};
        }
        while (x.server.runs()) {
            reap_every_child();
            QVERIFY2(!deadline.hasExpired(),
                     too_late(QStringLiteral("its X server %1 still ran, killed").arg(x.server.pid))
                         .constData());
            QTest::qWait(20);
        }
        reap_every_child();

        // Another server takes the number while the watches stand held.
        QByteArray other_file;
        QByteArray other_lock;
        if (number_taken) {
            other = start_x_server(x.number);
            QVERIFY2(other > 0, "no process for another X server");
            other_watch = std::make_unique<X_Server_Watch>();
            other_watch->watch(other);
            int status = 0;
            while (!holds_socket_at(other, x.path())) {
                if (::waitpid(other, &status, WNOHANG) == other) {
                    other = -1;
                    const QString why =
                        QStringLiteral("another X server could not take :%1 once %2 was gone "
                                       "(%3)")
                            .arg(QString::fromLatin1(x.number))
                            .arg(x.server.pid)
                            .arg(WIFEXITED(status) && WEXITSTATUS(status) == 127
                                     ? QStringLiteral("Xvfb is not installed")
                                     : QStringLiteral("it ended with status %1").arg(status));
                    // A server of another test's that listens there now.
                    QVERIFY2(bound_sockets().values().contains(QFile::encodeName(x.path())),
                             qPrintable(why + QStringLiteral(", and no server listens there")));
                    not_made = why + QStringLiteral(": another test's server took it first");
                    return;
                }
                QVERIFY2(!deadline.hasExpired(),
                         too_late(QStringLiteral("another X server did not listen at :%1 yet")
                                      .arg(QString::fromLatin1(x.number)))
                             .constData());
                QTest::qWait(20);
            }
            other_watch->serves(x.number);
            other_file = file_id(x.path());
            other_lock = Read_Lock(x.lock());
            if (other_file != x.file)
                not_made = QStringLiteral("the socket of another X server that took :%1 was "
                                          "another file than the one %2 made: a file of a lower "
                                          "inode was removed meanwhile")
                               .arg(QString::fromLatin1(x.number))
                               .arg(x.server.pid);
            for (const Seen &s : std::as_const(held))
                ::kill(s.pid, SIGCONT);
            resume.resume();
        }

        // Looked at once the watch has done and what the killed test left
        // has ended (its other watches among it).
        const auto any_runs = [&] {
            for (const Seen &s : std::as_const(left))
                ::waitpid(s.pid, nullptr, WNOHANG);
            if (watch.runs())
                return true;
            for (const QList<Seen> &processes : {left, run.seen})
                for (const Seen &s : processes)
                    if (s.runs())
                        return true;
            return false;
        };
        while (any_runs()) {
            QVERIFY2(!deadline.hasExpired(),
                     qPrintable(run.name() +
                                QStringLiteral(": what it left, its X server's watch %1 among "
                                               "it, still ran %2 s after the kill, when the "
                                               "test's limit left no more time to wait for it")
                                    .arg(watch.pid)
                                    .arg(after_kill.elapsed() / 1000)));
            QTest::qWait(20);
        }

        QStringList wrong;
        const QString aside = QStringLiteral("/tmp/.X11-unix/.X%1-gone.%2")
                                  .arg(QString::fromLatin1(x.number))
                                  .arg(watch.pid);
        if (watch.pid > 0 && QFileInfo::exists(aside))
            wrong << QStringLiteral("its X server's watch left %1").arg(aside);
        if (!number_taken) {
            if (x.left())
                wrong << QStringLiteral("it left %1, which is gone%2")
                             .arg(x.told())
                             .arg(watch.pid > 0 ? QString()
                                                : QStringLiteral(" (no watch ran over it)"));
            if (Read_Lock(x.lock()) == QByteArray::number(x.server.pid))
                wrong << QStringLiteral("it left %1, the lock of its X server %2, which is gone")
                             .arg(x.lock())
                             .arg(x.server.pid);
        } else {
            const QString which =
                QStringLiteral("another X server %1 that took the number, its socket %2 the "
                               "one %3 made")
                    .arg(other)
                    .arg(not_made.isEmpty() ? QStringLiteral("the same file as")
                                            : QStringLiteral("another file than"))
                    .arg(x.server.pid);
            const QByteArray now = file_id(x.path());
            if (now != other_file)
                wrong << QStringLiteral("the watch of the killed one %1 %2, the socket of %3")
                             .arg(now.isEmpty() ? QStringLiteral("removed")
                                                : QStringLiteral("put another file in place of"),
                                  x.path(), which);
            else if (!holds_socket_at(other, x.path()) || !reaches(x.path()))
                wrong << QStringLiteral("%1, is no longer reached at %2").arg(which, x.path());
            if (Read_Lock(x.lock()) != other_lock)
                wrong << QStringLiteral("the lock %1 of %2, \"%3\", is now \"%4\"")
                             .arg(x.lock(), which, QString::fromLatin1(other_lock),
                                  QString::fromLatin1(Read_Lock(x.lock())));
        }
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(run.name() + QStringLiteral(": ") + wrong.join(QStringLiteral("; "))));
    }
};

TAVRO_TEST_MAIN(Tst_Test_Ends)
#include "tst_test_ends.moc"
