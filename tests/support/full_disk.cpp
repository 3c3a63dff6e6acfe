/*
 * Makes a temporary folder and runs work under a limit on what it can write there. The constructor
 * makes the folder and, for Tmpfs, mounts over it; Run() then fills the mount and works in this
 * process, or lowers the file size limit in a child and works there. ok() must hold before Run(),
 * since a failed folder or mount leaves the path empty.
 */
#include "full_disk.h"

#include "child_process.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString make_folder()
{
    // mkdtemp() writes the real name over the X's in this buffer, so it is read back only after
    // success.
    QByteArray name = QFile::encodeName(QDir::tempPath()) + "/tavro-full-XXXXXX";
    return ::mkdtemp(name.data()) ? QFile::decodeName(name) : QString();
}

// Far more than any test writes; tmpfs takes memory only for what is written.
constexpr qint64 k_tmpfs_size = 64 * 1024 * 1024;
const char k_filling[] = ".filling";

bool mount_tmpfs(const QString &folder)
{
    const QByteArray options = "size=" + QByteArray::number(k_tmpfs_size) + ",mode=0700";
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                   options.constData()) == 0;
}

} // namespace

QList<Full_Disk::Method> Full_Disk::Methods()
{
    // Probed once per process. The trial mount is gone again when probe leaves its block.
    static const QList<Method> methods = [] {
        QList<Method> m;
        if (::geteuid() == 0) {
            Full_Disk probe(Tmpfs, 0);
            if (probe.ok())
                m << Tmpfs;
        }
        m << Size_Limit;
        return m;
    }();
    return methods;
}

QString Full_Disk::Reason() const
{
    return QString::fromLocal8Bit(std::strerror(method_ == Tmpfs ? ENOSPC : EFBIG));
}

const char *Full_Disk::Name(Method method)
{
    return method == Tmpfs ? "full tmpfs" : "file size limit";
}

Full_Disk::Full_Disk(Method method, qint64 room) : method_(method), room_(room)
{
    path_ = make_folder();
    if (path_.isEmpty() || method_ == Size_Limit)
        return;
    mounted_ = mount_tmpfs(path_);
    if (!mounted_) {
        // Clearing the path makes ok() false and leaves the destructor nothing to do.
        QDir().rmdir(path_);
        path_.clear();
    }
}

Full_Disk::~Full_Disk()
{
    if (path_.isEmpty())
        return;
    // MNT_DETACH takes the mount off the folder even while a file there is still open, so the
    // rmdir() below can remove the bare mount point.
    if (mounted_)
        ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    else
        QDir(path_).removeRecursively();
    QDir().rmdir(path_);
}

QStringList Full_Disk::Files() const
{
    QStringList files = QDir(path_).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.removeOne(QLatin1String(k_filling));
    return files;
}

QString Full_Disk::Run(const std::function<QString()> &work)
{
    if (method_ == Tmpfs) {
        const QByteArray filling = QFile::encodeName(path_) + '/' + k_filling;
        struct statvfs fs;
        if (::statvfs(QFile::encodeName(path_).constData(), &fs) != 0)
            return QStringLiteral("the tmpfs cannot be measured");
        const qint64 page = qint64(fs.f_frsize);
        // With pages of 4096 bytes, a room of 5000 becomes 9095 / 4096 = 2 pages, 8192 bytes; a
        // room of 0 stays 0.
        const qint64 room = (room_ + page - 1) / page * page;
        const qint64 fill = qint64(fs.f_bavail) * page - room;
        const int fd = ::open(filling.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // posix_fallocate() takes real space where a sparse file would take none, and it returns
        // its error instead of setting errno.
        if (fd < 0 || fill <= 0 || ::posix_fallocate(fd, 0, fill) != 0) {
            if (fd >= 0)
                ::close(fd);
            return QStringLiteral("the tmpfs cannot be filled");
        }
        ::close(fd);
        const QString result = work();
        ::unlink(filling.constData());
        return result;
    }

    const Child_Answer answer = Run_In_Child([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        // The hard limit is lowered too, which an ordinary user's process cannot undo; in a child
        // it ends with the work.
        const rlimit limit{rlim_t(room_), rlim_t(room_)};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0
                   ? work()
                   : QStringLiteral("the file size limit could not be set");
    });
    if (!answer.ran)
        return answer.text;
    // The status is the raw wait value, so an exit code of 1 is shown as 256.
    if (!WIFEXITED(answer.status) || WEXITSTATUS(answer.status) != 0)
        return QStringLiteral("the child process ended abnormally (status %1)").arg(answer.status);
    return answer.text;
}
