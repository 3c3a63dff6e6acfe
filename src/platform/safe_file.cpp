#include "platform/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <atomic>
#include <climits>
#include <limits>
#include <mutex>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

FileState state_of_fd(int fd);

QString error_text(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

bool is_resource(const QString &path)
{
    return path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:"));
}

QString not_regular_text(const QString &path)
{
    return QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(path));
}

// The words for a link at path that cannot be followed, err being why.
QString link_text(const QString &path, int err)
{
    const QString target = QFile::symLinkTarget(path);
    return QStringLiteral("%1 is a link to %2, which cannot be reached (%3)")
        .arg(QDir::toNativeSeparators(path),
             target.isEmpty() ? QStringLiteral("a file") : QDir::toNativeSeparators(target),
             error_text(err));
}

// SafeFile's temporary files are named k_temp_prefix + k_temp_letters random
// letters or digits + k_temp_suffix: a short name of fixed length, so that a
// target whose name is as long as the system allows still gets one. The
// clean-up removes this form only: a longer form earlier versions used
// (".name.tavro-" + the letters) is also a name users give their own files.
constexpr char k_temp_prefix[] = ".tavro-";
constexpr char k_temp_suffix[] = ".tmp";
constexpr int k_temp_letters = 10;

QByteArray temp_name()
{
    static const char k_letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray out = k_temp_prefix;
    for (int i = 0; i < k_temp_letters; ++i)
        out += k_letters[QRandomGenerator::global()->bounded(36)];
    return out + k_temp_suffix;
}

bool temp_letters(const char *from, const char *to)
{
    return std::all_of(from, to,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

bool is_temp_name(const char *name)
{
    const size_t n = std::strlen(name);
    const size_t prefix = sizeof k_temp_prefix - 1;
    const size_t suffix = sizeof k_temp_suffix - 1;
    return n == prefix + k_temp_letters + suffix && std::memcmp(name, k_temp_prefix, prefix) == 0 &&
           std::memcmp(name + n - suffix, k_temp_suffix, suffix) == 0 &&
           temp_letters(name + prefix, name + prefix + k_temp_letters);
}

// The largest piece one write() is asked to take; Linux writes at most about
// 2 GB a call anyway.
constexpr qint64 k_max_write = qint64(1) << 30;
// The numbers a file named by the program tries before it gives up.
constexpr int k_max_number = 10000;

// The n-th name of a numbered file: the first as it was given, the others
// with " (n)" before the extension; each fitted to the length a file name may
// have by shortening its title (its first title_size characters, or all
// before the extension for -1), never what follows the title.
QByteArray numbered_name(const QByteArray &name, qsizetype title_size, int n)
{
    const QString whole = QFile::decodeName(name);
    qsizetype dot = whole.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || (title_size >= 0 && dot < title_size))
        dot = whole.size();
    const qsizetype title_end = title_size < 0 ? dot : qMin(title_size, whole.size());
    QString rest = whole.mid(title_end, dot - title_end);
    if (n > 1)
        rest += QStringLiteral(" (%1)").arg(n);
    rest += whole.mid(dot);
    return QFile::encodeName(fittedFileName(whole.left(title_end), rest));
}

// Opens a regular file for reading without ever blocking on a special file,
// or gives -1 with the status and errno.
int open_regular(const QByteArray &name, FileReadStatus *status, int *err, struct stat *st)
{
    *err = 0;
    if (::stat(name.constData(), st) != 0) {
        *err = errno;
        // A link whose file is away (another disk not there) is no missing
        // file: whatever made a new file in its place would take the link's.
        struct stat link;
        *status = (*err == ENOENT || *err == ENOTDIR) && ::lstat(name.constData(), &link) != 0
                      ? FileReadStatus::Missing
                      : FileReadStatus::Unreadable;
        return -1;
    }
    if (!S_ISREG(st->st_mode)) {
        *status = FileReadStatus::NotRegular;
        return -1;
    }
    // O_NONBLOCK keeps a pipe swapped in after the check from holding open().
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *err = errno;
        *status = errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable;
        return -1;
    }
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        *err = errno;
        ::close(fd);
        *status = FileReadStatus::NotRegular;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    *status = FileReadStatus::Read;
    return fd;
}

