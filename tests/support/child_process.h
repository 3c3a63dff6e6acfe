#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>

// What a child process's work handed back.
struct Child_Answer {
    // false: the child was not started (no pipe, no child, threads of this
    // process that would not end) or it outlived its time limit and was
    // killed; text then says which, naming the test function and, for a
    // child killed, what it was doing.
    bool ran = false;
    int status = 0; // the child's end, as waitpid gives it
    QString text;   // what the work returned
};

// Seconds a test's child may go without moving (no time on a processor,
// nothing read or written, by it or by a process it started) before it is
// taken as stuck. A child that keeps moving is waited for up to
// Hard_Bound_S(): a busy machine only makes it slower, never a fault.
constexpr int k_child_limit_s = 30;

// The most a wait for a child may take from now: what is left of the test's
// own CTest limit (TAVRO_TEST_LIMIT, set by tests/CMakeLists.txt; 120 s when
// run by hand) less the time to say where the child was, so that a child
// that never ends fails its row, by name, while the test still runs.
int Hard_Bound_S();

// A child's motion as the kernel counts it, it and every process it started
// together: processor time, bytes read and written (its output and its files
// among them), and how many processes there are. Two samples that differ
// mean it moved in between.
struct Child_Motion {
    qint64 cpu_ticks = 0;
    qint64 io_bytes = 0;
    int processes = 0;
    bool operator==(const Child_Motion &) const = default;
};
Child_Motion Motion_Of(pid_t child);

// Runs work in a forked child and hands back what it returned, through a
// pipe; the child's changes to memory stay in it. The work must not use
// QVERIFY, and a work that ends the process returns nothing. The child is
// forked only once this process runs no thread but those that stay (see
// Fork_Test_Child), ends with the test however the test ends, and is killed
// once it has not moved for limit_s (see Child_Motion) or is still at work
// at Hard_Bound_S().
Child_Answer Run_In_Child(const std::function<QString()> &work, int limit_s = k_child_limit_s);
// The same, as one text: what the work returned, why it did not run or was
// killed, how the child ended abnormally, or silent for a child that ended
// without a word.
QString Child_Text(const std::function<QString()> &work, const QString &silent,
                   int limit_s = k_child_limit_s);

// The checks of work in a child, collected there (a failed QVERIFY would
// not reach the parent): the work returns result(), done when every check
// held, else what did not.
struct Child_Checks {
    static inline const QString done = QStringLiteral("done");
    QStringList failed;
    void operator()(bool held, const QString &what)
    {
        if (!held)
            failed << what;
    }
    QString result() const { return failed.isEmpty() ? done : failed.join(QStringLiteral("; ")); }
};

class QProcess;

// In a child process: the address space is held to what the process has
// now and room bytes more, so that what would take more memory than that
// fails as it would on a machine without it. False when it cannot be held.
bool Hold_Address_Space(qint64 room);
// The same, and the memory the allocator holds free already (what the
// process freed before, which Hold_Address_Space leaves to serve
// allocations past the room) is taken up, and the room given back as
// address space any thread can have: the work has the room and no more,
// however the heap stood. Allocations of 512 KB or more are mapped each on
// its own from then on.
bool Hold_Memory(qint64 room);
// The address space the process has now, in bytes (-1 when it cannot be
// told), read without allocating: a caller may watch it while it allocates.
qint64 Address_Space();

// Waits for a program the test started (a QProcess) to end, or to have
// something to read, as long as it keeps moving: until it has not moved for
// limit_s seconds, or at Hard_Bound_S(). Empty when it did; else the text
// names the test function and row, what the program was there for (doing),
// whether it stood still or was still at work, and where it was then, and
// the program is killed, so that a child left waiting fails its row, by
// name, well inside the test's own limit.
QString Wait_For_Finished(QProcess &child, const QString &doing, int limit_s = k_child_limit_s);
QString Wait_For_Ready_Read(QProcess &child, const QString &doing, int limit_s = k_child_limit_s);

// Gives up, for this process and what it starts, the powers that let root
// pass over a file's permissions (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH).
// False when they cannot be given up.
bool Drop_File_Override();

// The same as Run_In_Child, with the child stripped of the powers that let root pass over a
// file's permissions (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH): it meets the
// files as their owner does, so a file its owner may not read cannot be read
// there even when the tests run as root. The child's text says so, and the
// work does not run, when the powers cannot be dropped.
Child_Answer Run_In_Child_Without_Override(const std::function<QString()> &work);

// The one way a test forks a child that runs on without exec (Run_In_Child
// forks through it). A thread of this process that has just ended may still
// be in its last clean-up, holding a lock of an allocator; the child, which
// has only the forking thread, would wait for that lock forever. So the
// program's and Qt's pools are waited for first, and the fork happens only
// once no thread of theirs is left. In the child, work runs and the child
// ends with _exit(0); it is killed with the test (a parent-death signal) and
// by itself after limit_s (SIGALRM's default action). The pid, or -1 with
// why in *error.
pid_t Fork_Test_Child(const std::function<void()> &work, int limit_s, QString *error);

// What a child that does not end is doing, for a message: each thread's
// state as the kernel tells it (running, or the kernel function and system
// call it waits in), the processes it started, and each thread's innermost
// calls as the debugger reads them where one is installed and answers in
// time.
QString What_Child_Does(pid_t child);

// Names of the threads of this process that Fork_Test_Child would wait for.
QStringList Ending_Threads();
