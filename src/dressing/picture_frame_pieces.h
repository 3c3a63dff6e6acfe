#pragma once

#include <QImage>
#include <QSizeF>

class QPainter;

// The picture frame designs 1 to 24 as the reports and the photo printing
// wrap a picture in them: each design's corner inset and the nine pieces cut
// from its picture.

// The share of the frame picture, in percent, that design d's corners take
// (0 outside 1 to 24).
float Frame_Inset(int design);

// The frame design in use: G_Pic_Frame, or design 4 (the start-up default)
// when it names no design.
int Report_Frame_Design();

// Design 18 has square corners: both sides are taken from the height.
bool Square_Corners(int design);

// The corner cut from a frame picture of the given size, in the same units:
// inset percent of its width (of its height for square corners) by inset
// percent of its height.
QSizeF Frame_Corner(float inset, bool square_corners, const QSizeF &frame_size);

// Paints the eight frame pieces around a picture of iw by ih whose border is
// bw wide and bh high, each a part of frame (corner is in frame pixels)
// stretched into its place; the edges run `overlap` past the picture so no
// seam shows. Units are the painter's.
void Paint_Frame_Pieces(QPainter &p, const QImage &frame, const QSizeF &corner, double bw,
                        double bh, double iw, double ih, double overlap);
