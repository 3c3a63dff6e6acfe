#pragma once

#include <QPixmap>

// The pictures of the message dialog, drawn once per run: the four signs
// above the message (0 stop, 1 exclamation, 2 question, 3 OK) and the blue
// glass bar of the progress track.
QPixmap Dialog_Sign_Picture(int sign);
QPixmap Progress_Bar_Picture();
