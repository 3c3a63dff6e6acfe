#include "child_process.h"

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
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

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

} // namespace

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
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (!gdb.isEmpty()) {
        QProcess debugger;
        debugger.start(gdb, {QStringLiteral("-p"), QString::number(child), QStringLiteral("-batch"),
                             QStringLiteral("-nx"), QStringLiteral("-q"), QStringLiteral("-ex"),
                             QStringLiteral("thread apply all bt 12")});
        if (debugger.waitForFinished(60000)) {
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
            if (!threads.isEmpty())
                return threads.join(QStringLiteral("; "));
        } else {
            debugger.kill();
            debugger.waitForFinished();
        }
    }
    // No debugger: the kernel's word for where each thread waits.
    QStringList threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(child));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        QFile wchan(tasks.filePath(task + QStringLiteral("/wchan")));
        comm.open(QIODevice::ReadOnly);
        wchan.open(QIODevice::ReadOnly);
        threads << QStringLiteral("\"%1\" waiting in %2")
                       .arg(QString::fromLatin1(comm.readAll().trimmed()),
                            QString::fromLatin1(wchan.readAll().trimmed()));
    }
    return threads.join(QStringLiteral("; "));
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
    // the watch below ends it first and says what it was doing.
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
        limit_s + 60, &answer.text);
    ::close(out[1]);
    if (child < 0) {
        ::close(out[0]);
        return answer;
    }
    QByteArray result;
    char buffer[4096];
    const qint64 until = now_ms() + qint64(limit_s) * 1000;
    bool ended = false;
    for (;;) {
        const qint64 left = until - now_ms();
        if (left <= 0)
            break;
        pollfd p{out[0], POLLIN, 0};
        const int r = ::poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ended = true;
            break;
        }
        result.append(buffer, n);
    }
    ::close(out[0]);
    if (!ended) {
        answer.text = QStringLiteral("%1: the child did not end within %2 s; it was in: %3")
                          .arg(test_place())
                          .arg(limit_s)
                          .arg(What_Child_Does(child));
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
    const bool came =
        to_finish ? child.waitForFinished(limit_s * 1000) : child.waitForReadyRead(limit_s * 1000);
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
    const QString text = QStringLiteral("%1: %2: the program did not %3 within %4 s; it was in: %5")
                             .arg(test_place(), doing, to_finish ? "end" : "say anything")
                             .arg(limit_s)
                             .arg(What_Child_Does(pid_t(child.processId())));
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
