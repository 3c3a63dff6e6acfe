#pragma once

// What a report request hands to the preview.
// Reset_Globals() (store/state/reset_globals.h) puts each back to its start
// value.

#include <QString>

// X(type, name, start value)
#define TAVRO_GLOBALS_REPORTS(X)                                                                   \
    X(QString, G_Report_Kind, {})                                                                  \
    X(QString, G_Report_Title, {})                                                                 \
    X(QString, G_Report_Sub, {})                                                                   \
    X(QString, G_Report_Layout, {})                                                                \
    X(bool, G_With_Back, false)                                                                    \
    X(bool, G_Current_Only, false)

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_REPORTS(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
