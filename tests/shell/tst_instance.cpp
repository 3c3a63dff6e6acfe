#include "child_process.h"
#include "full_disk.h"
#include "test_files.h"

#include "dressing/messages.h"
#include "platform/settings.h"
#include "shell/instance.h"
#include "shell/start_data.h"
#include "shell/start_up.h"
#include "test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Child runs of this executable are the other running copies. They take this
// process's folders (runtime, settings, data) unless told to use others.
const char *const k_child_env = "TAVRO_INSTANCE_CHILD";
const char *const k_runtime_env = "TAVRO_INSTANCE_RUNTIME";
const char *const k_config_env = "TAVRO_INSTANCE_CONFIG";
const char *const k_data_env = "TAVRO_INSTANCE_DATA";
const char *const k_folder_env = "TAVRO_INSTANCE_FOLDER";
const char *const k_no_override_env = "TAVRO_INSTANCE_NO_OVERRIDE";
const char *const k_as_user_env = "TAVRO_INSTANCE_AS_USER";

void say(const char *what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

// Gives up root's power over other users' processes (to signal them and to
// look into them), so that they are met as an ordinary user meets them.
bool drop_process_powers()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int cap : {CAP_KILL, CAP_SYS_PTRACE}) {
        auto &set = data[CAP_TO_INDEX(cap)];
        set.effective &= ~CAP_TO_MASK(cap);
        set.permitted &= ~CAP_TO_MASK(cap);
        set.inheritable &= ~CAP_TO_MASK(cap);
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

void run_child_and_exit(const QByteArray &what)
{
    qputenv("XDG_RUNTIME_DIR", qgetenv(k_runtime_env));
    qputenv("XDG_CONFIG_HOME", qgetenv(k_config_env));
    qputenv("XDG_DATA_HOME", qgetenv(k_data_env));
    if (!qgetenv(k_no_override_env).isEmpty() && !Drop_File_Override()) {
        say("root's file powers could not be given up");
        std::_Exit(5);
    }
    if (!qgetenv(k_as_user_env).isEmpty() && !drop_process_powers()) {
        say("root's process powers could not be given up");
        std::_Exit(5);
    }
    if (what == "start" || what == "hold") {
        int code = -1;
        // A message is answered OK, and what it said is printed after the result.
        Msg_Script::Queue({"4"});
        const bool go_on = Start_Up(&code);
        std::printf("%d %d %d\n", int(go_on), code, int(QFile::exists(settings::filePath())));
        for (const QString &text : Asked_Texts())
            std::printf("%s\n", qPrintable(text));
        std::fflush(stdout);
        // A copy that runs on: until its input is closed.
        char c;
        while (what == "hold" && go_on && ::read(STDIN_FILENO, &c, 1) > 0) {
        }
        std::_Exit(0);
    }
    const QString folder = qEnvironmentVariable(k_folder_env);
    if (what == "end") {
        say(Claim_Single_Instance(folder) ? "claimed" : "refused");
        End_Program(false);
        say("still running");
        End_Program(true);
        say("after the end");
        std::_Exit(3);
    }
    if (what == "crash") {
        say(Claim_Single_Instance(folder) ? "claimed" : "refused");
        std::abort();
    }
    if (what == "claim") {
        say(Claim_Single_Instance(folder) ? "claimed" : "refused");
        std::_Exit(0);
    }
    std::_Exit(4);
}

struct Child {
    int exit_code = -1;
    QProcess::ExitStatus status = QProcess::NormalExit;
    QString out;
};

// What the child is told to use: this process's folders, or others of its own.
struct Child_Folders {
    bool own_runtime = false;     // another session's runtime folder
    bool own_home = false;        // another user's settings and data folder
    QString folder;               // the data folder that "end", "crash", "claim" lock
    QString config;               // a settings folder of its own, when not empty
    bool no_folder_locks = false; // a file system that cannot lock a folder (NFS)
    bool no_override = false;     // meets files as their owner does, as root too
    bool no_file_locks = false;   // nor a file (NFS whose lock service is not there)
    bool as_user = false;         // meets other users' processes as an ordinary user
    QString finishing_lock_file;  // an empty lock file another copy finishes meanwhile
};

void set_up_child(QProcess &p, const QString &what, const Child_Folders &f)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString other = QDir::homePath() + "/other-" + what;
    for (const char *sub : {"runtime", "config", "data"})
        QDir().mkpath(other + "/" + sub);
    QFile::setPermissions(other + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(k_child_env, what);
    // A copy that crashes on purpose ends at once: the test library's
    // handler would spend a second or more on a debugger's stack trace.
    env.insert("QTEST_DISABLE_STACK_DUMP", "1");
    env.insert(k_runtime_env,
               f.own_runtime ? other + "/runtime" : qEnvironmentVariable("XDG_RUNTIME_DIR"));
    env.insert(k_config_env, !f.config.isEmpty() ? f.config
                             : f.own_home        ? other + "/config"
                                                 : qEnvironmentVariable("XDG_CONFIG_HOME"));
    env.insert(k_data_env, f.own_home ? other + "/data" : qEnvironmentVariable("XDG_DATA_HOME"));
    env.insert(k_folder_env, f.folder);
    if (f.no_folder_locks || f.no_file_locks || !f.finishing_lock_file.isEmpty())
        env.insert("LD_PRELOAD", TAVRO_NO_FOLDER_LOCKS);
    if (!f.finishing_lock_file.isEmpty())
        env.insert("TAVRO_FINISH_LOCK_FILE", f.finishing_lock_file);
    if (f.no_file_locks)
        env.insert("TAVRO_NO_FILE_LOCKS", "1");
    if (f.no_override)
        env.insert(k_no_override_env, "1");
    if (f.as_user)
        env.insert(k_as_user_env, "1");
    if (!f.folder.isEmpty())
        QDir().mkpath(f.folder);
    // The child's own temporary home goes inside this one, so it is removed
    // with it even though the child ends without cleaning up.
    const QString tmp = QDir::homePath() + "/tmp";
    QDir().mkpath(tmp);
    env.insert("TMPDIR", tmp);
    p.setProcessEnvironment(env);
    p.setChildProcessModifier(End_With_Test());
    // Only what the child prints reaches the output, not the test log.
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({"-o", "/dev/null,txt"});
}

// A child left waiting fails the row, saying what it was doing, and hands
// back that text as its output.
Child run_child(const QString &what, const Child_Folders &f = {})
{
    QProcess p;
    set_up_child(p, what, f);
    p.start();
    const QString failed = Wait_For_Finished(p, QStringLiteral("the copy run as \"%1\"").arg(what));
    if (!failed.isEmpty()) {
        QTest::qFail(qPrintable(failed), __FILE__, __LINE__);
        return {-1, QProcess::CrashExit, failed};
    }
    return {p.exitCode(), p.exitStatus(), QString::fromUtf8(p.readAllStandardOutput())};
}

// A file-size limit of nothing for a child, so that no file it writes can
// take a byte: its disk is full wherever it writes.
void no_room_for_files()
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
}