void set_read_error(QString *error, const QString &path, FileReadStatus status, int err)
{
    if (!error)
        return;
    switch (status) {
    case FileReadStatus::Read:
        error->clear();
        break;
    case FileReadStatus::NotRegular:
        *error = not_regular_text(path);
        break;
    case FileReadStatus::Missing:
    case FileReadStatus::Unreadable:
        *error = QFileInfo(path).isSymLink()
                     ? link_text(path, err)
                     : QDir::toNativeSeparators(path) + QStringLiteral(": ") + error_text(err);
        break;
    }
}

} // namespace

SafeFile::SafeFile(const QString &path, QObject *parent) : QIODevice(parent), path_(path)
{
}

SafeFile::~SafeFile()
{
    drop();
}

bool SafeFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly) || (mode & Append)) {
        setErrorString(QStringLiteral("A safe file is opened for writing only, once"));
        return false;
    }
    failed_ = false;
    target_existed_ = false;
    bytes_written_ = 0;
    written_ = {};
    close_folder();
    // Everything below is done relative to the folder, so that no path the
    // writer builds is longer than the target's own.
    int err = open_folder(path_);
    struct stat st;
    // A link is followed, so the file it points to is replaced and the link
    // stays. A link that cannot be followed (its file on a disk that is
    // away, a loop) is refused: a new file would take its place. A
    // numbered file replaces nothing: whatever stands at its name only
    // makes it take the next one.
    if (err == 0 && !numbered_ &&
        ::fstatat(dir_fd_, name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode)) {
        if (::fstatat(dir_fd_, name_.constData(), &st, 0) != 0) {
            setErrorString(link_text(path_, errno));
            close_folder();
            return false;
        }
        const QString real = QFileInfo(path_).canonicalFilePath();
        if (!real.isEmpty())
            err = open_folder(real);
    }
    if (err != 0) {
        setErrorString(QDir::toNativeSeparators(path_) + QStringLiteral(": ") + error_text(err));
        close_folder();
        return false;
    }
    const int looked = numbered_ ? -1 : ::fstatat(dir_fd_, name_.constData(), &st, 0);
    // Only a name that holds nothing at all is written as a new file.
    if (looked != 0 && !numbered_ && errno != ENOENT) {
        setErrorString(QDir::toNativeSeparators(path_) + QStringLiteral(": ") + error_text(errno));
        close_folder();
        return false;
    }
    if (looked == 0) {
        if (!S_ISREG(st.st_mode)) {
            setErrorString(not_regular_text(path_));
            close_folder();
            return false;
        }
        if (!replace_) {
            setErrorString(QDir::toNativeSeparators(path_) + QStringLiteral(": ") +
                           error_text(EEXIST));
            close_folder();
            return false;
        }
        target_existed_ = true;
    }

    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = temp_name();
        fd_ = ::openat(dir_fd_, temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        err = errno;
        if (fd_ < 0) {
            if (err != EEXIST && err != EINTR)
                break;
            continue;
        }
        // Locked while it is written, so that the start-up clean-up of another
        // copy leaves it alone. That clean-up may have taken the name between
        // the open and the lock: then it removed the file, and another name is
        // taken. A file system without locks gets its files written unlocked.
        struct stat mine;
        int locked;
        do
            locked = ::flock(fd_, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        if (locked != 0 || ::fstat(fd_, &mine) != 0 || mine.st_nlink > 0)
            break;
        ::close(fd_);
        fd_ = -1;
        err = EEXIST;
    }
    if (fd_ < 0) {
        setErrorString(QDir::toNativeSeparators(path_) + QStringLiteral(": ") + error_text(err));
        temp_.clear();
        close_folder();
        return false;
    }
    if (private_)
        ::fchmod(fd_, 0600);
    else if (target_existed_)
        ::fchmod(fd_, st.st_mode & 07777);
    return QIODevice::open(WriteOnly | Unbuffered);
}

int SafeFile::open_folder(const QString &path)
{
    close_folder();
    const QFileInfo info(path);
    name_ = QFile::encodeName(info.fileName());
    do
        dir_fd_ =
            ::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (dir_fd_ < 0 && errno == EINTR);
    return dir_fd_ < 0 ? errno : 0;
}

void SafeFile::close_folder()
{
    if (dir_fd_ >= 0)
        ::close(dir_fd_);
    dir_fd_ = -1;
}

