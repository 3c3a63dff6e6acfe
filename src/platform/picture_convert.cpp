#include "platform/picture_convert.h"

#include "platform/safe_file.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {
constexpr int k_jpeg_quality = 90;
}

bool PictureConverter::writeJpeg(const QString &target)
{
    error_.clear();
    const std::unique_ptr<QFile> in = openRegularFile(source_, nullptr, &error_);
    if (!in)
        return false;
    QImageReader reader(in.get());
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        error_ = reader.errorString();
        return false;
    }
    return writeJpeg(image, target);
}

bool PictureConverter::writeJpeg(const QImage &image, const QString &target)
{
    error_.clear();
    // Already what is written (a large map canvas): no second copy of it.
    if (image.format() == QImage::Format_RGB32)
        return saveImageSafely(image, target, "JPG", k_jpeg_quality, &error_);
    // JPEG has no transparency: a GIF's clear pixels become white, not black.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    return saveImageSafely(flat, target, "JPG", k_jpeg_quality, &error_);
}
