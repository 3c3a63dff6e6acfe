#include "shell/instance.h"

#include "dressing/menu_colours.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The data folder held: a descriptor of the folder itself with its lock.
// A lock on the folder needs no space on the disk, so a full disk cannot
// keep a copy from taking it, nor let a second one start beside it.
int g_folder_fd = -1;
// Until the data folder is made (the first start), the lock file in the
// runtime folder keeps a second copy from starting at the same time.
std::unique_ptr<QLockFile> g_fallback;
// Where the folder's file system cannot lock a folder (NFS and CIFS lock only
// what is open for writing): a lock file in the folder, as on a full disk it
// may not be made, but the folder is still held by one copy alone.
std::unique_ptr<QLockFile> g_folder_file;

const QString k_lock_name = QStringLiteral(".Tavro5.lock");

QString fallback_lock_path()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    makePrivatePath(folder);
    return QDir(folder).filePath(k_lock_name);
}

bool holds(int fd, const struct stat &st)
{
    struct stat held;
    return fd >= 0 && ::fstat(fd, &held) == 0 && held.st_dev == st.st_dev &&
           held.st_ino == st.st_ino;
}

void release_folder()
{
    if (g_folder_fd >= 0)
        ::close(g_folder_fd); // the lock goes with the last descriptor
    g_folder_fd = -1;
    g_folder_file.reset(); // unlocks and removes its file
}

// A file system that has no lock for a folder says so with one of these.
bool cannot_lock_folders(int err)
{
    return err == EBADF || err == ENOLCK || err == EOPNOTSUPP || err == EINVAL;
}