void SafeFile::fail(const QString &what, int err)
{
    if (!failed_)
        setErrorString(QStringLiteral("%1 could not be written (%2): %3")
                           .arg(QDir::toNativeSeparators(path_), what, error_text(err)));
    failed_ = true;
}

bool SafeFile::put_in_place()
{
    if (!numbered_)
        return put_in_place_as(name_);
    const QByteArray first = name_;
    for (int n = 1; n <= k_max_number; ++n) {
        const QByteArray name = numbered_name(first, title_size_, n);
        if (put_in_place_as(name)) {
            if (name != first) {
                name_ = name;
                path_ = QFileInfo(path_).dir().filePath(QFile::decodeName(name));
            }
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

bool SafeFile::put_in_place_as(const QByteArray &target)
{
    const char *temp = temp_.constData();
    const char *name = target.constData();
    if (replace_ && !numbered_)
        return ::renameat(dir_fd_, temp, dir_fd_, name) == 0;
    if (::renameat2(dir_fd_, temp, dir_fd_, name, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename: a second name for the
    // file, which cannot be made over an existing one, then the first goes.
    if (::linkat(dir_fd_, temp, dir_fd_, name, 0) != 0)
        return false;
    ::unlinkat(dir_fd_, temp, 0);
    return true;
}

qint64 SafeFile::writeData(const char *data, qint64 size)
{
    if (failed_ || fd_ < 0)
        return -1;
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, size_t(qMin(size - done, k_max_write)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("write"), errno);
            return -1;
        }
        if (n == 0) {
            fail(QStringLiteral("write"), EIO);
            return -1;
        }
        done += n;
    }
    if (keep_digest_)
        written_.digest.add(QByteArrayView(data, size));
    bytes_written_ += size;
    return size;
}

void SafeFile::drop()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty() && dir_fd_ >= 0)
        ::unlinkat(dir_fd_, temp_.constData(), 0);
    temp_.clear();
    close_folder();
    if (isOpen())
        QIODevice::close();
}

void SafeFile::cancelWriting()
{
    drop();
}

bool SafeFile::commit()
{
    if (!isOpen() || fd_ < 0)
        return false; // open() said why
    int r;
    do
        r = failed_ || synced_ ? 0 : ::fsync(fd_);
    while (r != 0 && errno == EINTR);
    if (r != 0)
        fail(QStringLiteral("sync"), errno);
    // The lock stays with a second descriptor until the file has its name, so
    // that no clean-up takes the finished file for a stale one.
    const int lock = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    // close() is not retried on Linux: the descriptor is gone either way.
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && !failed_)
        fail(QStringLiteral("close"), errno);
    if (!failed_ && !put_in_place())
        fail(QStringLiteral("rename"), errno);
    if (!failed_) {
        // Looked at once it has its name: a rename moves the file's ctime.
        written_.state = state_of_fd(lock);
        written_.digest.finish();
    }
    if (lock >= 0)
        ::close(lock);
    if (failed_) {
        written_ = {};
        drop();
        return false;
    }
    temp_.clear();
    QIODevice::close();
    if (folder_left_to_batch_)
        return true;
    // The rename itself reaches the disk with the folder. Its failure cannot
    // undo the rename, and the new file is complete, so it is not an error.
    ::fsync(dir_fd_);
    close_folder();
    return true;
}

