#pragma once

#include <QImage>
#include <QString>

// The picture stores the dressing, the choosers and the reports take their
// pictures from, by the numbers and keys the system uses. Every picture is
// drawn here by code on first use and kept (see artwork.h); a number or key
// that the store does not hold gives a null image, and the step that wanted
// it is skipped.

// Form G: the scheme backgrounds, the current background and the input-border
// pictures.
namespace Store_G {
QImage Image1(int n); // scheme backgrounds 1 to 24
QImage Box1(int n);   // input borders: style k uses 2k - 2 (black ground) and 2k - 1 (white)
// The current scheme background; until something is put in, the picture of
// the current G_Schema.
QImage Back();
void Set_Back(const QImage &picture);
} // namespace Store_G

// Form DG: the dialog frames, the dialog and report backgrounds and the
// current dialog background.
namespace Store_DG {
QImage Box1(int n);   // 1 to 36: design d uses 2d - 1 (black ground) and 2d (white ground)
QImage Image1(int n); // 0, 1 and 25 (report backgrounds), 25 to 30 (dialog backgrounds)
// The current dialog background; until something is put in, the picture of
// the current G_Dia_Back.
QImage DiaBack();
void Set_DiaBack(const QImage &picture);
} // namespace Store_DG

// Form Title: the ten title textures.
namespace Store_Title {
QImage PicStore(int n); // 0 to 9
}

// The image lists of the main menu form: button skins, menu pictures, toggle
// faces, slider and arrow pictures. Indexes count from 1, as the lists do.
namespace Store_Start {
QImage ButtonL(int index); // 1 to 59
QImage ButtonL(const QString &key);
QImage IL(int index); // 1 to 16
QImage IL(const QString &key);
QImage IL3(int index); // 1 to 4
QImage IL3(const QString &key);
QImage SliderL(const QString &key);
QStringList SliderL_Keys();
// The picture-frame designs of the framed pictures, 1 to 24.
QImage Frames(int index);
// The reports' picture list: "SorryL", the placeholder of a picture that
// cannot be shown (the picture controls' "No Picture" art).
QImage IL2(const QString &key);
} // namespace Store_Start

// The system's emblem (128 by 128, white is transparent).
QImage Emblem_Picture();
// The small logo of the dialogs' "Tavro" picture boxes (clear ground).
QImage Logo_Picture();

// Forgets the current backgrounds (tests and a change of settings).
void Reset_Picture_Stores();