QString system_text(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Why no lock file can be made in the folder. QLockFile keeps the system's
// reason to itself, so its steps (make a new file, write a few lines) are
// tried once more on a file of another name; 0 when they now succeed.
int lock_file_trouble(int folder_fd)
{
    const QByteArray probe =
        QFile::encodeName(k_lock_name) + ".try-" + QByteArray::number(::getpid());
    int fd;
    do
        fd = ::openat(folder_fd, probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    const QByteArray lines(256, '\n');
    int err = 0;
    const ssize_t n = ::write(fd, lines.constData(), size_t(lines.size()));
    if (n < 0)
        err = errno;
    else if (n < lines.size())
        err = ENOSPC;
    ::close(fd);
    ::unlinkat(folder_fd, probe.constData(), 0);
    return err;
}

// What can be known here of the process a lock file of this machine names.
enum class Named_Process {
    Gone,       // ended, or its number now belongs to another program
    Runs,       // still runs as the program the file names
    Other_User, // a process of another user: whether it is a copy cannot be seen
};

Named_Process named_process(qint64 pid, const QString &app)
{
    if (pid <= 0)
        return Named_Process::Gone;
    const bool signalled = ::kill(pid_t(pid), 0) == 0;
    if (!signalled && errno == ESRCH)
        return Named_Process::Gone;
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (exe.isEmpty())
        return signalled ? Named_Process::Runs : Named_Process::Other_User;
    return app.isEmpty() || QFileInfo(exe).fileName() == QFileInfo(app).fileName()
               ? Named_Process::Runs
               : Named_Process::Gone;
}

QString user_name(uid_t uid)
{
    const passwd *pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

// QLockFile's take-over of a lock file whose process has ended, done once
// more to learn why it failed (it keeps the reason to itself): the file is
// opened and locked, so that no running copy holds it, then removed if the
// name still stands for it. 0 when that now succeeded. Another user's file
// that this one may not write can still be removed where the folder allows
// it: it is opened for reading then, and a shared lock (which a read-only
// file can take on NFS too) shows as well that no copy holds it.
int remove_left_file(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    int how = LOCK_EX;
    do
        fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == EACCES) {
        how = LOCK_SH;
        do
            fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
    }
    if (fd < 0)
        return errno;
    int err = 0;
    struct stat named;
    if (::flock(fd, how | LOCK_NB) != 0)
        err = errno;
    else if (::lstat(name.constData(), &named) != 0 || !holds(fd, named))
        err = EWOULDBLOCK; // another copy has just made a lock file of its own
    else if (::unlink(name.constData()) != 0)
        err = errno;
    ::close(fd);
    return err;
}

enum class File_Lock { Held, Free, Unknown };

// Whether a running copy holds the lock file's own lock: QLockFile locks the
// file it makes for as long as it holds it, and a file system shared between
// machines may carry that lock to the others. Unknown where the file cannot
// be opened or locked at all (NFS whose lock service is not there).
File_Lock file_lock(const QString &path)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return File_Lock::Unknown;
    File_Lock state = File_Lock::Free;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        state = errno == EWOULDBLOCK ? File_Lock::Held : File_Lock::Unknown;
    ::close(fd); // and with it the lock taken here
    return state;
}

QString owner_of(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return user_name(st.st_uid);
}

// The lock file tried once more, once the one in the way is gone.
Instance_Claim retry(QLockFile &lock)
{
    if (lock.tryLock(0))
        return Instance_Claim::Taken;
    return lock.error() == QLockFile::LockFailedError ? Instance_Claim::Held
                                                      : Instance_Claim::Failed;
}

// The lock file QLockFile found held and did not take over. A copy seen
// holding the file's lock, or, where that cannot be seen, one running on this
// machine, holds the folder (Held). A file whose lock is free is taken over
// whatever process its number now belongs to. A file that names another
// machine, or another user's process where the file's lock cannot tell, one
// whose copy has ended but that cannot be removed, and one that cannot be
// read (an empty one after a second look) are left to the user (Left), with
// *why naming the holder and what to do.
Instance_Claim judge_lock_file(QLockFile &lock, const QString &path, QString *why,
                               bool second_look = false)
{
    const QString file = QDir::toNativeSeparators(path);
    QString text;
    qint64 pid = 0;
    QString host;
    QString app;
    const QString here = QSysInfo::machineHostName();
    const File_Lock state = file_lock(path);
    if (state == File_Lock::Held)
        return Instance_Claim::Held;
    if (!lock.getLockInfo(&pid, &host, &app)) {
        QFile probe(path);
        if (!probe.exists())
            return retry(lock); // its copy ended meanwhile
        // A copy that has only just made its file has not yet locked or
        // written it: a moment later it has.
        if (!second_look && probe.size() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            return judge_lock_file(lock, path, why, true);
        }
        const QString reason = probe.open(QIODevice::ReadOnly)
                                   ? QStringLiteral("it names no copy of the program")
                                   : probe.errorString();
        text = QStringLiteral("its lock file\r\n%1\r\ncannot be read (%2), so the copy holding "
                              "the folder is not known. If no copy of the program runs on this "
                              "folder, delete that file and start the program again.")
                   .arg(file, reason);
    } else if (!host.isEmpty() && host != here) {
        text = QStringLiteral("its lock file names process %1 on the machine %2 as the copy "
                              "holding it, and a copy on another machine cannot be checked from "
                              "here. If no copy of the program runs on %2 any more, delete the "
                              "file\r\n%3\r\nand start the program again.")
                   .arg(pid)
                   .arg(host, file);
    } else if (const Named_Process named =
                   state == File_Lock::Free ? Named_Process::Gone : named_process(pid, app);
               named == Named_Process::Runs) {
        return Instance_Claim::Held;
    } else if (named == Named_Process::Other_User) {
        struct stat st;
        const QString user = ::stat(qPrintable(QStringLiteral("/proc/%1").arg(pid)), &st) == 0
                                 ? QStringLiteral(" (%1)").arg(user_name(st.st_uid))
                                 : QString();
        text = QStringLiteral("its lock file names process %1 on this machine (%2) as the copy "
                              "holding it. That process belongs to another user%3, so whether "
                              "it is a copy of the program cannot be seen from here. If no copy "
                              "of the program runs on this folder, delete the file\r\n%4\r\nand "
                              "start the program again.")
                   .arg(pid)
                   .arg(here, user, file);
    } else {
        const int err = remove_left_file(path);
        if (err == 0)
            return retry(lock);
        if (err == EWOULDBLOCK)
            return Instance_Claim::Held; // a running copy holds the file itself
        const QString owner = owner_of(path);
        text = QStringLiteral("its lock file names process %1 on this machine (%2) as the copy "
                              "holding it. That copy has ended, but its file cannot be "
                              "removed (%3). Ask %4 to delete the file\r\n%5\r\nand start the "
                              "program again.")
                   .arg(pid)
                   .arg(here, system_text(err),
                        owner.isEmpty()
                            ? QStringLiteral("its owner or an administrator")
                            : QStringLiteral("its owner (%1) or an administrator").arg(owner),
                        file);
    }
    if (why)
        *why = text;
    return Instance_Claim::Left;
}

// The lock file in the data folder, for such a file system.
Instance_Claim claim_folder_file(int folder_fd, const QByteArray &folder, QString *why)
{
    const QString path = QDir(QFile::decodeName(folder)).filePath(k_lock_name);
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        const Instance_Claim judged = lock->error() == QLockFile::LockFailedError
                                          ? judge_lock_file(*lock, path, why)
                                          : Instance_Claim::Failed;
        if (judged != Instance_Claim::Failed && judged != Instance_Claim::Taken) {
            ::close(folder_fd);
            return judged;
        }
    }
    if (!lock->isLocked()) {
        const int err = lock_file_trouble(folder_fd);
        ::close(folder_fd);
        if (why)
            *why =
                err ? QStringLiteral("no lock file can be made in the folder: ") + system_text(err)
                    : QStringLiteral("no lock file can be made in the folder");
        return Instance_Claim::Failed;
    }
    release_folder();
    g_folder_fd = folder_fd; // held open only to know the folder again
    g_folder_file = std::move(lock);
    if (g_fallback)
        g_fallback.reset();
    return Instance_Claim::Taken;
}

