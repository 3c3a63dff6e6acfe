#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The system's own artwork, drawn by code: nothing is loaded from files. Each
// function makes one picture of a store (picture_stores.h holds them by number
// and key and keeps what was made).

namespace artwork {

// Form G.
QImage Scheme_Background(int scheme);              // 1 to 24
QImage Input_Border(int style, bool white_ground); // 1 to 6

// Form DG.
QImage Dialog_Frame(int design, bool white_ground); // 1 to 18
QImage Dialog_Background(int n);                    // 25 to 30
QImage Report_Background(int n);                    // 0, 1 (25 is dialog background 25)

// Form Title.
QImage Title_Texture(int style); // 0 to 9

// Main menu image lists.
QImage Button_Face(int skin, bool pressed); // 1 to 27
QImage Button_Disabled();
QImage Menu_Button_Face(int kind); // 0 MDis, 1 MDown, 2 MButton
QImage Status_Bar();
QImage List_Picture(const QString &key); // the IL keys and "PickU", "PickD"
QImage Toggle_Face(int n);               // IL3 1 to 3
QImage Combo_Back();                     // IL3 "CD"
QImage Slider_Picture(const QString &key);
QImage Emblem();
// The dialogs' small logo: the program's name in gold on a clear ground.
QImage Logo();
QImage Picture_Frame(int design); // Start.Frames 1 to 24, the framed pictures' mouldings

// Helpers shared by the artwork files.
QColor Bgr(quint32 bgr);
// Smooth fractal noise in [0, 1] at (x, y) for a seed.
double Noise(double x, double y, int seed, int octaves = 4);

} // namespace artwork
