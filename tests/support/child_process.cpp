#include "child_process.h"

#include "test_ends.h"

#include "platform/picture_cache.h"
#include "store/item_rec.h"
#include "store/state/shell_state.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>

#include <cerrno>
#include <malloc.h>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// How long the threads that have ended may take over their last clean-up:
// far more than they need, so that only a thread that does not end at all
// keeps a child from being started.
constexpr int k_thread_end_limit_ms = 20000;

qint64 now_ms()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// "test::function(row)", for messages.
QString test_place()
{
    const QString test = QFileInfo(QString::fromLocal8Bit(QTest::currentAppName())).fileName();
    const char *function = QTest::currentTestFunction();
    const char *row = QTest::currentDataTag();
    return QStringLiteral("%1::%2(%3)")
        .arg(test, QString::fromUtf8(function ? function : ""), QString::fromUtf8(row ? row : ""));
}

// Every thread of this process that has work to end is told to end, and this
// waits until the system no longer runs any of them.
bool wait_for_ending_threads(QString *error)
{
    // waitForDone also ends a pool's idle threads; those of a pool the child
    // went on counting would be handed work and never do it.
    QThreadPool::globalInstance()->waitForDone();
    Finish_Record_Threads();
    if (G_Picture_Cache)
        G_Picture_Cache->wait_for_prefetches();
    const qint64 until = now_ms() + k_thread_end_limit_ms;
    for (;;) {
        const QStringList ending = Ending_Threads();
        if (ending.isEmpty())
            return true;
        if (now_ms() > until) {
            *error = QStringLiteral("%1: no child started: threads of this process still ran "
                                    "after %2 s: %3")
                         .arg(test_place())
                         .arg(k_thread_end_limit_ms / 1000)
                         .arg(ending.join(QStringLiteral(", ")));
            return false;
        }
        ::usleep(2000);
    }
}

// A thread's summary from the debugger's backtrace lines of it.
QString frames_of(const QStringList &lines)
{
    static const QRegularExpression frame(
        QStringLiteral("^#\\d+\\s+(?:0x[0-9a-f]+ in )?(.+?)(?: \\(.*)?$"));
    QStringList calls;
    for (const QString &line : lines)
        if (const QRegularExpressionMatch m = frame.match(line); m.hasMatch())
            calls << m.captured(1);
    return calls.join(QStringLiteral(" < "));
}

// Milliseconds since this process started, as the kernel counts it.
qint64 own_age_ms()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // "pid (name) state ...": field 22, the start in clock ticks since boot.
    const QList<QByteArray> after = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (after.size() < 20)
        return 0;
    timespec boot{};
    ::clock_gettime(CLOCK_BOOTTIME, &boot);
    const qint64 started_ms = after[19].toLongLong() * 1000 / ::sysconf(_SC_CLK_TCK);
    return qint64(boot.tv_sec) * 1000 + boot.tv_nsec / 1000000 - started_ms;
}

// The fields of /proc/<pid>/stat (or of a thread's) after the name, the
// state first; empty when the process is gone.
QList<QByteArray> stat_fields(const QString &path)
{
    QFile stat(path);
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2).split(' ');
}

QByteArray read_small(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// child and the processes it started, itself first.
QList<pid_t> process_tree(pid_t child)
{
    QList<pid_t> tree = {child};
    for (qsizetype at = 0; at < tree.size() && tree.size() < 200; ++at) {
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(tree[at]));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QByteArray &pid :
                 read_small(tasks.filePath(task + QStringLiteral("/children"))).split(' '))
                if (!pid.isEmpty())
                    tree << pid_t(pid.toInt());
    }
    return tree;
}

