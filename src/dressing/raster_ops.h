#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

// The five ways the dressing combines a picture with what is already painted.
// They are exact bit operations on the colour channels, done by QPainter's
// raster-op composition modes; the images involved are opaque 32-bit images.
// The masked pieces of a frame rely on them: OR of a picture that is black
// where the frame shows, then AND of one that is white there.
enum class Rop {
    Src_Copy,    // source
    Src_Paint,   // destination OR source
    Src_And,     // destination AND source
    Merge_Paint, // (NOT source) OR destination
    Not_Src_Copy // NOT source
};

// Stretches the part src_px of src over dst_px of dst and combines it by op.
// A part with no width or height, or wholly outside its picture, paints
// nothing. Returns false when nothing was painted.
bool Paint_Picture(QImage &dst, const QRect &dst_px, const QImage &src, const QRect &src_px,
                   Rop op);

// The same with both rectangles in twips (15 to a pixel): the edges of each
// rectangle are turned into pixels one by one, so neighbouring pieces meet.
bool Paint_Picture_Twips(QImage &dst, const QRectF &dst_twips, const QImage &src,
                         const QRectF &src_twips, Rop op);

// A rectangle in twips as whole pixels (edges rounded half to even).
QRect Twips_Rect_To_Pixels(const QRectF &twips);
