#pragma once

class QWidget;
class ZelCombo;
class ZELSlider;

// The list and scroll-bar pictures, the same for every scheme, that the
// dressing puts on every drop-down list and slider.
void Schema_Combo(ZelCombo *combo);
void Schema_Slider(ZELSlider *slider, bool vertical);

// How the dressing reaches controls that live in other modules: each is set
// by the module that dresses that kind and left empty while it is not built,
// and then that step of the dressing is skipped.
extern void (*Dress_Combo_Hook)(QWidget *combo);
extern void (*Dress_Slider_Hook)(QWidget *slider, bool vertical);
extern void (*Dress_Zoom_Hook)(QWidget *form);
