// The tests' own harness: a child forked by a test waits for no thread of
// the test's, a child that does not end fails its test saying where it was,
// and a test killed from outside (a CI time limit, a closed terminal) leaves
// no process and no folder behind.

#include "test_env.h"

#include "child_process.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <csignal>
#include <mutex>
#include <sys/prctl.h>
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

// A test program started as CTest starts it, with its temporary files in
// tmp; ended with this test.
pid_t start_test(const QByteArray &program, const QByteArray &part, const QString &tmp)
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
    // What it says goes to a file beside its temporary folder.
    const QByteArray out = QFile::encodeName(tmp + QStringLiteral("/../out"));
    const pid_t test = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        End_With_Test_In_Child(test, SIGKILL);
        const int said = ::open(out.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (said < 0 || ::dup2(said, STDOUT_FILENO) < 0 || ::dup2(said, STDERR_FILENO) < 0)
            ::_exit(126);
        char *const argv[] = {const_cast<char *>(program.constData()), nullptr};
        ::execve(program.constData(), argv, envp.data());
        ::_exit(127);
    }
    return child;
}

// Every process whose parent is this one, with its command line.
QStringList children_of_this_process()
{
    QStringList found;
    const QString self = QString::number(::getpid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks.
        const QList<QByteArray> after = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (after.size() < 2 || after[1] != self.toLatin1())
            continue;
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        cmd.open(QIODevice::ReadOnly);
        found << pid + QLatin1Char(' ') + QString::fromLocal8Bit(cmd.readAll().replace('\0', ' '));
    }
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
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

struct Killed_Run {
    QByteArray program;
    QByteArray part;
    int after_ms;
    QString tmp;
    pid_t pid = -1;
};

} // namespace

class Tst_Test_Ends : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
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
    // SIGKILL a while after their start (as a CI time limit kills them): 5 s
    // later no process they started runs and no folder, mount or X server
    // lock of theirs is left. Every process they start
    // and leave behind comes to this one (a subreaper), so none can hide.
    void a_killed_test_leaves_nothing()
    {
        QVERIFY(dir_.isValid());
        const QDateTime began = QDateTime::currentDateTime().addSecs(-1);
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        const auto no_reaper = qScopeGuard([] { ::prctl(PR_SET_CHILD_SUBREAPER, 0); });
        QList<Killed_Run> runs = {
            {TAVRO_PROGRAM_AS_STARTED, {}, 2000},
            {TAVRO_PROGRAM_AS_STARTED, {}, 6000},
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
        };
        // Killed in the order of their times: a run killed after 2 s is not
        // looked at only once another has been waited for 6 s.
        std::stable_sort(runs.begin(), runs.end(), [](const Killed_Run &a, const Killed_Run &b) {
            return a.after_ms < b.after_ms;
        });
        for (int n = 0; n < runs.size(); ++n) {
            Killed_Run &r = runs[n];
            r.tmp = dir_.filePath(QStringLiteral("run%1/tmp").arg(n));
            QVERIFY(QDir().mkpath(r.tmp));
            r.pid = start_test(r.program, r.part, r.tmp);
            QVERIFY(r.pid > 0);
        }
        QElapsedTimer since;
        since.start();
        for (Killed_Run &r : runs) {
            QTest::qWait(int(qMax<qint64>(0, r.after_ms - since.elapsed())));
            int status = 0;
            QVERIFY2(::waitpid(r.pid, &status, WNOHANG) == 0,
                     qPrintable(QStringLiteral("%1 ended before it was killed: see %2")
                                    .arg(QString::fromLatin1(r.program), r.tmp + "/../out")));
            QCOMPARE(::kill(r.pid, SIGKILL), 0);
            QCOMPARE(::waitpid(r.pid, &status, 0), r.pid);
        }
        QTest::qWait(5000);
        reap_every_child();
        const QStringList left = children_of_this_process();
        QStringList wrong;
        if (!left.isEmpty())
            wrong << QStringLiteral("processes left: ") + left.join(QStringLiteral(" | "));
        for (const Killed_Run &r : std::as_const(runs)) {
            const QStringList files = left_in(r.tmp);
            if (!files.isEmpty())
                wrong << QStringLiteral("%1 killed after %2 ms left %3 in its temporary folder")
                             .arg(QString::fromLatin1(r.program))
                             .arg(r.after_ms)
                             .arg(files.join(QStringLiteral(", ")));
            const QStringList shared =
                QDir(QStringLiteral("/dev/shm"))
                    .entryList({QStringLiteral("tavro-mail-%1-*").arg(r.pid)},
                               QDir::AllEntries | QDir::NoDotAndDotDot);
            if (!shared.isEmpty())
                wrong << QStringLiteral("%1 killed after %2 ms left /dev/shm/%3")
                             .arg(QString::fromLatin1(r.program))
                             .arg(r.after_ms)
                             .arg(shared.join(QLatin1Char(',')));
        }
        // No file system mounted in a folder of theirs, and no X server's
        // lock naming a server that is gone.
        QFile mounts(QStringLiteral("/proc/self/mountinfo"));
        QVERIFY(mounts.open(QIODevice::ReadOnly));
        for (const QByteArray &line : mounts.readAll().split('\n'))
            if (line.split(' ').value(4).startsWith(QFile::encodeName(dir_.path())))
                wrong << QStringLiteral("left mounted: ") + QString::fromLocal8Bit(line);
        const QDir tmp(QStringLiteral("/tmp"));
        for (const QString &lock :
             tmp.entryList({QStringLiteral(".X*-lock")}, QDir::Files | QDir::Hidden)) {
            // Those of servers started since, not of other programs'.
            if (QFileInfo(tmp.filePath(lock)).lastModified() < began)
                continue;
            const QByteArray pid = Read_Lock(tmp.filePath(lock));
            if (!pid.isEmpty() && !QFileInfo::exists(QStringLiteral("/proc/") + pid + "/exe"))
                wrong << QStringLiteral("/tmp/%1 left, of server %2, which is gone")
                             .arg(lock, QString::fromLatin1(pid));
        }
        for (const QString &pid : left)
            ::kill(pid.section(QLatin1Char(' '), 0, 0).toInt(), SIGKILL);
        reap_every_child();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }
};

TAVRO_TEST_MAIN(Tst_Test_Ends)
#include "tst_test_ends.moc"
