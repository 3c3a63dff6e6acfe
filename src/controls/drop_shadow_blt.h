#pragma once

#include "platform/picture_handle.h"

#include <QImage>

class QPainter;

// Turns a bitmap or an icon into a 32-bit image with per-pixel alpha and a
// soft shadow cast right and down, and blends it onto any painter. The image
// lies at the surface's top-left; the surface is one pixel wider and higher
// than the image moved by the offsets, the room the shadow's blur needs.
class cDropShadowBlt {
public:
    // MaskColor and ShadowColor as stored colours (&HBBGGRR or a system colour
    // &H8000000n). Offsets below 1 count as 1, Opacity is clamped to 0..100.
    // False when hImage is neither a bitmap nor an icon; the previous surface
    // then stays and goes on being painted.
    bool CreateFromHandle(const PictureHandle &hImage, quint32 MaskColor, quint32 ShadowColor,
                          int Opacity, int xOffset, int yOffset);
    // Stretches the whole surface into (X, Y, W, H) and blends it over what is
    // there by its per-pixel alpha. Nothing without a surface.
    void Paint(QPainter *hDC, int X, int Y, int W, int H) const;

    // The surface: premultiplied ARGB, null before the first successful build.
    const QImage &Surface() const { return surface_; }

private:
    bool CreateSurface(int width, int height);
    void DestroySurface();
    void FillSurface(quint32 colour);
    void AlphaFromMaskColor(quint32 mask_colour);
    void AlphaFromIconMask(const QImage &mask);
    void CastShadow(quint32 shadow_colour, int opacity, int x_offset, int y_offset);

    QImage surface_;
};
