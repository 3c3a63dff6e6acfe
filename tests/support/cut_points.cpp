// The system's calls are taken over here, in the test executable, which the
// dynamic linker searches before the C library: no header of the system
// declares them in this file, so these definitions need not match its
// exception specifications.
#include "cut_points.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<int> passed{0};
std::atomic<int> folder_syncs{0};
std::atomic<int> cut_at{0}; // 0: never

// One point passed; the process ends when it is the one to cut at.
void point()
{
    // fetch_add returns the count before this call, so each thread gets its own number: with
    // cut_at 3, the third call reads 2, makes n 3 and raises the signal. Numbers start at 1, so a
    // cut_at of 0 matches none.
    const int n = passed.fetch_add(1) + 1;
    if (n == cut_at.load())
        std::raise(SIGKILL);
}

std::atomic<bool> recording{false};
std::mutex record_lock;
std::vector<std::string> record;

// The path of an open file or folder as the system names it now.
std::string fd_path(int fd)
{
    char buf[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
    // readlink adds no closing zero, so the string is built from the length it returned; a failed
    // lookup is recorded as "?".
    return n < 0 ? "?" : std::string(buf, size_t(n));
}

// A name that is absolute or relative to the working directory is kept as given; otherwise the
// folder's present path is put before it.
std::string at_path(int dir, const char *name)
{
    if (name[0] == '/' || dir == AT_FDCWD)
        return name;
    return fd_path(dir) + "/" + name;
}

// Callers test recording as well, so that no path is looked up or text built while it is off.
void keep(const std::string &words)
{
    if (!recording.load())
        return;
    const std::lock_guard<std::mutex> hold(record_lock);
    record.push_back(words);
}

template <class Fn> Fn real(const char *name)
{
    // RTLD_NEXT searches only the objects after this one; a plain lookup would find the function
    // defined here, which would then call itself without end.
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

} // namespace

void Count_Cut_Points()
{
    // The cut is cleared before the count restarts, so a call from another thread in between
    // cannot reach an old cut.
    cut_at = 0;
    passed = 0;
    folder_syncs = 0;
}

int Folder_Syncs_Passed()
{
    return folder_syncs.load();
}

void Record_Cut_Points()
{
    const std::lock_guard<std::mutex> hold(record_lock);
    record.clear();
    recording = true;
}

QStringList Cut_Points_Recorded()
{
    const std::lock_guard<std::mutex> hold(record_lock);
    QStringList out;
    for (const std::string &words : record)
        out << QString::fromStdString(words);
    return out;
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
    struct stat st;
    // st is read only when fstat succeeded; a descriptor it fails on counts as a file.
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (folder)
        ++folder_syncs;
    if (recording.load())
        keep((folder ? "sync folder\t" : "sync file\t") + fd_path(fd));
    // The point comes before the real call, so a cut leaves this sync unmade, and a call that then
    // fails has still been counted.
    point();
    static const auto call = real<int (*)(int)>("fsync");
    return call(fd);
}

int fdatasync(int fd)
{
    if (recording.load())
        keep("sync file\t" + fd_path(fd));
    point();
    static const auto call = real<int (*)(int)>("fdatasync");
    return call(fd);
}

int rename(const char *from, const char *to)
{
    if (recording.load())
        keep(std::string("rename\t") + from + "\t" + to);
    point();
    static const auto call = real<int (*)(const char *, const char *)>("rename");
    return call(from, to);
}

int renameat(int from_dir, const char *from, int to_dir, const char *to)
{
    if (recording.load())
        keep("rename\t" + at_path(from_dir, from) + "\t" + at_path(to_dir, to));
    point();
    static const auto call = real<int (*)(int, const char *, int, const char *)>("renameat");
    return call(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char *from, int to_dir, const char *to, unsigned flags)
{
    if (recording.load())
        keep("rename\t" + at_path(from_dir, from) + "\t" + at_path(to_dir, to));
    point();
    static const auto call =
        real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    // The flags reach the system but not the record, where an exchange of two files reads as a
    // plain rename.
    return call(from_dir, from, to_dir, to, flags);
}

int linkat(int from_dir, const char *from, int to_dir, const char *to, int flags)
{
    // A source such as /proc/self/fd/7 is absolute, so it is recorded in that form and not as the
    // file behind it.
    if (recording.load())
        keep("link\t" + at_path(from_dir, from) + "\t" + at_path(to_dir, to));
    point();
    static const auto call = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    return call(from_dir, from, to_dir, to, flags);
}

int unlink(const char *path)
{
    if (recording.load())
        keep(std::string("remove\t") + path);
    point();
    static const auto call = real<int (*)(const char *)>("unlink");
    return call(path);
}

} // extern "C"
