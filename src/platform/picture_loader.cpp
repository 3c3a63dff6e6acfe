/*
 * Picture files are opened, measured against one shared memory limit and decoded, either whole or
 * at a reduced size. The size in the header is checked before decoding, so an oversized picture is
 * refused without its pixels being allocated. The loading functions first make sure that the limit
 * has been set, which also sets Qt's own.
 */
#include "platform/picture_loader.h"

#include "platform/safe_file.h"

#include <QFile>
#include <QImageReader>
#include <cmath>
#include <sys/stat.h>

namespace {

// In bytes; 0 means not set yet. The setter stores at least 1, so a chosen limit is not mistaken
// for an unset one.
qint64 memory_limit = 0;

void apply_limit(qint64 bytes)
{
    memory_limit = bytes;
    // The reader counts whole megabytes and takes 0 as "no limit".
    const qint64 mb = std::max<qint64>(1, (bytes + 1024 * 1024 - 1) / (1024 * 1024));
    // Rounded up, so 3,000,000 bytes become 3 MB for Qt, while memory_limit keeps the exact figure
    // for pictureFitsMemory.
    QImageReader::setAllocationLimit(int(std::min<qint64>(mb, std::numeric_limits<int>::max())));
}

void ensure_limit()
{
    if (memory_limit == 0)
        apply_limit(k_default_picture_memory);
}

} // namespace

qint64 pictureMemoryLimit()
{
    ensure_limit();
    return memory_limit;
}

void setPictureMemoryLimit(qint64 bytes)
{
    apply_limit(std::max<qint64>(1, bytes));
}

bool pictureFitsMemory(qint64 width, qint64 height)
{
    if (width < 0 || height < 0)
        return false;
    // Dividing the limit avoids overflow in the product. With 2048 MB, a width of 30000 allows a
    // height of up to 17895.
    if (width > 0 && height > pictureMemoryLimit() / 4 / width)
        return false;
    return width * height * 4 <= pictureMemoryLimit();
}

QImage loadPicture(const QString &path, PictureLoadResult *result)
{
    ensure_limit();
    auto report = [result](PictureLoadResult r) {
        if (result)
            *result = r;
    };
    // Only a regular file: a pipe in a picture's place would never answer.
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file) {
        report(PictureLoadResult::Unreadable);
        return {};
    }
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // A format that gives no size in its header passes this check and is bounded by Qt's
    // allocation limit during the read.
    if (size.isValid() && !pictureFitsMemory(size.width(), size.height())) {
        report(PictureLoadResult::TooLarge);
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        report(PictureLoadResult::Unreadable);
        return {};
    }
    report(PictureLoadResult::Loaded);
    return image;
}

Picture_Stamp pictureStamp(const QString &path)
{
    struct stat st {};
    // The stamp returned here keeps its size of -1 and is therefore invalid.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    Picture_Stamp s;
    s.size = qint64(st.st_size);
    s.mtime_ns = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctime_ns = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = quint64(st.st_ino);
    return s;
}

namespace {

bool turned(const QImageReader &reader)
{
    // The 90 degree bit is also part of the 270 degree turn and of the mirrored quarter turns, so
    // this is true whenever width and height change places.
    return reader.transformation() & QImageIOHandler::TransformationRotate90;
}

} // namespace

QSize pictureSize(const QString &path, PictureLoadResult *result)
{
    ensure_limit();
    auto report = [result](PictureLoadResult r) {
        if (result)
            *result = r;
    };
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file) {
        report(PictureLoadResult::Unreadable);
        return {};
    }
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid()) {
        // A format that cannot tell its size without decoding.
        const QImage whole = loadPicture(path, result);
        return whole.size();
    }
    if (!pictureFitsMemory(size.width(), size.height())) {
        report(PictureLoadResult::TooLarge);
        return {};
    }
    // The reader reports the size as stored: 4000x3000 with a quarter turn is shown as 3000x4000.
    if (turned(reader))
        size.transpose();
    report(PictureLoadResult::Loaded);
    return size;
}

QImage loadPictureAt(const QString &path, QSize size, PictureLoadResult *result)
{
    ensure_limit();
    auto report = [result](PictureLoadResult r) {
        if (result)
            *result = r;
    };
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file) {
        report(PictureLoadResult::Unreadable);
        return {};
    }
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !pictureFitsMemory(stored.width(), stored.height())) {
        report(PictureLoadResult::TooLarge);
        return {};
    }
    if (stored.isValid() && size.isValid() && !size.isEmpty()) {
        // The reader scales before it turns the picture.
        QSize wanted = size;
        if (turned(reader))
            wanted.transpose();
        // Each side is capped at the stored one, so nothing is enlarged. For a turned 4000x3000
        // file asked for at 600x800, the reader is told 800x600.
        if (wanted.width() < stored.width() || wanted.height() < stored.height())
            reader.setScaledSize(wanted.boundedTo(stored));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        report(PictureLoadResult::Unreadable);
        return {};
    }
    report(PictureLoadResult::Loaded);
    return image;
}

QSize pictureSizeCovering(QSize natural, QSize at_least)
{
    if (natural.isEmpty())
        return natural;
    // The larger ratio makes both sides cover the request: 4000x3000 for 1000x500 gives 0.25 and
    // so 1000x750.
    const double f = std::max(double(at_least.width()) / natural.width(),
                              double(at_least.height()) / natural.height());
    if (f >= 1)
        return natural;
    // Rounding up keeps a side from falling short, and the clamp keeps it between 1 and the
    // natural size.
    return QSize(std::clamp(int(std::ceil(natural.width() * f)), 1, natural.width()),
                 std::clamp(int(std::ceil(natural.height() * f)), 1, natural.height()));
}
