#pragma once

// The modes the set-up form's choosers are opened in.
// Reset_Globals() (store/state/reset_globals.h) puts each back to its start
// value.

// X(type, name, start value)
#define TAVRO_GLOBALS_SETUP(X)                                                                     \
    X(int, G_Sheet_Mode, 1) /* the design sheet: 1 to 5 */                                         \
    X(int, G_Col_Mode, 0)   /* the colour chooser: -1 slide-show background, 0 report rows */

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_SETUP(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
