// Preloaded into a child process, this makes its file system one that cannot
// lock a folder, as NFS and CIFS are: they lock only what is open for
// writing, and a folder never is. With TAVRO_NO_FILE_LOCKS set, no file can
// be locked either, as on NFS whose lock service cannot be reached.
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/file.h>
#include <sys/stat.h>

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
