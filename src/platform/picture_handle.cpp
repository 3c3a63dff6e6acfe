/*
 * Each handle is built with a kind that tells how its images are to be read, and a null bitmap,
 * mask or QIcon gives a handle of kind None. A QIcon is drawn to an image, the image's alpha is
 * turned into a mask, and icon joins the two.
 */
#include "platform/picture_handle.h"

#include <QIcon>

PictureHandle PictureHandle::bitmap(const QImage &image)
{
    PictureHandle h;
    if (image.isNull())
        return h;
    h.kind_ = Kind::Bitmap;
    h.colour_ = image;
    return h;
}

PictureHandle PictureHandle::icon(const QImage &colour, const QImage &mask)
{
    PictureHandle h;
    if (mask.isNull())
        return h;
    h.kind_ = Kind::Icon;
    h.colour_ = colour;
    h.mask_ = mask.convertToFormat(QImage::Format_Mono);
    return h;
}

PictureHandle PictureHandle::iconFromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage mask(argb.size(), QImage::Format_Mono);
    mask.setColor(0, qRgb(0, 0, 0));
    mask.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        // Only alpha 0 sets the mask bit; a pixel with alpha 1 already counts as opaque.
        for (int x = 0; x < argb.width(); ++x)
            mask.setPixel(x, y, qAlpha(line[x]) == 0 ? 1 : 0);
    }
    return icon(argb, mask);
}

PictureHandle PictureHandle::iconFromQIcon(const QIcon &icon, const QSize &size)
{
    if (icon.isNull())
        return {};
    return iconFromImage(icon.pixmap(size).toImage());
}
