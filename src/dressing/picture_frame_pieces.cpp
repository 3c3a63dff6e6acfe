/*
 * Cuts a frame picture into four corners and four edges and stretches them round a picture.
 * Frame_Inset and Square_Corners give a design's values, Frame_Corner turns them into a corner
 * size, and Paint_Frame_Pieces takes that size in the frame picture's pixels.
 */
#include "dressing/picture_frame_pieces.h"

#include "store/state/shell_state.h"

#include <QPainter>

namespace {

// Corner insets of the 24 picture frame designs, percent of the frame picture.
constexpr float k_insets[24] = {16.41f, 18.f,   6.5f,   11.76f, 19.f,   18.55f, 19.49f, 7.59f,
                                19.44f, 32.16f, 15.14f, 20.19f, 20.12f, 10.53f, 22.78f, 19.34f,
                                16.37f, 20.f,   14.77f, 18.f,   19.24f, 9.8f,   20.75f, 15.38f};

constexpr int k_square_corner_design = 18;

} // namespace

float Frame_Inset(int design)
{
    return design >= 1 && design <= 24 ? k_insets[design - 1] : 0.f;
}

int Report_Frame_Design()
{
    return G_Pic_Frame >= 1 && G_Pic_Frame <= 24 ? G_Pic_Frame : 4;
}

bool Square_Corners(int design)
{
    return design == k_square_corner_design;
}

QSizeF Frame_Corner(float inset, bool square_corners, const QSizeF &frame_size)
{
    // For a frame of 1000 by 800 and an inset of 20, square corners give 160 by 160; others give
    // 200 by 160.
    const double across = square_corners ? frame_size.height() : frame_size.width();
    return {inset * across / 100, inset * frame_size.height() / 100};
}

void Paint_Frame_Pieces(QPainter &p, const QImage &frame, const QSizeF &corner, double bw,
                        double bh, double iw, double ih, double overlap)
{
    const double cw = corner.width(), ch = corner.height();
    const double fw = frame.width(), fh = frame.height();
    auto piece = [&](double l, double t, double w, double h, double sl, double st, double sw,
                     double sh) { p.drawImage(QRectF(l, t, w, h), frame, QRectF(sl, st, sw, sh)); };
    // The order hides the overlap: each edge is painted before the corner at its right or lower
    // end, which then covers the part that runs past. The middle is left unpainted.
    piece(0, 0, bw, bh, 0, 0, cw, ch);
    piece(bw, 0, iw + overlap, bh, cw, 0, fw - 2 * cw, ch);
    piece(bw + iw, 0, bw, bh, fw - cw, 0, cw, ch);
    piece(0, bh, bw, ih + overlap, 0, ch, cw, fh - 2 * ch);
    piece(bw + iw, bh, bw, ih + overlap, fw - cw, ch, cw, fh - 2 * ch);
    piece(0, bh + ih, bw, bh, 0, fh - ch, cw, ch);
    piece(bw, bh + ih, iw + overlap, bh, cw, fh - ch, fw - 2 * cw, ch);
    piece(bw + iw, bh + ih, bw, bh, fw - cw, fh - ch, cw, ch);
}
