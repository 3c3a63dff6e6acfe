#pragma once

class QWidget;
class ZelCombo;
class ZELSlider;

// The list and scroll-bar pictures, the same for every scheme, that the
// dressing puts on every drop-down list and slider.
void Schema_Combo(ZelCombo *combo);
void Schema_Slider(ZELSlider *slider, bool vertical);
