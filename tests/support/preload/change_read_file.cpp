// Preloaded into a child process, this changes a file while the process
// reads it, as a copy or a sync program writing over it would.
// TAVRO_CHANGE_FILE names the file; TAVRO_CHANGE_AT tells when: "read", once
// the first read of it has returned, or "map", once it is mapped into
// memory; TAVRO_CHANGE_TO tells how: a number cuts the file short to that
// many bytes, "bytes" writes over its first bytes, its size kept.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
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

void change(const char *when, int fd)
{
    if (!now(when, fd))
        return;
    const char *path = std::getenv("TAVRO_CHANGE_FILE");
    const char *how = std::getenv("TAVRO_CHANGE_TO");
    if (how != nullptr && std::strcmp(how, "bytes") == 0) {
        static const char over[] = "changed";
        const int w = ::open(path, O_WRONLY | O_CLOEXEC);
        if (w < 0 || ::pwrite(w, over, sizeof over - 1, 0) != ssize_t(sizeof over - 1))
            std::_Exit(6);
        ::close(w);
    } else if (::truncate(path, off_t(std::atoll(how != nullptr ? how : "0"))) != 0) {
        std::_Exit(6);
    }
}

} // namespace

extern "C" ssize_t read(int fd, void *buffer, size_t count)
{
    using Read = ssize_t (*)(int, void *, size_t);
    static const auto real = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "read"));
    const ssize_t got = real(fd, buffer, count);
    if (got > 0)
        change("read", fd);
    return got;
}

extern "C" void *mmap(void *address, size_t length, int protection, int flags, int fd, off_t offset)
{
    using Map = void *(*)(void *, size_t, int, int, int, off_t);
    static const auto real = reinterpret_cast<Map>(::dlsym(RTLD_NEXT, "mmap"));
    void *const mapped = real(address, length, protection, flags, fd, offset);
    if (mapped != MAP_FAILED)
        change("map", fd);
    return mapped;
}

extern "C" void *mmap64(void *address, size_t length, int protection, int flags, int fd,
                        off64_t offset)
{
    using Map = void *(*)(void *, size_t, int, int, int, off64_t);
    static const auto real = reinterpret_cast<Map>(::dlsym(RTLD_NEXT, "mmap64"));
    void *const mapped = real(address, length, protection, flags, fd, offset);
    if (mapped != MAP_FAILED)
        change("map", fd);
    return mapped;
}
