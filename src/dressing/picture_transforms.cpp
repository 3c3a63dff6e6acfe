/*
 * Redraws a picture turned or mirrored, copying it one pixel at a time. The four public turns
 * share one loop and differ only in the Turn they pass, which sets the target's size and where
 * each pixel lands. Set_ScreenSaver stands apart and just passes its flag on.
 */
#include "dressing/picture_transforms.h"

#include "platform/screen_saver.h"

namespace {

enum class Turn { Left, Right, Flip, Mirror };

void transform(const QImage &source, QImage &target, Turn turn)
{
    if (source.isNull()) {
        target = QImage();
        return;
    }
    // With 32 bits to a pixel, a scan line can be indexed as an array of QRgb.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    const int W = src.width(), H = src.height();
    const bool quarter = turn == Turn::Left || turn == Turn::Right;
    target = QImage(quarter ? H : W, quarter ? W : H, QImage::Format_ARGB32);
    const int tw = target.width(), th = target.height();
    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H; ++y) {
            const QRgb px = reinterpret_cast<const QRgb *>(src.constScanLine(y))[x];
            int tx = 0, ty = 0;
            // In a 3 by 2 picture turned Left the target is 2 by 3, so the top right pixel (2, 0)
            // lands at (0, 3 - 1 - 2) = (0, 0), the top left.
            switch (turn) {
            case Turn::Left:
                tx = y;
                ty = th - 1 - x;
                break;
            case Turn::Right:
                tx = tw - 1 - y;
                ty = x;
                break;
            case Turn::Flip:
                tx = x;
                ty = th - 1 - y;
                break;
            case Turn::Mirror:
                tx = tw - 1 - x;
                ty = y;
                break;
            }
            reinterpret_cast<QRgb *>(target.scanLine(ty))[tx] = px;
        }
    }
    // The loop works in ARGB32; a source without alpha gives an RGB32 target.
    if (!source.hasAlphaChannel())
        target = target.convertToFormat(QImage::Format_RGB32);
}

} // namespace

void Rotate_Left(const QImage &source, QImage &target)
{
    transform(source, target, Turn::Left);
}

void Rotate_Right(const QImage &source, QImage &target)
{
    transform(source, target, Turn::Right);
}

void Flip_Vertical(const QImage &source, QImage &target)
{
    transform(source, target, Turn::Flip);
}

void Mirror_Picture(const QImage &source, QImage &target)
{
    transform(source, target, Turn::Mirror);
}

void Set_ScreenSaver(bool active)
{
    screenSaver::setActive(active);
}
