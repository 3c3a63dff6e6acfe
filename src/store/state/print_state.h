#pragma once

// What the print system answered, kept from one print job's set-up to the
// next (shell/print_system.h asks and forgets), and the printer width as
// last measured, for which printer and paper. Reset_Globals()
// (store/state/reset_globals.h) puts each back to its start value.

#include "platform/print_system.h"

#include <QString>

struct Printer_Width_Memo {
    QString printer;
    int paper = -1;
    int width = 0;
};

// X(type, name, start value)
#define TAVRO_GLOBALS_PRINT(X)                                                                     \
    X(Print_Answers, G_Print_Answers, {})                                                          \
    X(Printer_Width_Memo, G_Printer_Width, {})

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_PRINT(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