// A settings folder of its own whose settings name data as the data folder.
QString config_naming(const QString &name, const QString &data)
{
    const QString config = QDir::homePath() + "/" + name;
    QDir().mkpath(config + "/Tavro5");
    QFile conf(config + "/Tavro5/Tavro5.conf");
    if (conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        conf.write("[init]\ndbase=" + QFile::encodeName(data) + "\n");
    return config;
}

} // namespace

Q_DECLARE_METATYPE(Full_Disk::Method)

class Tst_Instance : public QObject {
    Q_OBJECT

    QString folder(const QString &name) const { return QDir::homePath() + "/" + name + "/"; }

private slots:
    void initTestCase()
    {
        const QByteArray what = qgetenv(k_child_env);
        if (!what.isEmpty())
            run_child_and_exit(what);
    }

    // These run in order: the locks are free until this process takes them.

    void end_program_ends_at_once_and_frees_the_lock()
    {
        const Child c = run_child("end", {.folder = folder("a")});
        QCOMPARE(c.status, QProcess::NormalExit);
        QCOMPARE(c.exit_code, 0);
        QCOMPARE(c.out, QString("claimed\nstill running\n"));
        QCOMPARE(run_child("end", {.folder = folder("a")}).out,
                 QString("claimed\nstill running\n"));
    }

