#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/types.h>

// What a test starts ends with it, however it ends; and the test ends with
// what started it (its CTest), at once, by the parent-death signal SIGKILL
// that it asks for before anything else of it runs.

// Removes a folder once this process is gone without having said that it
// removed the folder itself (crashed, killed, or ended with exit()): a watch
// apart from the test (its own session, not the test's child) outlives a test
// killed with everything it started. The watch is told at the end of this
// object's life that the owner removed the folder, so the owner removes it
// before then.
class Folder_Watch {
public:
    explicit Folder_Watch(const QString &folder);
    ~Folder_Watch();
    Folder_Watch(const Folder_Watch &) = delete;
    Folder_Watch &operator=(const Folder_Watch &) = delete;

private:
    int pipe_ = -1; // the test's end of the watch's pipe
};

// A temporary folder, made as QTemporaryDir makes one (templatePath's
// XXXXXX replaced; by default in the temporary folder), that goes with the
// test however it ends: its watch is started over its name before the folder
// is made, so that no end of the test, however early, leaves it behind.
class Watched_Temporary_Dir {
public:
    explicit Watched_Temporary_Dir(const QString &templatePath = {});
    ~Watched_Temporary_Dir();
    Watched_Temporary_Dir(const Watched_Temporary_Dir &) = delete;
    Watched_Temporary_Dir &operator=(const Watched_Temporary_Dir &) = delete;
    bool isValid() const { return !path_.isEmpty(); }
    QString errorString() const { return error_; }
    QString path() const { return path_; }
    QString filePath(const QString &name) const { return path_ + QLatin1Char('/') + name; }
    // The folder and all it holds removed at once; true when it is gone.
    bool remove();

private:
    QString path_;
    QString error_;
    std::unique_ptr<Folder_Watch> watch_;
};

// A server that starts processes of its own, which do not end at once when
// their master goes, runs as a process group of its own, killed whole when
// the test ends, however it ends, or at kill_group(). Own_Group() is for
// QProcess::setChildProcessModifier (also run after it); watch() takes the
// group's leader once it runs, and the program it runs, and kill_group()
// ends the group while its leader is not yet waited for.
class Group_Watch {
public:
    Group_Watch() = default;
    ~Group_Watch();
    Group_Watch(const Group_Watch &) = delete;
    Group_Watch &operator=(const Group_Watch &) = delete;
    static std::function<void()> Own_Group(std::function<void()> also = {});
    void watch(pid_t leader, const QByteArray &program);
    void kill_group();

private:
    pid_t leader_ = -1;
    int pipe_ = -1;
};

// An X server the test starts is told to end with it (SIGTERM, at the
// test's end, however it ends), and ended at once by this watch (SIGKILL: on
// a busy machine a server told to end takes seconds over it), which then
// removes what it had no time to remove from /tmp: its lock while it still
// names that server, and its socket whether or not the server wrote a lock
// (an Xvfb told its display through -displayfd writes none), while it is
// still the file the server made (by device, inode and birth time: another
// server's socket made in its place may have the same inode) and no other
// server listens there (its own sockets may outlive it in a child it
// started). The same once the watch ends, as soon as the server is gone.
class X_Server_Watch {
public:
    X_Server_Watch() = default;
    ~X_Server_Watch();
    X_Server_Watch(const X_Server_Watch &) = delete;
    X_Server_Watch &operator=(const X_Server_Watch &) = delete;
    // Called at once after the server's start: a test ended before it
    // learns the display leaves a socket all the same (the server makes it
    // first), which the watch then takes from the server itself.
    void watch(pid_t server);
    // number: the display's ("1" for ":1"). Called while the server runs,
    // once it takes connections: the socket is then its own.
    void serves(const QByteArray &number);

private:
    int pipe_ = -1;
};

// Processes the test holds stopped (SIGSTOP) go on however the test ends: a
// watch apart from the test sends each SIGCONT at resume() or this object's
// end, or once the test is gone (killed, or timed out by CTest), while it is
// still the process it was then.
class Resume_Watch {
public:
    Resume_Watch() = default;
    ~Resume_Watch();
    Resume_Watch(const Resume_Watch &) = delete;
    Resume_Watch &operator=(const Resume_Watch &) = delete;
    // Called before any of them is stopped: a test ended in between leaves
    // none stopped. (A watch started before, not yet resumed, resumes its
    // own at once.)
    void watch(const QList<pid_t> &processes);
    // Its processes go on, and the watch ends.
    void resume();

private:
    int pipe_ = -1;
};

// A program the test starts (a server, a display, the program under test, a
// second run of the test) ends when the test process ends, however it ends:
// the system sends it signal then (SIGTERM to a server that cleans up after
// itself, else SIGKILL). For QProcess::setChildProcessModifier, also run
// after it; End_With_Test_In_Child is the same for a child forked by hand,
// between fork and exec (test is the pid of the test process). Started from
// the test's main thread, whose end is the test's.
std::function<void()> End_With_Test(int signal = SIGKILL, std::function<void()> also = {});
void End_With_Test_In_Child(pid_t test, int signal);
