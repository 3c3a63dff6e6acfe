#pragma once

#include <QImage>

class QWidget;

// Paints the input border of style G_Box_Type round the rectangle (left, top,
// width, height) in twips of the target's persistent drawing: four corners and
// four stretched edges cut from the style's two pictures (first OR, then AND,
// so the pictures' ground leaves the target unchanged). The rectangle itself
// is never painted. input_style is always true at the system's callers.
void Tile_Picture(QWidget *target, bool input_style, const QImage &first_picture,
                  const QImage &second_picture, double left, double top, double width,
                  double height);

// The same on an image (a picture surface that is not on screen).
void Tile_Picture_On(QImage &target, const QImage &first_picture, const QImage &second_picture,
                     double left, double top, double width, double height);
