#include "controls/drop_shadow_blt.h"

#include "platform/ole_color.h"
#include "platform/picture_loader.h"

#include <QPainter>

namespace {

// The surface is read and written pixel by pixel as blue, green, red, alpha
// words; premultiplied ARGB keeps exactly that layout in memory.
inline QRgb *row(QImage &image, int y)
{
    return reinterpret_cast<QRgb *>(image.scanLine(y));
}

} // namespace

bool cDropShadowBlt::CreateFromHandle(const PictureHandle &hImage, quint32 MaskColor,
                                      quint32 ShadowColor, int Opacity, int xOffset, int yOffset)
{
    xOffset = std::max(xOffset, 1);
    yOffset = std::max(yOffset, 1);
    if (hImage.kind() == PictureHandle::Kind::None)
        return false;

    const QImage &source = hImage.colour(); // null for a monochrome icon
    const int bw = source.width();
    const int bh = source.height();
    if (!CreateSurface(bw + xOffset + 1, bh + yOffset + 1))
        return false;

    const bool is_bitmap = hImage.kind() == PictureHandle::Kind::Bitmap;
    if (is_bitmap)
        FillSurface(MaskColor);

    // A plain copy of the colour bytes; the alpha bytes stay 0 until the
    // transparency pass decides them.
    if (!source.isNull()) {
        const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < bh; ++y) {
            const QRgb *from = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            QRgb *to = row(surface_, y);
            for (int x = 0; x < bw; ++x)
                to[x] = from[x] & 0x00FFFFFFu;
        }
    }

    if (is_bitmap)
        AlphaFromMaskColor(MaskColor);
    else
        AlphaFromIconMask(hImage.mask());
    CastShadow(ShadowColor, Opacity, xOffset, yOffset);
    return true;
}

void cDropShadowBlt::Paint(QPainter *hDC, int X, int Y, int W, int H) const
{
    if (!hDC || surface_.isNull())
        return;
    hDC->save();
    hDC->setCompositionMode(QPainter::CompositionMode_SourceOver);
    hDC->drawImage(QRect(X, Y, W, H), surface_);
    hDC->restore();
}

bool cDropShadowBlt::CreateSurface(int width, int height)
{
    DestroySurface();
    if (width <= 0 || height <= 0 || !pictureFitsMemory(width, height))
        return false;
    surface_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (surface_.isNull())
        return false;
    surface_.fill(0);
    return true;
}

void cDropShadowBlt::DestroySurface()
{
    surface_ = QImage();
}

void cDropShadowBlt::FillSurface(quint32 colour)
{
    // Filled pixels carry the colour with alpha 0, as a solid brush leaves them.
    const QRgb rgb = translateOleColor(colour).rgb() & 0x00FFFFFFu;
    for (int y = 0; y < surface_.height(); ++y)
        std::fill_n(row(surface_, y), surface_.width(), rgb);
}

void cDropShadowBlt::AlphaFromMaskColor(quint32 mask_colour)
{
    const QRgb mask = translateOleColor(mask_colour).rgb() & 0x00FFFFFFu;
    for (int y = 0; y < surface_.height(); ++y) {
        QRgb *line = row(surface_, y);
        for (int x = 0; x < surface_.width(); ++x) {
            if ((line[x] & 0x00FFFFFFu) == mask)
                line[x] &= 0xFF000000u;
            else
                line[x] |= 0xFF000000u;
        }
    }
}

void cDropShadowBlt::AlphaFromIconMask(const QImage &mask)
{
    // The mask is set where the icon is transparent; beyond its extent the
    // surface is transparent too.
    for (int y = 0; y < surface_.height(); ++y) {
        QRgb *line = row(surface_, y);
        for (int x = 0; x < surface_.width(); ++x) {
            const bool opaque = x < mask.width() && y < mask.height() && mask.pixelIndex(x, y) == 0;
            if (opaque)
                line[x] |= 0xFF000000u;
            else
                line[x] &= 0xFF000000u;
        }
    }
}

void cDropShadowBlt::CastShadow(quint32 shadow_colour, int opacity, int x_offset, int y_offset)
{
    opacity = std::clamp(opacity, 0, 100);
    const QColor c = translateOleColor(shadow_colour);
    const int r = c.red(), g = c.green(), b = c.blue();
    const int w = surface_.width();
    const int h = surface_.height();

    // Bottom row upward, each row left to right; the sums read the alpha as it
    // stands, so shadow already written in this pass counts.
    for (int y = h - 1; y >= y_offset - 1; --y) {
        QRgb *line = row(surface_, y);
        for (int x = x_offset - 1; x < w; ++x) {
            if (qAlpha(line[x]) != 0)
                continue;
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int sy = y - y_offset + dy;
                if (sy < 0 || sy >= h)
                    continue;
                const QRgb *src = row(surface_, sy);
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x - x_offset + dx;
                    if (sx >= 0 && sx < w)
                        sum += qAlpha(src[sx]);
                }
            }
            if (sum == 0)
                continue;
            const int a = opacity * sum / 900;
            line[x] = qRgba(a * r / 255, a * g / 255, a * b / 255, a);
        }
    }
}
