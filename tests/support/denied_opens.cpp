// The system's open calls are taken over here, in the test executable, which
// the dynamic linker searches before the C library (as cut_points.cpp does):
// no header of the system that declares them is included in this file, so
// these definitions need not match its declarations.
#include "denied_opens.h"

#include <QFile>

#include <asm/fcntl.h>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

// The path denied, written before the denial is switched on.
char denied[4096];
std::atomic<int> denied_err{0}; // 0: nothing denied

template <class Fn> Fn real(const char *name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

bool same_file(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the file reached as `name` (from the folder dir_fd where given,
// for a name that is not absolute) is the one denied: then errno is set.
bool refused(const char *name, const int *dir_fd = nullptr)
{
    const int err = denied_err.load();
    if (err == 0 || name == nullptr)
        return false;
    struct stat opened, kept;
    const int looked = dir_fd ? ::fstatat(*dir_fd, name, &opened, 0) : ::stat(name, &opened);
    if (looked != 0 || ::stat(denied, &kept) != 0 || !same_file(opened, kept))
        return false;
    errno = err;
    return true;
}

bool takes_mode(int flags)
{
    return (flags & O_CREAT) == O_CREAT || (flags & O_TMPFILE) == O_TMPFILE;
}

} // namespace

void Deny_Opens(const QString &path, int err)
{
    const QByteArray name = QFile::encodeName(path);
    denied_err = 0;
    const size_t size = qMin(size_t(name.size()), sizeof denied - 1);
    std::memcpy(denied, name.constData(), size);
    denied[size] = '\0';
    denied_err = err;
}

void Allow_Opens()
{
    denied_err = 0;
}

extern "C" {

#define TAVRO_TAKE_MODE(flags)                                                                     \
    unsigned mode = 0;                                                                             \
    if (takes_mode(flags)) {                                                                       \
        va_list args;                                                                              \
        va_start(args, flags);                                                                     \
        mode = va_arg(args, unsigned);                                                             \
        va_end(args);                                                                              \
    }

int open(const char *name, int flags, ...)
{
    TAVRO_TAKE_MODE(flags)
    if (refused(name))
        return -1;
    static const auto call = real<int (*)(const char *, int, ...)>("open");
    return call(name, flags, mode);
}

int open64(const char *name, int flags, ...)
{
    TAVRO_TAKE_MODE(flags)
    if (refused(name))
        return -1;
    static const auto call = real<int (*)(const char *, int, ...)>("open64");
    return call(name, flags, mode);
}

int openat(int dir_fd, const char *name, int flags, ...)
{
    TAVRO_TAKE_MODE(flags)
    if (refused(name, &dir_fd))
        return -1;
    static const auto call = real<int (*)(int, const char *, int, ...)>("openat");
    return call(dir_fd, name, flags, mode);
}

int openat64(int dir_fd, const char *name, int flags, ...)
{
    TAVRO_TAKE_MODE(flags)
    if (refused(name, &dir_fd))
        return -1;
    static const auto call = real<int (*)(int, const char *, int, ...)>("openat64");
    return call(dir_fd, name, flags, mode);
}

#undef TAVRO_TAKE_MODE

} // extern "C"
