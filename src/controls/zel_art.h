#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

class ZelButton;
class ZELToggle;
class ZELSlider;
class ZelCombo;

// Plain pictures drawn by code for the controls before a form's dressing
// gives them its scheme: a raised face, a pressed face and a greyed face for
// buttons, an empty and a ticked box for toggles.
namespace Zel_Art {

enum class Face { Up, Down, Disabled };

QPixmap Button_Face(Face face, QSize size, QColor base = QColor(0x5B, 0x7D, 0xB1));
// Gives the button the three faces in its current size.
void Dress_Button(ZelButton &button, QColor base = QColor(0x5B, 0x7D, 0xB1));
QPixmap Toggle_Picture(bool on, QSize size);
void Dress_Toggle(ZELToggle &toggle);
// Arrow faces for the slider's arrows (pointing by its orientation) and a
// gripped face for its thumb, in their current sizes.
void Dress_Slider(ZELSlider &slider);
// The drop-down arrow of a list box, one row high.
QPixmap Combo_Arrow(QSize size);
void Dress_Combo(ZelCombo &combo);

} // namespace Zel_Art