// The names of the system calls a waiting thread is most often found in.
QString syscall_name(long number)
{
    switch (number) {
    case 0: return QStringLiteral("read");
    case 1: return QStringLiteral("write");
    case 7: return QStringLiteral("poll");
    case 23: return QStringLiteral("select");
    case 35: return QStringLiteral("nanosleep");
    case 43: return QStringLiteral("accept");
    case 42: return QStringLiteral("connect");
    case 45: return QStringLiteral("recvfrom");
    case 47: return QStringLiteral("recvmsg");
    case 61: return QStringLiteral("wait4");
    case 202: return QStringLiteral("futex");
    case 230: return QStringLiteral("clock_nanosleep");
    case 232: return QStringLiteral("epoll_wait");
    case 247: return QStringLiteral("waitid");
    case 270: return QStringLiteral("pselect6");
    case 271: return QStringLiteral("ppoll");
    case 281: return QStringLiteral("epoll_pwait");
    default: return QStringLiteral("system call %1").arg(number);
    }
}

// Where the kernel has each thread of one process: running, or the kernel
// function and the system call it waits in.
QString kernel_word(pid_t pid)
{
    QStringList threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QList<QByteArray> fields = stat_fields(tasks.filePath(task + QStringLiteral("/stat")));
        if (fields.isEmpty())
            continue;
        const QString name = QString::fromLocal8Bit(read_small(tasks.filePath(task + "/comm")));
        const char state = fields[0].isEmpty() ? '?' : fields[0][0];
        QString where;
        if (state == 'R') {
            where = QStringLiteral("running");
        } else {
            const QByteArray wchan = read_small(tasks.filePath(task + QStringLiteral("/wchan")));
            const QByteArray call = read_small(tasks.filePath(task + QStringLiteral("/syscall")));
            bool is_call = false;
            const long number = call.split(' ').value(0).toLong(&is_call);
            where = state == 'T' || state == 't' ? QStringLiteral("stopped")
                    : state == 'D'               ? QStringLiteral("waiting on a device")
                                                 : QStringLiteral("waiting");
            if (!wchan.isEmpty() && wchan != "0")
                where += QStringLiteral(" in %1").arg(QString::fromLatin1(wchan));
            if (is_call && number >= 0)
                where += QStringLiteral(" (%1)").arg(syscall_name(number));
        }
        threads << QStringLiteral("\"%1\" %2").arg(name, where);
    }
    return threads.join(QStringLiteral(", "));
}

// Where a child that is given up on was: its threads as the kernel has them,
// the processes it started, and its threads' calls as the debugger reads
// them, then how much it had done.
QString where_child_was(pid_t child, const Child_Motion &motion, qint64 still_ms)
{
    return QStringLiteral("%1 (it had used %2 s of processor time and read or written %3 "
                          "bytes, the last of it %4 s before)")
        .arg(What_Child_Does(child))
        .arg(double(motion.cpu_ticks) / double(::sysconf(_SC_CLK_TCK)), 0, 'f', 2)
        .arg(motion.io_bytes)
        .arg(double(still_ms) / 1000.0, 0, 'f', 1);
}

// Watches a child while a wait for it goes on: whether it still moves, and
// when to give up on it.
struct Motion_Watch {
    pid_t child;
    int still_limit_s;
    int hard_s = Hard_Bound_S();
    qint64 started = now_ms();
    qint64 last_moved = started;
    qint64 last_sample = started;
    Child_Motion motion = Motion_Of(child);

    Motion_Watch(pid_t c, int limit_s) : child(c), still_limit_s(limit_s) {}
    // Sampled at most once a second, or at once where the waiting saw it move.
    void moved() { last_moved = now_ms(); }
    void sample()
    {
        const qint64 now = now_ms();
        if (now - last_sample < 1000)
            return;
        last_sample = now;
        const Child_Motion m = Motion_Of(child);
        if (!(m == motion))
            last_moved = now;
        motion = m;
    }
    // Empty while the wait goes on; else why it is given up.
    QString give_up() const
    {
        const qint64 now = now_ms();
        if (now - last_moved >= qint64(still_limit_s) * 1000)
            return QStringLiteral("it had not moved for %1 s").arg(still_limit_s);
        if (now - started >= qint64(hard_s) * 1000)
            return QStringLiteral("it was still at work after %1 s, the most the test's "
                                  "time limit leaves")
                .arg(hard_s);
        return {};
    }
    // How long the next wait may take before a sample is due.
    int slice_ms() const { return 250; }
};

} // namespace

