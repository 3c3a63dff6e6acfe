#pragma once

#include <QImage>

class QIcon;
class QSize;

// A picture as the drawing routines are handed it: nothing, a bitmap, or an
// icon made of a colour bitmap and a one-bit mask. The kind travels with the
// picture because the drop-shadow painter makes the two transparent in
// different ways: a bitmap where it has the mask colour, an icon where its
// mask is set.
class PictureHandle {
public:
    enum class Kind { None, Bitmap, Icon };

    PictureHandle() = default;
    static PictureHandle bitmap(const QImage &image);
    // mask: one bit a pixel, set where the icon is transparent. colour may be
    // null for a monochrome icon, which has no colour bitmap.
    static PictureHandle icon(const QImage &colour, const QImage &mask);
    // An icon from an image with alpha: transparent where alpha is 0.
    static PictureHandle iconFromImage(const QImage &image);
    static PictureHandle iconFromQIcon(const QIcon &icon, const QSize &size);

    Kind kind() const { return kind_; }
    const QImage &colour() const { return colour_; }
    const QImage &mask() const { return mask_; }

private:
    Kind kind_ = Kind::None;
    QImage colour_; // the bitmap, or the icon's colour bitmap
    QImage mask_;   // the icon's mask (Format_Mono)
};