    void a_lock_left_by_a_crashed_copy_is_taken_over()
    {
        const Child c = run_child("crash", {.folder = folder("b")});
        QCOMPARE(c.out, QString("claimed\n"));
        QCOMPARE(c.status, QProcess::CrashExit);
        // The lock is the folder's own: no file of it is left there.
        QCOMPARE(
            QDir(folder("b")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
        QVERIFY(Claim_Single_Instance(folder("b")));
        QVERIFY(Claim_Single_Instance(folder("b"))); // holding it already
    }

    // A file system that cannot lock a folder (NFS, CIFS): a copy holds a
    // lock file in the data folder instead, one a crashed copy left is taken
    // over, and while another copy holds it the next is refused.
    void a_folder_that_cannot_be_locked_is_held_by_a_lock_file()
    {
        const Child_Folders nfs{.folder = folder("nfs"), .no_folder_locks = true};
        const QString lock_file = folder("nfs") + Instance_Lock_Name();
        const Child crashed = run_child("crash", nfs);
        QCOMPARE(crashed.out, QString("claimed\n"));
        QCOMPARE(crashed.status, QProcess::CrashExit);
        QVERIFY(QFile::exists(lock_file));
        QCOMPARE(run_child("claim", nfs).out, QString("claimed\n"));

        QLockFile other_copy(lock_file);
        other_copy.setStaleLockTime(0);
        QVERIFY(other_copy.tryLock(0));
        QCOMPARE(run_child("claim", nfs).out, QString("refused\n"));
        other_copy.unlock();
        QCOMPARE(run_child("claim", nfs).out, QString("claimed\n"));
    }

    // A lock file that no copy can take over, left by another user's copy
    // that ended (the file is theirs, so it cannot be removed) or written on
    // another machine: the start says whose it is and which file to delete,
    // and once the user has deleted it, the program starts.
    void a_lock_file_that_cannot_be_taken_over_is_named_data()
    {
        QTest::addColumn<bool>("other_machine");
        QTest::newRow("another user's copy that ended") << false;
        QTest::newRow("a copy on another machine") << true;
    }
    void a_lock_file_that_cannot_be_taken_over_is_named()
    {
        QFETCH(bool, other_machine);
        const QString data = folder(other_machine ? "remote" : "shared");
        const QString lock_file = data + Instance_Lock_Name();
        const Child_Folders nfs{
            .config = config_naming(other_machine ? "remote-config" : "shared-config", data),
            .no_folder_locks = true,
            .no_override = true};
        QVERIFY(QDir().mkpath(data));
        QStringList named = {QDir::toNativeSeparators(lock_file)};
        if (other_machine) {
            QFile file(lock_file);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("4242\ntst_instance\nfar-away.example\n");
            file.flush();
            // While the copy there holds the file's lock, it is seen to run:
            // the start ends without a word, as beside any running copy.
            QCOMPARE(::flock(file.handle(), LOCK_EX | LOCK_NB), 0);
            QCOMPARE(run_child("start", nfs).out, QString("0 0 1\n"));
            file.close();
            named << "process 4242"
                  << "far-away.example";
        } else {
            const Child crashed = run_child("crash", {.folder = data, .no_folder_locks = true});
            QCOMPARE(crashed.out, QString("claimed\n"));
            qint64 pid = 0;
            QString host, app;
            QVERIFY(QLockFile(lock_file).getLockInfo(&pid, &host, &app));
            // Another user's file, readable by all, as a shared folder holds it
            // (a file of one's own that one may not write, where the test
            // cannot give a file away), in a folder this user may not write.
            const QByteArray name = QFile::encodeName(lock_file);
            if (::geteuid() == 0)
                QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
            QCOMPARE(::chmod(name.constData(), ::geteuid() == 0 ? 0644 : 0444), 0);
            QCOMPARE(::chmod(QFile::encodeName(data).constData(), 0555), 0);
            named << "process " + QString::number(pid) << QSysInfo::machineHostName()
                  << QString::fromLocal8Bit(std::strerror(EACCES));
        }
        const Child c = run_child("start", nfs);
        QCOMPARE(::chmod(QFile::encodeName(data).constData(), 0755), 0);
        QCOMPARE(c.exit_code, 0);
        QCOMPARE(c.out.split('\n').value(0), QString("0 1 1"));
        QVERIFY2(c.out.contains("The data folder\r\n" + data + "\r\ncannot be reserved") &&
                     c.out.contains("delete"),
                 qPrintable(c.out));
        for (const QString &name : named)
            QVERIFY2(c.out.contains(name), qPrintable(name + " is not named in: " + c.out));

        QVERIFY(QFile::remove(lock_file));
        QCOMPARE(run_child("start", nfs).out.left(4), QString("1 0 "));
    }

    // A lock file another user's copy left, 0644 as a shared folder holds it,
    // in a group-writable folder of theirs: the file cannot be written, but
    // the folder lets this user remove it, so it is taken over.
    void a_lock_file_the_folder_lets_this_user_remove_is_taken_over()
    {
        const QString data = folder("group-shared");
        const QString lock_file = data + Instance_Lock_Name();
        const Child crashed = run_child("crash", {.folder = data, .no_folder_locks = true});
        QCOMPARE(crashed.out, QString("claimed\n"));
        const QByteArray name = QFile::encodeName(lock_file);
        const QByteArray folder_name = QFile::encodeName(data);
        if (::geteuid() == 0) {
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
            QCOMPARE(::chown(folder_name.constData(), 65534, ::getegid()), 0);
        }
        QCOMPARE(::chmod(name.constData(), ::geteuid() == 0 ? 0644 : 0444), 0);
        QCOMPARE(::chmod(folder_name.constData(), 0775), 0);
        const Child c = run_child("start", {.config = config_naming("group-shared-config", data),
                                            .no_folder_locks = true,
                                            .no_override = true});
        QCOMPARE(c.out.left(4), QString("1 0 "));
        QCOMPARE(QFileInfo(lock_file).ownerId(), uint(::geteuid())); // the new copy's own
    }

    void an_empty_lock_file_is_looked_at_twice_data()
    {
        QTest::addColumn<bool>("finishing");
        QTest::newRow("a copy finishing its start meanwhile") << true;
        QTest::newRow("one left empty") << false;
    }
    // A copy that has only just made its lock file has not yet locked or
    // written it. The start looks again after a moment: a copy that has
    // finished meanwhile holds the folder (the start ends without a word, as
    // beside any running copy); a file still empty and free is named.
    void an_empty_lock_file_is_looked_at_twice()
    {
        QFETCH(bool, finishing);
        const QString data = folder(finishing ? "empty-finishing" : "empty-left");
        const QString lock_file = data + Instance_Lock_Name();
        QVERIFY(QDir().mkpath(data));
        QFile file(lock_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const Child c = run_child(
            "start", {.config = config_naming(data.chopped(1).section('/', -1) + "-config", data),
                      .no_folder_locks = true,
                      .finishing_lock_file = finishing ? lock_file : QString()});
        QCOMPARE(c.exit_code, 0);
        if (finishing) {
            QCOMPARE(c.out, QString("0 0 1\n"));
            return;
        }
        QCOMPARE(c.out.split('\n').value(0), QString("0 1 1"));
        QVERIFY2(c.out.contains(QDir::toNativeSeparators(lock_file) + "\r\ncannot be read") &&
                     c.out.contains("delete"),
                 qPrintable(c.out));
    }

    void a_lock_file_naming_another_users_process_never_ends_the_start_unheard_data()
    {
        QTest::addColumn<bool>("file_locks");
        QTest::newRow("no file locks: the process is named") << false;
        QTest::newRow("the file's lock is free, the file another user's") << true;
    }
    // A lock file left by a copy that ended, whose process number now belongs
    // to a live process of another user (after a restart, a system daemon),
    // which this user can neither signal nor look into, so the program's own
    // take-over does not remove it. Where file locks cannot tell whether a
    // copy holds it, the start names the process; where the file's lock is
    // free, no copy holds it and the folder is taken over, even when the
    // file is another user's. The start never ends without a word.
    void a_lock_file_naming_another_users_process_never_ends_the_start_unheard()
    {
        QFETCH(bool, file_locks);
        QProcess other;
        qint64 pid = 1;
        QString user = QStringLiteral("root");
        if (::geteuid() == 0) {
            other.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                    std::_Exit(9);
            });
            other.start("cat", {}); // runs until its input is closed
            QVERIFY(other.waitForStarted());
            pid = other.processId();
            const passwd *pw = ::getpwuid(65534);
            user = pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("65534");
        } else {
            TAVRO_NEEDS_SERVICE(::kill(1, 0) != 0 && errno == EPERM,
                                "a process of another user (pid 1) for the lock file to name");
        }
        const QString data = folder(file_locks ? "reused" : "reused-no-file-locks");
        const QString lock_file = data + Instance_Lock_Name();
        QVERIFY(QDir().mkpath(data));
        QFile file(lock_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(pid) + "\ntst_instance\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n");
        file.close();
        if (file_locks) {
            // Another user's file, which this one may not write.
            const QByteArray name = QFile::encodeName(lock_file);
            if (::geteuid() == 0)
                QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
            QCOMPARE(::chmod(name.constData(), ::geteuid() == 0 ? 0644 : 0444), 0);
        }
        const Child c = run_child(
            "start", {.config = config_naming(
                          file_locks ? "reused-config" : "reused-no-file-locks-config", data),
                      .no_folder_locks = true,
                      .no_override = true,
                      .no_file_locks = !file_locks,
                      .as_user = true});
        if (other.state() != QProcess::NotRunning) {
            other.closeWriteChannel();
            const QString failed = Wait_For_Finished(
                other, QStringLiteral("the other user's process, its input closed"));
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
        }
        QCOMPARE(c.exit_code, 0);
        if (file_locks) {
            QCOMPARE(c.out.left(4), QString("1 0 "));
            return;
        }
        QCOMPARE(c.out.split('\n').value(0), QString("0 1 1"));
        for (const QString &name : {"process " + QString::number(pid), user,
                                    QDir::toNativeSeparators(lock_file), QStringLiteral("delete")})
            QVERIFY2(c.out.contains(name), qPrintable(name + " is not named in: " + c.out));
    }

    void a_full_folder_without_folder_locks_is_refused_with_the_reason_data()
    {
        QTest::addColumn<Full_Disk::Method>("method");
        for (Full_Disk::Method m : Full_Disk::Methods())
            QTest::newRow(Full_Disk::Name(m)) << m;
    }
    // Where only a lock file can hold the folder and the disk is full, the
    // start is refused with the system's reason, and nothing is left there.
    void a_full_folder_without_folder_locks_is_refused_with_the_reason()
    {
        QFETCH(Full_Disk::Method, method);
        Full_Disk disk(method, 0);
        QVERIFY(disk.ok());
        const QString data = disk.path() + "/";
        QProcess child;
        set_up_child(
            child, "start",
            {.config = config_naming(QStringLiteral("nfs-full-") + Full_Disk::Name(method), data),
             .no_folder_locks = true});
        if (method == Full_Disk::Size_Limit)
            child.setChildProcessModifier(End_With_Test(SIGKILL, no_room_for_files));
        const auto run = [&]() -> QString {
            child.start();
            return Wait_For_Finished(child, QStringLiteral("the copy starting on the full folder"));
        };
        const QString failed = method == Full_Disk::Tmpfs ? disk.Run(run) : run();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(out.split('\n').value(0), QString("0 1 1"));
        QVERIFY2(out.contains("The data folder\r\n" + data + "\r\ncannot be reserved") &&
                     out.contains("no lock file can be made in the folder: " + disk.Reason()),
                 qPrintable(out));
        QCOMPARE(disk.Files(), QStringList());
    }

    // Another session (another runtime folder) on the same data folder: the
    // second copy ends before it writes anything.
    void a_second_copy_on_the_same_data_folder_ends_before_doing_anything()
    {
        QVERIFY(QDir().mkpath(Configured_Data_Folder()));
        QVERIFY(Claim_Single_Instance(Configured_Data_Folder()));
        for (bool own_runtime : {false, true}) {
            const Child c = run_child("start", {.own_runtime = own_runtime});
            QCOMPARE(c.exit_code, 0);
            // Start_Up said stop, with exit code 0, and no setting was written.
            QCOMPARE(c.out, QString("0 0 0\n"));
        }
    }

    // A copy with settings and a data folder of its own runs beside this one.
    void a_copy_on_another_data_folder_runs()
    {
        QVERIFY(Claim_Single_Instance(Configured_Data_Folder()));
        const Child c = run_child("start", {.own_home = true});
        QCOMPARE(c.exit_code, 0);
        QCOMPARE(c.out, QString("1 0 1\n"));
    }

    void a_full_data_folder_is_held_all_the_same_data()
    {
        QTest::addColumn<Full_Disk::Method>("method");
        for (Full_Disk::Method m : Full_Disk::Methods())
            QTest::newRow(Full_Disk::Name(m)) << m;
    }
    // A copy started on a data folder that is full holds it all the same: a
    // second copy started once there is room again does not run on it.
    void a_full_data_folder_is_held_all_the_same()
    {
        QFETCH(Full_Disk::Method, method);
        Full_Disk disk(method, 0);
        QVERIFY(disk.ok());
        const QString data = disk.path() + "/";
        // The children's own settings name the full folder as their data folder.
        const QString config = QDir::homePath() + "/full-config-" + Full_Disk::Name(method);
        QVERIFY(QDir().mkpath(config + "/Tavro5"));
        QFile conf(config + "/Tavro5/Tavro5.conf");
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write("[init]\ndbase=" + QFile::encodeName(data) + "\n");
        conf.close();

        QProcess first;
        set_up_child(first, "hold", {.config = config});
        if (method == Full_Disk::Size_Limit)
            first.setChildProcessModifier(End_With_Test(SIGKILL, no_room_for_files));
        QString said;
        const auto start_first = [&]() -> QString {
            first.start();
            if (const QString failed = Wait_For_Ready_Read(
                    first, QStringLiteral("the first copy starting on the full folder"));
                !failed.isEmpty())
                return failed;
            said = QString::fromUtf8(first.readLine());
            return {};
        };
        // The full tmpfs has room again once Run() ends; the size limit is the
        // first copy's own.
        const QString failed = method == Full_Disk::Tmpfs ? disk.Run(start_first) : start_first();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(said.left(4), QString("1 0 "));
        // The lock needs no file: none was made (there was no room for one).
        QCOMPARE(disk.Files(), QStringList());

        // Room again: neither a copy from the same session nor one from
        // another runs on the folder.
        const Child second = run_child("start", {.config = config});
        QCOMPARE(second.exit_code, 0);
        QCOMPARE(second.out.left(4), QString("0 0 "));
        const Child third = run_child("start", {.own_runtime = true, .config = config});
        QCOMPARE(third.out.left(4), QString("0 0 "));

        first.closeWriteChannel();
        const QString hung =
            Wait_For_Finished(first, QStringLiteral("the first copy, its input closed"));
        QVERIFY2(hung.isEmpty(), qPrintable(hung));
        QCOMPARE(first.exitCode(), 0);
        // Once the first copy has ended, the next one runs.
        QCOMPARE(run_child("start", {.config = config}).out.left(4), QString("1 0 "));
    }

    // A file standing where the data folder should be: the folder is not
    // there and cannot be made, and the start says so and why (not that it
    // cannot be locked), asks whether to choose another (answered OK here,
    // which is no Yes) and ends.
    void a_file_in_place_of_the_data_folder_is_not_used()
    {
        const QString config = QDir::homePath() + "/blocked-config";
        const QString blocked = QDir::homePath() + "/blocked";
        QVERIFY(QDir().mkpath(config + "/Tavro5"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFile conf(config + "/Tavro5/Tavro5.conf");
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write("[init]\ndbase=" + QFile::encodeName(blocked) + "/\n");
        conf.close();
        const Child c = run_child("start", {.config = config});
        QCOMPARE(c.exit_code, 0);
        const QStringList lines = c.out.split('\n');
        QCOMPARE(lines.value(0), QString("0 1 1"));
        QVERIFY2(c.out.contains("could not be made:\r\nThe Data Directory: " + blocked +
                                "/ (Not a directory: " + blocked + " is a file, not a folder)") &&
                     c.out.contains("Choose other folders now?") && !c.out.contains("reserved"),
                 qPrintable(c.out));
    }

    // Set-up moves the lock with the data folder: the old folder is free for
    // another copy, the new one is not.
    void the_lock_moves_with_the_data_folder()
    {
        for (const char *name : {"c", "d"})
            QVERIFY(QDir().mkpath(folder(name)));
        QVERIFY(Claim_Single_Instance(folder("c")));
        QCOMPARE(run_child("claim", {.folder = folder("c")}).out, QString("refused\n"));
        QVERIFY(Claim_Single_Instance(folder("d")));
        QCOMPARE(run_child("claim", {.folder = folder("c")}).out, QString("claimed\n"));
        QCOMPARE(run_child("claim", {.folder = folder("d")}).out, QString("refused\n"));
    }
};

TAVRO_TEST_MAIN(Tst_Instance)
#include "tst_instance.moc"
