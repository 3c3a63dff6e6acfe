#pragma once

#include <QCursor>
#include <QImage>

// Pictures the picture controls draw for themselves.

// "Sorry / No Picture / Available" on a pale blue gradient in a bevelled
// border: the large one 273 pixels square, the small one 170.
const QImage &No_Picture_Large();
const QImage &No_Picture_Small();

// The framed picture's zoom pointer: a magnifying glass, white ring outlined
// in black, handle to the lower right, hot spot (9, 8) inside the lens.
QCursor Zoom_Cursor();
