#pragma once

// The slide show's settings that outlive its form: the slide width and the
// background choice (read again at each opening), and whether voice notes
// play, which only the "Sound" items change and which holds for the run.
// Reset_Globals() (store/state/reset_globals.h) puts each back to its start
// value.

#include <QString>

// X(type, name, start value)
#define TAVRO_GLOBALS_SLIDE(X)                                                                     \
    X(int, G_Slide_Size, 0)                                                                        \
    X(QString, G_Slide_Back, {})                                                                   \
    X(bool, G_Slide_Voice_On, false)

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_SLIDE(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