namespace {

// What is left of the test's own CTest limit (TAVRO_TEST_LIMIT; 120 s when
// run by hand), in seconds.
int limit_left_s()
{
    bool given = false;
    int limit_s = qEnvironmentVariableIntValue("TAVRO_TEST_LIMIT", &given);
    if (!given || limit_s <= 0)
        limit_s = 120;
    return limit_s - int(own_age_ms() / 1000);
}

} // namespace

int Hard_Bound_S()
{
    // Room to ask the debugger where the child was and to end the row.
    constexpr int k_margin_s = 30;
    return qMax(5, limit_left_s() - k_margin_s);
}

Child_Motion Motion_Of(pid_t child)
{
    Child_Motion m;
    for (const pid_t pid : process_tree(child)) {
        const QList<QByteArray> fields = stat_fields(QStringLiteral("/proc/%1/stat").arg(pid));
        if (fields.size() < 15)
            continue;
        ++m.processes;
        // utime, stime, cutime, cstime (fields 14 to 17): its own time and that of
        // the children it waited for.
        for (int i = 11; i <= 14; ++i)
            m.cpu_ticks += fields[i].toLongLong();
        for (const QByteArray &line : read_small(QStringLiteral("/proc/%1/io").arg(pid)).split('\n'))
            if (line.startsWith("rchar:") || line.startsWith("wchar:"))
                m.io_bytes += line.mid(6).trimmed().toLongLong();
    }
    return m;
}

// Drops the two file-permission powers from every capability set of this
// process (a process without them is unchanged).
bool Drop_File_Override()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        auto &set = data[CAP_TO_INDEX(cap)];
        set.effective &= ~CAP_TO_MASK(cap);
        set.permitted &= ~CAP_TO_MASK(cap);
        set.inheritable &= ~CAP_TO_MASK(cap);
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

QStringList Ending_Threads()
{
    // Qt names the threads it starts after their object: its pools'
    // "Thread (pooled)", a plain or created QThread "QThread". The threads
    // that stay for the life of the process (the session bus's, the X
    // connection's, the libraries' own) carry names of their own.
    QStringList found;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly))
            continue; // gone meanwhile
        const QByteArray name = comm.readAll().trimmed();
        if (name == "Thread (pooled)" || name == "QThread")
            found << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(name), task);
    }
    return found;
}

pid_t Fork_Test_Child(const std::function<void()> &work, int limit_s, QString *error)
{
    if (!wait_for_ending_threads(error))
        return -1;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        *error = QStringLiteral("%1: no child process").arg(test_place());
        return -1;
    }
    if (child == 0) {
        // Ended with the test, however it ends; and by itself, should the
        // test be stuck and never end it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(1);
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(unsigned(limit_s));
        work();
        ::_exit(0);
    }
    return child;
}