bool removeFileSafely(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error)
            *error = S_ISLNK(st.st_mode)
                         ? QStringLiteral("%1 is a link").arg(QDir::toNativeSeparators(path))
                         : not_regular_text(path);
        return false;
    }
    if (::unlink(name.constData()) != 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR)
            return true; // nothing there
        if (error)
            *error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + error_text(err);
        return false;
    }
    // As after a rename: the folder's sync failing cannot undo the removal.
    int dir;
    do
        dir = ::open(QFile::encodeName(QFileInfo(path).path()).constData(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (dir < 0 && errno == EINTR);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool writeFileSafely(const QString &path, QByteArrayView bytes, QString *error)
{
    SafeFile file(path);
    const bool ok =
        file.open() && file.write(bytes.data(), bytes.size()) == bytes.size() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

QString writeNumberedFileSafely(const QString &path, QByteArrayView bytes, QString *error,
                                qsizetype title_size)
{
    SafeFile file(path);
    file.setNumberedName(true, title_size);
    if (file.open() && file.write(bytes.data(), bytes.size()) == bytes.size() && file.commit())
        return file.fileName();
    if (error)
        *error = file.errorString();
    return {};
}

QString fittedFileName(const QString &title, const QString &rest)
{
    const qsizetype budget = NAME_MAX - QFile::encodeName(rest).size();
    if (budget < 0 || QFile::encodeName(title).size() <= budget)
        return title + rest; // fits, or nothing the title gives up could make it fit
    // Cut between whole letters: an accent or the second half of a surrogate
    // pair never stays behind without its letter, nor goes with it half.
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, title);
    qsizetype cut = 0;
    qsizetype bytes = 0;
    for (qsizetype from = 0, to = letters.toNextBoundary(); to > 0;
         from = to, to = letters.toNextBoundary()) {
        bytes += QFile::encodeName(title.mid(from, to - from)).size();
        if (bytes > budget)
            break;
        cut = to;
    }
    while (cut > 0 && title.at(cut - 1).isSpace())
        --cut;
    return title.left(cut) + rest;
}

namespace {

// The rest of in (the file at source) written to out, with its digest in
// *digest when given; false, with *error, when a read or a write failed.
bool copy_bytes(QFile &in, SafeFile &out, const QString &source, FileDigest *digest, QString *error,
                QByteArray *reused = nullptr)
{
    QByteArray own;
    QByteArray &buffer = reused ? *reused : own;
    if (buffer.size() != 1 << 20)
        buffer = QByteArray(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) {
            if (error)
                *error = QDir::toNativeSeparators(source) + QStringLiteral(": ") + in.errorString();
            return false;
        }
        if (n == 0)
            break;
        if (digest)
            digest->add(QByteArrayView(buffer.constData(), qsizetype(n)));
        if (out.write(buffer.constData(), n) != n) {
            if (error)
                *error = out.errorString();
            return false;
        }
    }
    if (digest)
        digest->finish();
    return true;
}

} // namespace

bool copyFileSafely(const QString &source, const QString &target, QString *error, bool replace)
{
    FileReadStatus status;
    QString why;
    std::unique_ptr<QFile> in = openRegularFile(source, &status, &why);
    if (!in) {
        if (error)
            *error = why;
        return false;
    }
    SafeFile out(target);
    out.setReplaceExisting(replace);
    if (!out.open()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    if (!copy_bytes(*in, out, source, nullptr, error))
        return false;
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

SafeFileBatch::SafeFileBatch()
{
    // Each waiting copy holds two descriptors; the batch takes at most a
    // quarter of those the process may open, and the syncs of a thousand
    // files together gain nearly all there is to gain.
    struct rlimit files {};
    const rlim_t soft = ::getrlimit(RLIMIT_NOFILE, &files) == 0 ? files.rlim_cur : 1024;
    limit_ = soft == RLIM_INFINITY ? 1024 : std::clamp<qsizetype>(qsizetype(soft / 8), 4, 1024);
}

SafeFileBatch::~SafeFileBatch() = default;

bool SafeFileBatch::full() const
{
    return size() >= limit_;
}

bool SafeFileBatch::addCopy(const QString &source, const QString &target, QString *error)
{
    FileReadStatus status;
    QString why;
    std::unique_ptr<QFile> in = openRegularFile(source, &status, &why);
    if (!in) {
        if (error)
            *error = why;
        return false;
    }
    auto out = std::make_unique<SafeFile>(target);
    out->folder_left_to_batch_ = true;
    if (!out->open()) {
        if (error)
            *error = out->errorString();
        return false;
    }
    if (!copy_bytes(*in, *out, source, nullptr, error, &buffer_))
        return false; // the temporary file goes with out
    // The disk starts on this copy's bytes while the next ones are read, so
    // commit()'s syncs mostly find them written (a hint: a failure shows at
    // the sync).
    ::sync_file_range(out->fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    sizes_.push_back(out->bytes_written_);
    files_.push_back(std::move(out));
    return true;
}

qint64 SafeFileBatch::lastSize() const
{
    return sizes_.empty() ? 0 : sizes_.back();
}

bool SafeFileBatch::commit(QString *error, QString *failed,
                           const std::function<void(qint64)> &synced)
{
    bool ok = true;
    const auto note = [&](const SafeFile &file) {
        if (ok) {
            if (error)
                *error = file.errorString();
            if (failed)
                *failed = file.fileName();
        }
        ok = false;
    };
    // Every file's bytes on the disk first, so that each rename below puts a
    // whole file in place.
    for (size_t i = 0; i < files_.size(); ++i) {
        SafeFile &file = *files_[i];
        int r;
        do
            r = ::fsync(file.fd_);
        while (r != 0 && errno == EINTR);
        if (r != 0) {
            file.fail(QStringLiteral("sync"), errno);
            note(file);
            files_[i].reset(); // dropped: its target stays as it was
            continue;
        }
        file.synced_ = true;
        if (synced)
            synced(sizes_[i]);
    }
    for (const std::unique_ptr<SafeFile> &file : files_)
        if (file && !file->commit())
            note(*file);
    // Then each folder once: the renames into it reach the disk with it.
    std::vector<std::pair<dev_t, ino_t>> folders;
    for (const std::unique_ptr<SafeFile> &file : files_) {
        struct stat st;
        if (!file || file->dir_fd_ < 0 || ::fstat(file->dir_fd_, &st) != 0)
            continue;
        const std::pair<dev_t, ino_t> id(st.st_dev, st.st_ino);
        if (std::find(folders.cbegin(), folders.cend(), id) != folders.cend())
            continue;
        folders.push_back(id);
        // As for one file: a failed sync cannot undo the renames, and each
        // file is complete.
        ::fsync(file->dir_fd_);
    }
    files_.clear(); // closes the folders
    sizes_.clear();
    return ok;
}

bool saveImageSafely(const QImage &image, const QString &path, const char *format, int quality,
                     QString *error)
{
    SafeFile out(path);
    if (!out.open()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    if (!image.save(&out, format, quality)) {
        // A failed write says more than the picture writer's own failure.
        if (error)
            *error = out.failed_ ? out.errorString()
                                 : QStringLiteral("%1 could not be written as %2")
                                       .arg(QDir::toNativeSeparators(path), QLatin1String(format));
        return false;
    }
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

std::unique_ptr<QFile> openRegularFile(const QString &path, FileReadStatus *status, QString *error)
{
    FileReadStatus s = FileReadStatus::Read;
    auto file = std::make_unique<QFile>(path);
    if (is_resource(path)) {
        if (!file->open(QIODevice::ReadOnly)) {
            s = file->exists() ? FileReadStatus::Unreadable : FileReadStatus::Missing;
            if (error)
                *error = file->errorString();
            file.reset();
        }
    } else {
        struct stat st;
        int err = 0;
        const int fd = open_regular(QFile::encodeName(path), &s, &err, &st);
        set_read_error(error, path, s, err);
        if (fd < 0) {
            file.reset();
        } else if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            s = FileReadStatus::Unreadable;
            if (error)
                *error = file->errorString();
            file.reset();
        }
    }
    if (status)
        *status = s;
    return file;
}

namespace {

FileState state_of(const struct stat &st)
{
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

FileState state_of_fd(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    return state_of(st);
}

// The pieces a file is read again in, to be compared.
constexpr qsizetype k_compare_piece = qsizetype(1) << 20;

// A digest hashes each block of the file on its own. Any seed but 0 lets Qt
// use the processor's AES instructions where it has them.
constexpr qsizetype k_digest_block = qsizetype(1) << 20;
constexpr size_t k_digest_seed = 0x5bd1e9955bd1e995u;

size_t block_hash(QByteArrayView block)
{
    return qHashBits(block.data(), size_t(block.size()), k_digest_seed);
}

// The digest of the whole file open as fd, read again from its start;
// false when it cannot be read.
bool digest_of(int fd, FileDigest *digest)
{
    *digest = {};
    QByteArray buffer(k_compare_piece, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer.data(), size_t(buffer.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        digest->add(QByteArrayView(buffer.constData(), n));
        at += n;
    }
    digest->finish();
    return true;
}

bool same_file(const FileState &a, const FileState &b)
{
    return a.size >= 0 && b.size >= 0 && a.device == b.device && a.inode == b.inode;
}

// fileStillAsRead on a descriptor; read gives the digest of the bytes read
// (made only where it is needed).
template <class Read_Digest>
bool still_as_read(int fd, const QString &path, const FileState &before, Read_Digest read,
                   FileState *now)
{
    FileState after = state_of_fd(fd);
    if (now)
        *now = after;
    // The path must still name the file read: one renamed over it is another.
    if (!same_file(after, fileState(path)))
        return false;
    switch (fileChange(before, after)) {
    case FileChange::None:
        return true;
    case FileChange::Bytes:
        return false;
    case FileChange::EntryOnly:
        break;
    }
    FileDigest again;
    if (!digest_of(fd, &again) || !(again == read()))
        return false;
    // Read again while it stood so: only what is said of it changed.
    const FileState last = state_of_fd(fd);
    if (now)
        *now = last;
    return fileChange(after, last) != FileChange::Bytes;
}

} // namespace

FileState fileState(const QFile &file)
{
    return state_of_fd(file.handle());
}

FileState fileState(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || is_resource(path) ||
        ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return state_of(st);
}

FileChange fileChange(const FileState &before, const FileState &after)
{
    if (!same_file(before, after) || before.size != after.size ||
        before.modified_ns != after.modified_ns)
        return FileChange::Bytes;
    return before.changed_ns == after.changed_ns ? FileChange::None : FileChange::EntryOnly;
}

void FileDigest::add(QByteArrayView bytes)
{
    size_ += bytes.size();
    if (!partial_.isEmpty()) {
        const qsizetype take = std::min(k_digest_block - partial_.size(), bytes.size());
        partial_.append(bytes.first(take));
        bytes = bytes.sliced(take);
        if (partial_.size() < k_digest_block)
            return;
        blocks_.append(block_hash(partial_));
        partial_.resize(0);
    }
    while (bytes.size() >= k_digest_block) {
        blocks_.append(block_hash(bytes.first(k_digest_block)));
        bytes = bytes.sliced(k_digest_block);
    }
    if (!bytes.isEmpty())
        partial_.append(bytes);
}

void FileDigest::finish()
{
    if (!partial_.isEmpty())
        blocks_.append(block_hash(partial_));
    partial_ = QByteArray();
}

bool fileStillAsRead(const QFile &file, const QString &path, const FileState &before,
                     const FileDigest &read, FileState *now)
{
    return still_as_read(
        file.handle(), path, before, [&read]() -> const FileDigest & { return read; }, now);
}

bool fileStandsAsRead(const QString &path, const FileAsRead &as_read)
{
    const FileChange change = fileChange(as_read.state, fileState(path));
    if (change != FileChange::EntryOnly)
        return change == FileChange::None;
    const std::unique_ptr<QFile> file = openRegularFile(path);
    return file && fileStillAsRead(*file, path, as_read.state, as_read.digest);
}

FileReadStatus readRegularFile(const QString &path, QByteArray *bytes, QString *error,
                               bool *changed, FileAsRead *as_read)
{
    bytes->clear();
    if (changed)
        *changed = false;
    if (as_read)
        *as_read = {};
    if (is_resource(path)) {
        FileReadStatus s;
        std::unique_ptr<QFile> f = openRegularFile(path, &s, error);
        if (f)
            *bytes = f->readAll();
        return s;
    }
    FileReadStatus status;
    int err = 0;
    struct stat st;
    const int fd = open_regular(QFile::encodeName(path), &status, &err, &st);
    if (fd < 0) {
        set_read_error(error, path, status, err);
        return status;
    }
    // Closed on every way out, memory running out for the bytes too.
    const auto close_fd = qScopeGuard([fd] { ::close(fd); });
    // Read to the end, whatever the size said: a file may grow while read.
    QByteArray out(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == out.size())
            out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + have, size_t(out.size() - have));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            set_read_error(error, path, FileReadStatus::Unreadable, err);
            return FileReadStatus::Unreadable;
        }
        if (n == 0)
            break;
        have += n;
    }
    out.resize(have);
    FileDigest digest;
    bool digested = false;
    const auto read = [&]() -> const FileDigest & {
        if (!digested) {
            digest.add(out);
            digest.finish();
            digested = true;
        }
        return digest;
    };
    if (changed || as_read) {
        FileState now;
        const bool still = still_as_read(fd, path, state_of(st), read, &now);
        if (changed)
            *changed = !still;
        if (as_read && still)
            *as_read = {now, read()};
    }
    *bytes = std::move(out);
    if (error)
        error->clear();
    return FileReadStatus::Read;
}

QString unreachableLinkText(const QString &path)
{
    if (is_resource(path))
        return {};
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode) ||
        ::stat(name.constData(), &st) == 0)
        return {};
    return link_text(path, errno);
}

CopyResult copyFileAsRead(const QString &source, const QString &target, const FileAsRead *as_read,
                          FileAsRead *copied, QString *error)
{
    const auto changed = [&] {
        if (error)
            *error = QStringLiteral("%1 changed after it was read")
                         .arg(QDir::toNativeSeparators(source));
        return CopyResult::Changed;
    };
    FileReadStatus status;
    QString why;
    std::unique_ptr<QFile> in = openRegularFile(source, &status, &why);
    if (!in) {
        if (error)
            *error = why;
        return CopyResult::Failed;
    }
    const FileState opened = fileState(*in);
    const FileState &wanted = as_read ? as_read->state : opened;
    if (fileChange(wanted, opened) == FileChange::Bytes)
        return changed();
    SafeFile out(target);
    out.setReplaceExisting(false);
    if (!out.open()) {
        if (error)
            *error = out.errorString();
        return CopyResult::Failed;
    }
    FileDigest digest;
    if (!copy_bytes(*in, out, source, &digest, error))
        return CopyResult::Failed;
    // The bytes copied are those read, of the file that still stands at
    // source as it was read; the copy is put in place only then.
    FileState now;
    if (!still_as_read(
            in->handle(), source, wanted,
            [&]() -> const FileDigest & { return as_read ? as_read->digest : digest; }, &now) ||
        (as_read && !(digest == as_read->digest)))
        return changed();
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return CopyResult::Failed;
    }
    if (copied)
        *copied = {now, digest};
    return CopyResult::Copied;
}

bool isSpecialFile(const QString &path)
{
    if (is_resource(path))
        return false;
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

namespace {

bool is_folder(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool makePrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(QDir::cleanPath(path));
    if (::mkdir(name.constData(), 0700) == 0)
        return true;
    // errno tells why, for the caller's message.
    const int err = errno;
    if (is_folder(name))
        return true;
    errno = err == EEXIST ? ENOTDIR : err;
    return false;
}

bool makePrivatePath(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (is_folder(QFile::encodeName(clean)))
        return true;
    // From the first missing level down; the levels above are left as they are.
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !makePrivatePath(parent))
        return false;
    return makePrivateFolder(clean);
}

namespace {

int remove_stale_at(int dir_fd, int depth)
{
    DIR *dir = ::fdopendir(dir_fd);
    if (!dir) {
        ::close(dir_fd);
        return 0;
    }
    QList<QByteArray> names;
    QList<QByteArray> folders;
    while (const dirent *e = ::readdir(dir)) {
        // Never up: a file system that gives no types names ".." unknown too.
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        if (is_temp_name(e->d_name))
            names << QByteArray(e->d_name);
        else if (depth > 0 && e->d_type == DT_DIR)
            folders << QByteArray(e->d_name);
        else if (depth > 0 && e->d_type == DT_UNKNOWN)
            folders << QByteArray(e->d_name); // told by opening it as a folder
    }
    int removed = 0;
    for (const QByteArray &name : std::as_const(names)) {
        const int fd = ::openat(dir_fd, name.constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held, named;
        // A writer holds its lock until the file has its final name: a lock
        // taken here means nobody is writing it any more.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir_fd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino &&
            ::unlinkat(dir_fd, name.constData(), 0) == 0)
            ++removed;
        ::close(fd);
    }
    for (const QByteArray &name : std::as_const(folders)) {
        const int sub =
            ::openat(dir_fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0)
            removed += remove_stale_at(sub, depth - 1);
    }
    ::closedir(dir); // closes dir_fd too
    return removed;
}

} // namespace

int removeStaleTemporaryFiles(const QString &folder, int depth)
{
    if (folder.isEmpty())
        return 0;
    const int dir_fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return dir_fd < 0 ? 0 : remove_stale_at(dir_fd, depth);
}

namespace {

// The mappings a SIGBUS is caught in. A file shortened while it is mapped
// (a copy or a sync program writing over it) ends the program with SIGBUS at
// the first look past its new end, and so does a disk that fails under the
// mapping. The handler puts zero pages over the rest of such a mapping, so
// that the reading goes on, and marks it lost: its reader throws away what
// it read. The slots are fixed, so that the handler looks at them without a
// lock or an allocation.
struct Guarded_Mapping {
    std::atomic<char *> start{nullptr};
    std::atomic<size_t> size{0};
    std::atomic<bool> lost{false};
};

struct Bus_Guard {
    static constexpr int k_slots = 32;
    Guarded_Mapping mappings[k_slots];
    size_t page = 4096;
    struct sigaction before {};
};

Bus_Guard &bus_guard()
{
    static Bus_Guard guard;
    return guard;
}

void on_bus_error(int sig, siginfo_t *info, void *context)
{
    Bus_Guard &guard = bus_guard();
    const int saved_errno = errno;
    // A fault (not a signal sent) inside a mapping of ours.
    char *const at = static_cast<char *>(info->si_addr);
    for (Guarded_Mapping &m : guard.mappings) {
        if (info->si_code <= 0)
            break;
        char *const start = m.start.load(std::memory_order_acquire);
        const size_t size = m.size.load(std::memory_order_acquire);
        if (start == nullptr || at < start || at >= start + size)
            continue;
        char *const from = start + size_t(at - start) / guard.page * guard.page;
        // The system call itself: safe in a handler.
        if (::syscall(SYS_mmap, from, size_t(start + size - from), PROT_READ,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != -1) {
            m.lost.store(true, std::memory_order_release);
            errno = saved_errno;
            return;
        }
    }
    // Not ours: as whatever handled it before.
    errno = saved_errno;
    const struct sigaction &before = guard.before;
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(sig, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(sig);
    } else {
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        ::sigemptyset(&plain.sa_mask);
        ::sigaction(sig, &plain, nullptr);
        ::raise(sig);
    }
}

// A free slot for a mapping, the handler put in place first; -1 when none.
int guard_mapping(char *start, size_t size)
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        Bus_Guard &guard = bus_guard();
        guard.page = size_t(::sysconf(_SC_PAGESIZE));
        struct sigaction act {};
        act.sa_sigaction = on_bus_error;
        act.sa_flags = SA_SIGINFO;
        ::sigemptyset(&act.sa_mask);
        ::sigaction(SIGBUS, &act, &guard.before);
    });
    Bus_Guard &guard = bus_guard();
    for (int i = 0; i < Bus_Guard::k_slots; ++i) {
        Guarded_Mapping &m = guard.mappings[i];
        char *none = nullptr;
        // Taken by its size first: the handler looks only at slots with a start.
        size_t free_size = 0;
        if (!m.size.compare_exchange_strong(free_size, size))
            continue;
        m.lost.store(false);
        if (m.start.compare_exchange_strong(none, start, std::memory_order_release))
            return i;
        m.size.store(0);
    }
    return -1;
}

} // namespace

