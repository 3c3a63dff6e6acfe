#include "shell/instance.h"

#include "dressing/menu_colours.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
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

// The lock file in the data folder, for such a file system.
Instance_Claim claim_folder_file(int folder_fd, const QByteArray &folder, QString *why)
{
    auto lock = std::make_unique<QLockFile>(QDir(QFile::decodeName(folder)).filePath(k_lock_name));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        ::close(folder_fd);
        if (lock->error() == QLockFile::LockFailedError)
            return Instance_Claim::Held;
        if (why)
            *why = QStringLiteral("no lock file can be made in the folder");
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
        // A folder not made yet holds no other copy. The lock held stays;
        // without one, the first start is guarded by the fallback until the
        // folder is made and claimed.
        if (err == ENOENT && (g_folder_fd >= 0 || claim_fallback()))
            return Instance_Claim::Taken;
        if (err == ENOENT)
            return Instance_Claim::Held;
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(err));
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
            *why = QString::fromLocal8Bit(std::strerror(err));
        return Instance_Claim::Failed;
    }
    release_folder();
    g_folder_fd = fd;
    if (g_fallback)
        g_fallback.reset(); // unlocks and removes its file
    return Instance_Claim::Taken;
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
