#include "platform/picture_loader.h"

#include "platform/safe_file.h"

#include <QImageReader>

namespace {

qint64 memory_limit = 0;

void apply_limit(qint64 bytes)
{
    memory_limit = bytes;
    // The reader counts whole megabytes and takes 0 as "no limit".
    const qint64 mb = std::max<qint64>(1, (bytes + 1024 * 1024 - 1) / (1024 * 1024));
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