QString What_Child_Does(pid_t child)
{
    QStringList said;
    // First what the kernel says, which takes no time: the debugger stops
    // the child while it reads it.
    const QList<pid_t> tree = process_tree(child);
    for (const pid_t pid : tree) {
        const QString word = kernel_word(pid);
        if (!word.isEmpty())
            said << (pid == child ? QStringLiteral("its threads: ")
                                  : QStringLiteral("its process %1 (%2): ")
                                        .arg(pid)
                                        .arg(QString::fromLocal8Bit(read_small(
                                            QStringLiteral("/proc/%1/cmdline").arg(pid)))
                                                 .replace(QChar(0), QChar(' '))
                                                 .trimmed()
                                                 .left(120))) +
                        word;
    }
    if (said.isEmpty())
        said << QStringLiteral("it was gone");
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (!gdb.isEmpty() && !tree.isEmpty()) {
        QProcess debugger;
        debugger.setChildProcessModifier(End_With_Test());
        debugger.start(gdb, {QStringLiteral("-p"), QString::number(child), QStringLiteral("-batch"),
                             QStringLiteral("-nx"), QStringLiteral("-q"), QStringLiteral("-ex"),
                             QStringLiteral("thread apply all bt 12")});
        // Reading the symbols of the debug build takes the debugger seconds
        // of its own processors' time, and on a loaded machine many times
        // that: it is given what the test's limit leaves, less the time to end
        // the row, and at least the 20 s of the margin Hard_Bound_S() keeps
        // for it.
        const int debugger_s = qMax(20, limit_left_s() - 10);
        if (debugger.waitForFinished(debugger_s * 1000)) {
            // "Thread 2 (Thread 0x... (LWP 12) "name"):" heads each thread's
            // frames.
            static const QRegularExpression head(
                QStringLiteral("^Thread (\\d+) \\(.*\"(.*)\"\\):$"));
            QStringList threads;
            QString name;
            QStringList lines;
            const auto flush = [&] {
                if (!name.isEmpty())
                    threads << name + QStringLiteral(": ") + frames_of(lines);
                lines.clear();
            };
            const QStringList out =
                QString::fromLocal8Bit(debugger.readAllStandardOutput()).split(QLatin1Char('\n'));
            for (const QString &line : out) {
                if (const QRegularExpressionMatch m = head.match(line); m.hasMatch()) {
                    flush();
                    name = QStringLiteral("thread %1 \"%2\"").arg(m.captured(1), m.captured(2));
                } else if (line.startsWith(QLatin1Char('#'))) {
                    lines << line;
                }
            }
            flush();
            said << (threads.isEmpty() ? QStringLiteral("the debugger read no stack")
                                       : QStringLiteral("its calls: ") +
                                             threads.join(QStringLiteral("; ")));
        } else {
            debugger.kill();
            debugger.waitForFinished();
            said << QStringLiteral("the debugger read no stack within %1 s").arg(debugger_s);
        }
    }
    return said.join(QStringLiteral("; "));
}

qint64 Address_Space()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[128];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return -1;
    text[got] = '\0';
    const long long pages = std::strtoll(text, nullptr, 10);
    return pages > 0 ? qint64(pages) * ::sysconf(_SC_PAGESIZE) : -1;
}

bool Hold_Address_Space(qint64 room)
{
    const qint64 now = Address_Space();
    if (now < 0)
        return false;
    const rlim_t limit = rlim_t(now + room);
    const struct rlimit held = {limit, limit};
    return ::setrlimit(RLIMIT_AS, &held) == 0;
}

bool Hold_Memory(qint64 room)
{
    // Memory the allocator holds free already (blocks freed inside its
    // heaps, a thread's heap reserved whole but used in part) lies within
    // the address space now and would serve allocations past the room. So
    // once the limit is set, all that can be had is taken, in large blocks
    // and then in smaller ones, kept for the child's life, and room's worth
    // of the last large blocks given back: mapped each on its own (above
    // the threshold set here), they give back address space, which any
    // thread can have. What the work can have is the room, and the crumbs
    // smaller than a small block.
    constexpr size_t k_large = size_t(1) << 20;
    if (mallopt(M_MMAP_THRESHOLD, int(k_large / 2)) != 1)
        return false;
    constexpr size_t k_small = size_t(64) << 10;
    constexpr size_t k_most = size_t(1) << 17; // blocks of each size taken at most
    std::vector<void *> large;
    large.reserve(k_most);
    const qint64 now = Address_Space();
    if (now < 0)
        return false;
    const rlim_t limit = rlim_t(now + room);
    const struct rlimit held = {limit, limit};
    if (::setrlimit(RLIMIT_AS, &held) != 0)
        return false;
    while (large.size() < k_most) {
        void *block = std::malloc(k_large);
        if (!block)
            break;
        large.push_back(block);
    }
    for (size_t i = 0; i < k_most && std::malloc(k_small); ++i) {
    }
    for (qint64 given = 0; given < room && !large.empty(); given += qint64(k_large)) {
        std::free(large.back());
        large.pop_back();
    }
    return true;
}

