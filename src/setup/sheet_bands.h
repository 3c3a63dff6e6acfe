#pragma once

#include <QString>

// The five design sheets of the design sheet chooser, by G_Sheet_Mode:
// 1 scheme backgrounds, 2 picture frames, 3 input borders, 4 dialog frames,
// 5 dialog backgrounds.
struct Sheet_Mode_Info {
    int fallback;           // the design a click on no sample takes
    const char *key;        // its setting, section "init"
    const char *print_kind; // G_Report_Kind of its printed sample sheet
    const char *caption;    // the instruction above the sheet
};

// The row of a mode; nullptr for a mode outside 1 to 5.
const Sheet_Mode_Info *Sheet_Mode(int mode);

// The design under a click at (x, y), twips of the chooser, on a screen with
// the factors scale_x and scale_y; each band holds both its bounds. A click on
// no sample gives the mode's fallback and sets *missed (when given); a mode
// outside 1 to 5 gives 0.
int Sheet_Design_At(int mode, double x, double y, double scale_x, double scale_y,
                    bool *missed = nullptr);