MappedFile::MappedFile(QFile &file)
{
    const int fd = file.handle();
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0 ||
        st.st_size > std::numeric_limits<qsizetype>::max())
        return;
    const size_t size = size_t(st.st_size);
    void *data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED)
        return;
    slot_ = guard_mapping(static_cast<char *>(data), size);
    if (slot_ < 0) {
        // Unguarded, a shortened file would end the program: the caller
        // reads it instead.
        ::munmap(data, size);
        return;
    }
    data_ = static_cast<uchar *>(data);
    size_ = size;
    bytes_ = QByteArray::fromRawData(reinterpret_cast<const char *>(data_), qsizetype(size));
}

MappedFile::~MappedFile()
{
    bytes_ = QByteArray();
    if (!data_)
        return;
    Guarded_Mapping &m = bus_guard().mappings[slot_];
    m.start.store(nullptr, std::memory_order_release);
    ::munmap(data_, size_);
    m.size.store(0, std::memory_order_release);
}

bool MappedFile::lost() const
{
    return data_ && bus_guard().mappings[slot_].lost.load(std::memory_order_acquire);
}

void MappedFile::release(qsizetype from, qsizetype to)
{
    const qsizetype page = qsizetype(bus_guard().page);
    from = (std::max<qsizetype>(0, from) + page - 1) / page * page;
    to = std::min(to, bytes_.size()) / page * page;
    if (!data_ || to <= from)
        return;
    // The mapping reads the file: a page given back is read from it again
    // when it is looked at.
    ::madvise(data_ + from, size_t(to - from), MADV_DONTNEED);
}
