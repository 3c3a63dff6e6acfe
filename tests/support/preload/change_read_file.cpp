// Preloaded into a child process, this changes a file while the process
// reads it, as a copy or a sync program writing over it would, or changes
// only what is said of it, as a backup program or a file manager would.
// TAVRO_CHANGE_FILE names the file; TAVRO_CHANGE_AT tells when: "read", once
// the first read of it has returned, "map", once it is mapped into memory,
// "close", once the first descriptor that read it is closed (the load is
// over, anything made of it afterwards is not), or "reread", once a read
// through another descriptor, after that one is closed, has returned (a copy
// of it is being made); TAVRO_CHANGE_TO tells how:
//   a number    cuts the file short to that many bytes;
//   "bytes"     writes over its first bytes, its size kept;
//   "bytes-old-time"  the same, and sets its modification time back to what
//               it was (as a copy that keeps times does);
//   "grow"      adds 4096 bytes 'g' at its end;
//   "rename"    renames the file TAVRO_CHANGE_FROM over it (a restore that
//               writes a new file and puts it in place);
//   "cp"        writes the bytes of TAVRO_CHANGE_FROM into it from its start,
//               cut to their size (a restore by cp);
//   "link"      makes a hard link to it and removes it again (a backup that
//               keeps earlier copies as links);
//   "mode"      sets its mode again as it is;
//   "xattr"     sets an extended attribute of the user's on it.
// A change that fails ends the process with code 6.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Whether fd is the file, and when is the moment: the first time only.
bool now(const char *when, int fd)
{
    static std::atomic<bool> done{false};
    const char *path = std::getenv("TAVRO_CHANGE_FILE");
    const char *at = std::getenv("TAVRO_CHANGE_AT");
    struct stat a, b;
    if (path == nullptr || at == nullptr || std::strcmp(at, when) != 0 || fd < 0 ||
        ::fstat(fd, &a) != 0 || ::stat(path, &b) != 0 || a.st_dev != b.st_dev ||
        a.st_ino != b.st_ino)
        return false;
    return !done.exchange(true);
}

// The descriptor the file was first read through, and whether it is closed.
std::atomic<int> read_from{-1};
std::atomic<bool> read_closed{false};

bool is(const char *how, const char *name)
{
    return how != nullptr && std::strcmp(how, name) == 0;
}

void fail_unless(bool ok)
{
    if (!ok)
        std::_Exit(6);
}

// Copies the bytes of from into fd from its start; the file is then cut to them.
bool write_from(const char *from, int fd)
{
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(in, buffer, sizeof buffer, at);
        if (n < 0) {
            ::close(in);
            return false;
        }
        if (n == 0)
            break;
        if (::pwrite(fd, buffer, size_t(n), at) != n) {
            ::close(in);
            return false;
        }
        at += n;
    }
    ::close(in);
    return ::ftruncate(fd, at) == 0;
}

void change()
{
    const char *path = std::getenv("TAVRO_CHANGE_FILE");
    const char *how = std::getenv("TAVRO_CHANGE_TO");
    const char *from = std::getenv("TAVRO_CHANGE_FROM");
    if (is(how, "bytes") || is(how, "bytes-old-time")) {
        static const char over[] = "changed";
        struct stat st;
        const int w = ::open(path, O_WRONLY | O_CLOEXEC);
        fail_unless(w >= 0 && ::fstat(w, &st) == 0 &&
                    ::pwrite(w, over, sizeof over - 1, 0) == ssize_t(sizeof over - 1));
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        fail_unless(is(how, "bytes") || ::futimens(w, times) == 0);
        ::close(w);
    } else if (is(how, "grow")) {
        static const std::string more(4096, 'g');
        const int w = ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
        fail_unless(w >= 0 && ::write(w, more.data(), more.size()) == ssize_t(more.size()));
        ::close(w);
    } else if (is(how, "rename")) {
        fail_unless(from != nullptr && ::rename(from, path) == 0);
    } else if (is(how, "cp")) {
        const int w = ::open(path, O_WRONLY | O_CLOEXEC);
        fail_unless(w >= 0 && from != nullptr && write_from(from, w));
        ::close(w);
    } else if (is(how, "link")) {
        const std::string link = std::string(path) + ".link";
        fail_unless(::link(path, link.c_str()) == 0 && ::unlink(link.c_str()) == 0);
    } else if (is(how, "mode")) {
        struct stat st;
        fail_unless(::stat(path, &st) == 0 && ::chmod(path, st.st_mode & 07777) == 0);
    } else if (is(how, "xattr")) {
        static const char value[] = "kept";
        fail_unless(::setxattr(path, "user.tavro.test", value, sizeof value - 1, 0) == 0);
    } else {
        fail_unless(::truncate(path, off_t(std::atoll(how != nullptr ? how : "0"))) == 0);
    }
}

} // namespace

extern "C" ssize_t read(int fd, void *buffer, size_t count)
{
    using Read = ssize_t (*)(int, void *, size_t);
    static const auto real = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "read"));
    const ssize_t got = real(fd, buffer, count);
    if (got > 0) {
        int none = -1;
        if (read_from.load() < 0 && std::getenv("TAVRO_CHANGE_FILE") != nullptr) {
            struct stat a, b;
            if (::fstat(fd, &a) == 0 && ::stat(std::getenv("TAVRO_CHANGE_FILE"), &b) == 0 &&
                a.st_dev == b.st_dev && a.st_ino == b.st_ino)
                read_from.compare_exchange_strong(none, fd);
        }
        if (now("read", fd) || (read_closed.load() && now("reread", fd)))
            change();
    }
    return got;
}

extern "C" int close(int fd)
{
    using Close = int (*)(int);
    static const auto real = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "close"));
    const bool first_reader = fd >= 0 && read_from.load() == fd && !read_closed.load();
    const bool last_of_read = first_reader && now("close", fd);
    const int closed = real(fd);
    if (first_reader)
        read_closed.store(true);
    if (last_of_read)
        change();
    return closed;
}

extern "C" void *mmap(void *address, size_t length, int protection, int flags, int fd, off_t offset)
{
    using Map = void *(*)(void *, size_t, int, int, int, off_t);
    static const auto real = reinterpret_cast<Map>(::dlsym(RTLD_NEXT, "mmap"));
    void *const mapped = real(address, length, protection, flags, fd, offset);
    if (mapped != MAP_FAILED && now("map", fd))
        change();
    return mapped;
}

extern "C" void *mmap64(void *address, size_t length, int protection, int flags, int fd,
                        off64_t offset)
{
    using Map = void *(*)(void *, size_t, int, int, int, off64_t);
    static const auto real = reinterpret_cast<Map>(::dlsym(RTLD_NEXT, "mmap64"));
    void *const mapped = real(address, length, protection, flags, fd, offset);
    if (mapped != MAP_FAILED && now("map", fd))
        change();
    return mapped;
}
