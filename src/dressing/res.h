#pragma once

class QWidget;

// The screen module. Every form is designed in twips for a screen of 1280 by
// 960 pixels at 96 DPI. Start-up measures the real screen once, refuses one
// smaller than 1024 by 720 and sets the factors that forms multiply their
// design positions, sizes and fonts by: G_Scale_X, G_Scale_Y, G_Aspect, and
// G_Scale_Mode (2 when the factors differ from the design, 0 at the design
// screen). The display mode is never switched: the screen is used as it is.

constexpr int k_design_width = 1280;
constexpr int k_design_height = 960;
constexpr int k_least_width = 1024;
constexpr int k_least_height = 720;

// Measures the primary screen in device pixels (G_Start_Width/Height,
// G_Screen_Width/Height), its font-size factor G_Dpi_Factor (1 at 96 DPI,
// 1.25 at 120 DPI) and sets the factors. A screen that is too small is
// refused with the system message box; the answer is then false and the
// program must end without showing anything.
bool Get_ScreenInfo();

// The factors for a screen of width by height device pixels and a font-size
// factor, into the globals above; false (and nothing set) when the screen is
// too small.
bool Set_Screen_Factors(int width, int height, double dpi_factor);

// Multiplies the form's position and size, and the position, size and font
// size of every control on it, by the factors (halves rounding to even).
// Controls inside a container (a plain QWidget, QFrame or QGroupBox, or any
// widget with the dynamic property "container" set true) scale too; the inner
// parts of composite widgets are left to their owner. List boxes, rich-text
// boxes and pictures keep their font size; controls placed by a layout keep
// the place the layout gives them. A dialog that has not been placed keeps
// only its size scaled, and is centred over its owner as it is shown. Forms
// call it first at load while G_Scale_Mode is 2.
void Scale_Form(QWidget *form);
