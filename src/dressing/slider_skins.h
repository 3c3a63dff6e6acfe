#pragma once

class QWidget;
class ZelCombo;
class ZELSlider;

// The list and scroll-bar pictures, the same for every scheme, that the
// dressing puts on every drop-down list and slider.
void Schema_Combo(ZelCombo *combo);
void Schema_Slider(ZELSlider *slider, bool vertical);

// How the dressing reaches the zoom viewers' frames, which the record-picture
// module draws: set by that module, and the step is skipped while it is empty.
extern void (*Dress_Zoom_Hook)(QWidget *form);
