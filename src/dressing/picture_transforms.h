#pragma once

#include <QImage>

// Quarter turns, flip and mirror of a picture, pixel by pixel from source into
// target; the target takes the turned size. Every source pixel (x, y) of a W by
// H picture lands at, with W' and H' the target's size:
//   Rotate_Left    (y, H' - 1 - x)      Rotate_Right   (W' - 1 - y, x)
//   Flip_Vertical  (x, H' - 1 - y)      Mirror_Picture (W' - 1 - x, y)
void Rotate_Left(const QImage &source, QImage &target);
void Rotate_Right(const QImage &source, QImage &target);
void Flip_Vertical(const QImage &source, QImage &target);
void Mirror_Picture(const QImage &source, QImage &target);

// Switches the desktop screen saver on (true) or off (false) for the session;
// see platform/screen_saver.h.
void Set_ScreenSaver(bool active);
