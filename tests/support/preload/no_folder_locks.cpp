// Preloaded into a child process, this makes its file system one that cannot
// lock a folder, as NFS and CIFS are: they lock only what is open for
// writing, and a folder never is. With TAVRO_NO_FILE_LOCKS set, no file can
// be locked either, as on NFS whose lock service cannot be reached. With
// TAVRO_FINISH_LOCK_FILE naming an empty lock file, another copy that had
// only made it finishes its start (locks and writes it) while this process
// waits a moment.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int flock(int fd, int operation)
{
    static const bool no_file_locks = std::getenv("TAVRO_NO_FILE_LOCKS") != nullptr;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && (operation & LOCK_EX)) {
        errno = EBADF;
        return -1;
    }
    if (no_file_locks && !(operation & LOCK_UN)) {
        errno = ENOLCK;
        return -1;
    }
    using Flock = int (*)(int, int);
    static const auto real = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    return real(fd, operation);
}

extern "C" int nanosleep(const timespec *amount, timespec *left)
{
    if (const char *path = std::getenv("TAVRO_FINISH_LOCK_FILE")) {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size == 0 && flock(fd, LOCK_EX) == 0) {
            char host[256] = {};
            ::gethostname(host, sizeof host - 1);
            char text[320];
            const int n =
                std::snprintf(text, sizeof text, "%d\nother\n%s\n", int(::getppid()), host);
            if (::write(fd, text, size_t(n)) != n)
                std::_Exit(6);
            // Left open: the lock is held for as long as this process runs.
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    using Nanosleep = int (*)(const timespec *, timespec *);
    static const auto real = reinterpret_cast<Nanosleep>(::dlsym(RTLD_NEXT, "nanosleep"));
    return real(amount, left);
}
