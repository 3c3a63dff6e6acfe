/*
 * Paints part of one picture over part of another, stretched to fit and combined by a raster
 * operation. Paint_Picture does the work in pixels: it clips the source, finds the matching
 * target, brings both images to one format and draws. The twips version only converts its two
 * rectangles and calls it.
 */
#include "dressing/raster_ops.h"

#include "platform/twips.h"
#include "platform/values.h"

#include <QPainter>

namespace {

QPainter::CompositionMode mode_of(Rop op)
{
    switch (op) {
    case Rop::Src_Copy:
        return QPainter::CompositionMode_Source;
    case Rop::Src_Paint:
        return QPainter::RasterOp_SourceOrDestination;
    case Rop::Src_And:
        return QPainter::RasterOp_SourceAndDestination;
    case Rop::Merge_Paint:
        return QPainter::RasterOp_NotSourceOrDestination;
    case Rop::Not_Src_Copy:
        return QPainter::RasterOp_NotSource;
    }
    return QPainter::CompositionMode_Source;
}

} // namespace

bool Paint_Picture(QImage &dst, const QRect &dst_px, const QImage &src, const QRect &src_px, Rop op)
{
    if (dst.isNull() || src.isNull() || dst_px.width() <= 0 || dst_px.height() <= 0 ||
        src_px.width() <= 0 || src_px.height() <= 0)
        return false;
    const QRect part = src_px.intersected(src.rect());
    if (part.isEmpty())
        return false;
    // The part of the destination that the clipped source part maps to.
    const double fx = double(dst_px.width()) / src_px.width();
    // Scale comes from the unclipped rectangles, so clipping does not change the stretch. With
    // src_px from x -10, 20 wide, over 100 pixels, fx is 5; clipped to start at 0, the part lands
    // 50 pixels in.
    const double fy = double(dst_px.height()) / src_px.height();
    const QRect target(dst_px.x() + Round_Even_Int((part.x() - src_px.x()) * fx),
                       dst_px.y() + Round_Even_Int((part.y() - src_px.y()) * fy),
                       Round_Even_Int(part.width() * fx), Round_Even_Int(part.height() * fy));
    // A thin part can round away: 0.5 pixel becomes 0.
    if (target.width() <= 0 || target.height() <= 0)
        return false;

    const QImage::Format fmt = dst.format() == QImage::Format_ARGB32_Premultiplied
                                   ? QImage::Format_ARGB32_Premultiplied
                                   : QImage::Format_RGB32;
    // The caller's image itself changes format here, and stays changed.
    if (dst.format() != fmt)
        dst = dst.convertToFormat(fmt);
    // Cutting the part out before scaling keeps pixels outside it from blending into its edges.
    QImage piece = src.copy(part).convertToFormat(fmt);
    if (piece.size() != target.size())
        piece = piece.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(fmt);
    QPainter p(&dst);
    p.setCompositionMode(mode_of(op));
    p.drawImage(target.topLeft(), piece);
    return true;
}

QRect Twips_Rect_To_Pixels(const QRectF &t)
{
    // Rounding edges rather than sizes leaves no gaps: 20 twips wide from 20 gives pixels 1 to 3,
    // and a neighbour starting at 40 twips begins at 3.
    const int l = Round_Even_Int(t.left() / k_twips_per_pixel);
    const int tp = Round_Even_Int(t.top() / k_twips_per_pixel);
    const int r = Round_Even_Int((t.left() + t.width()) / k_twips_per_pixel);
    const int b = Round_Even_Int((t.top() + t.height()) / k_twips_per_pixel);
    return QRect(l, tp, r - l, b - tp);
}

bool Paint_Picture_Twips(QImage &dst, const QRectF &dst_twips, const QImage &src,
                         const QRectF &src_twips, Rop op)
{
    return Paint_Picture(dst, Twips_Rect_To_Pixels(dst_twips), src, Twips_Rect_To_Pixels(src_twips),
                         op);
}