// The fallback lock while no data folder exists yet. It needs a file, so a
// runtime folder that cannot hold one leaves the first start unguarded
// rather than stopped: there is no data yet that two copies could share.
bool claim_fallback()
{
    if (g_fallback && g_fallback->isLocked())
        return true;
    auto lock = std::make_unique<QLockFile>(fallback_lock_path());
    // Never stale by age; a lock whose process is gone is still taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        g_fallback = std::move(lock);
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

// A folder not made yet holds no other copy. The lock held stays; without
// one, the first start is guarded by the fallback until the folder is made
// and claimed.
Instance_Claim claim_absent()
{
    return g_folder_fd >= 0 || claim_fallback() ? Instance_Claim::Taken : Instance_Claim::Held;
}

// Whether the path names no folder that could be opened: nothing there, a
// file above it or in its place, a link to what is not there, a folder above
// it that cannot be searched.
bool no_folder_at(const QByteArray &name)
{
    struct stat st;
    return ::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode);
}

} // namespace

QString Instance_Lock_Name()
{
    return k_lock_name;
}

Instance_Claim Claim_Data_Folder(const QString &data_folder, QString *why)
{
    if (why)
        why->clear();
    const QByteArray name = QFile::encodeName(QDir::cleanPath(data_folder));
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT)
            return claim_absent();
        if (why)
            *why = system_text(err);
        return Instance_Claim::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) == 0 && holds(g_folder_fd, st)) {
        ::close(fd);
        return Instance_Claim::Taken;
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int err = errno;
        if (cannot_lock_folders(err))
            return claim_folder_file(fd, name, why);
        ::close(fd);
        if (err == EWOULDBLOCK)
            return Instance_Claim::Held;
        if (why)
            *why = system_text(err);
        return Instance_Claim::Failed;
    }
    release_folder();
    g_folder_fd = fd;
    if (g_fallback)
        g_fallback.reset(); // unlocks and removes its file
    return Instance_Claim::Taken;
}

QString Claim_Refused_Words(Instance_Claim claim, const QString &why)
{
    return claim == Instance_Claim::Held
               ? QStringLiteral("is the data folder of another running copy of the program.")
           : claim == Instance_Claim::Left
               ? QStringLiteral("cannot be reserved for this copy of the program: %1").arg(why)
               : QStringLiteral("cannot be reserved for this copy of the program (%1).").arg(why);
}

Instance_Claim Claim_Start_Folder(const QString &data_folder, QString *why)
{
    if (why)
        why->clear();
    if (no_folder_at(QFile::encodeName(QDir::cleanPath(data_folder))))
        return claim_absent();
    return Claim_Data_Folder(data_folder, why);
}

bool Claim_Single_Instance(const QString &data_folder)
{
    return Claim_Data_Folder(data_folder) == Instance_Claim::Taken;
}

void End_Program(bool end_now)
{
    // The menu colours found at start-up go back.
    Set_SysColors(false);
    if (!end_now)
        return;
    release_folder();
    if (g_fallback)
        g_fallback->unlock();
    // At once: no destructor or close handler gets to run and save anything.
    std::fflush(nullptr);
    std::_Exit(0);
}
