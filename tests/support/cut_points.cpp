// The system's calls are taken over here, in the test executable, which the
// dynamic linker searches before the C library: no header of the system
// declares them in this file, so these definitions need not match its
// exception specifications.
#include "cut_points.h"

#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

std::atomic<int> passed{0};
std::atomic<int> folder_syncs{0};
std::atomic<int> cut_at{0}; // 0: never

// One point passed; the process ends when it is the one to cut at.
void point()
{
    const int n = passed.fetch_add(1) + 1;
    if (n == cut_at.load())
        std::raise(SIGKILL);
}

template <class Fn> Fn real(const char *name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

} // namespace

void Count_Cut_Points()
{
    cut_at = 0;
    passed = 0;
    folder_syncs = 0;
}

int Folder_Syncs_Passed()
{
    return folder_syncs.load();
}

int Cut_Points_Passed()
{
    return passed.load();
}

void Cut_At_Point(int n)
{
    passed = 0;
    cut_at = n;
}

extern "C" {

int fsync(int fd)
{
    if (struct stat st; ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        ++folder_syncs;
    point();
    static const auto call = real<int (*)(int)>("fsync");
    return call(fd);
}

int fdatasync(int fd)
{
    point();
    static const auto call = real<int (*)(int)>("fdatasync");
    return call(fd);
}

int rename(const char *from, const char *to)
{
    point();
    static const auto call = real<int (*)(const char *, const char *)>("rename");
    return call(from, to);
}

int renameat(int from_dir, const char *from, int to_dir, const char *to)
{
    point();
    static const auto call = real<int (*)(int, const char *, int, const char *)>("renameat");
    return call(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char *from, int to_dir, const char *to, unsigned flags)
{
    point();
    static const auto call =
        real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return call(from_dir, from, to_dir, to, flags);
}

int linkat(int from_dir, const char *from, int to_dir, const char *to, int flags)
{
    point();
    static const auto call = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    return call(from_dir, from, to_dir, to, flags);
}

int unlink(const char *path)
{
    point();
    static const auto call = real<int (*)(const char *)>("unlink");
    return call(path);
}

} // extern "C"