Child_Answer Run_In_Child(const std::function<QString()> &work, int limit_s)
{
    Child_Answer answer;
    int out[2];
    // Close-on-exec: a program the work starts must not hold the pipe open
    // past the child's end.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        answer.text = QStringLiteral("%1: no pipe to the child").arg(test_place());
        return answer;
    }
    // The child's own limit only ends it should this process stop watching;
    // the watch below ends it first and says where it was.
    const pid_t child = Fork_Test_Child(
        [&] {
            ::close(out[0]);
            const QByteArray result = work().toUtf8();
            for (qsizetype at = 0; at < result.size();) {
                const ssize_t n =
                    ::write(out[1], result.constData() + at, size_t(result.size() - at));
                if (n <= 0 && errno != EINTR)
                    break;
                at += qMax<ssize_t>(n, 0);
            }
        },
        Hard_Bound_S() + 60, &answer.text);
    ::close(out[1]);
    if (child < 0) {
        ::close(out[0]);
        return answer;
    }
    QByteArray result;
    char buffer[4096];
    Motion_Watch watch(child, limit_s);
    bool ended = false;
    QString given_up;
    for (;;) {
        watch.sample();
        given_up = watch.give_up();
        if (!given_up.isEmpty())
            break;
        pollfd p{out[0], POLLIN, 0};
        const int r = ::poll(&p, 1, watch.slice_ms());
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            break;
        if (r == 0)
            continue;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ended = true;
            break;
        }
        watch.moved();
        result.append(buffer, n);
    }
    ::close(out[0]);
    if (!ended) {
        answer.text = QStringLiteral("%1: the child did not end: %2; it was in: %3")
                          .arg(test_place(), given_up.isEmpty() ? QStringLiteral("its pipe failed")
                                                                : given_up,
                               where_child_was(child, watch.motion,
                                               now_ms() - watch.last_moved));
        ::kill(child, SIGKILL);
    }
    while (::waitpid(child, &answer.status, 0) < 0 && errno == EINTR) {
    }
    if (ended) {
        answer.ran = true;
        answer.text = QString::fromUtf8(result);
    }
    return answer;
}

namespace {

QString wait_for(QProcess &child, const QString &doing, int limit_s, bool to_finish)
{
    Motion_Watch watch(pid_t(child.processId()), limit_s);
    QString given_up;
    bool came = false;
    for (;;) {
        const qint64 had = child.bytesAvailable();
        came = to_finish ? child.waitForFinished(watch.slice_ms())
                         : child.waitForReadyRead(watch.slice_ms());
        if (came || child.state() == QProcess::NotRunning)
            break;
        if (child.bytesAvailable() != had)
            watch.moved();
        watch.sample();
        given_up = watch.give_up();
        if (!given_up.isEmpty())
            break;
    }
    if (came)
        return {};
    if (child.state() == QProcess::NotRunning) {
        // Ended already (without a word, when it was to say something), or
        // never started: no wait would change that.
        if (to_finish && child.error() != QProcess::FailedToStart)
            return {};
        return QStringLiteral("%1: %2: %3")
            .arg(test_place(), doing,
                 child.error() == QProcess::FailedToStart
                     ? QStringLiteral("the program did not start (%1)").arg(child.errorString())
                     : QStringLiteral("the program ended without a word"));
    }
    const QString text =
        QStringLiteral("%1: %2: the program did not %3: %4; it was in: %5")
            .arg(test_place(), doing,
                 to_finish ? QStringLiteral("end") : QStringLiteral("say anything"), given_up,
                 where_child_was(pid_t(child.processId()), watch.motion,
                                 now_ms() - watch.last_moved));
    child.kill();
    child.waitForFinished();
    return text;
}

} // namespace

QString Wait_For_Finished(QProcess &child, const QString &doing, int limit_s)
{
    return wait_for(child, doing, limit_s, true);
}

QString Wait_For_Ready_Read(QProcess &child, const QString &doing, int limit_s)
{
    return wait_for(child, doing, limit_s, false);
}

Child_Answer Run_In_Child_Without_Override(const std::function<QString()> &work)
{
    return Run_In_Child([&work] {
        return Drop_File_Override()
                   ? work()
                   : QStringLiteral("the child could not give up root's file powers");
    });
}

QString Child_Text(const std::function<QString()> &work, const QString &silent, int limit_s)
{
    const Child_Answer answer = Run_In_Child(work, limit_s);
    if (!answer.ran)
        return answer.text;
    if (!WIFEXITED(answer.status))
        return QStringLiteral("the child ended abnormally (status %1)").arg(answer.status);
    return answer.text.isEmpty() ? silent : answer.text;
}
