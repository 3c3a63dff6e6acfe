#pragma once

// What the editor is told to work on.
// Reset_Globals() (store/state/reset_globals.h) puts each back to its start
// value.

#include <QString>

// X(type, name, start value)
#define TAVRO_GLOBALS_DETAILS(X)                                                                   \
    X(QString, G_Edit_Text, {})                                                                    \
    X(QString, G_Edit_Title, {})                                                                   \
    X(int, G_Edit_Source, 0)                                                                       \
    X(bool, G_Edit_Help, false)                                                                    \
    X(bool, G_Edit_Wish, false)                                                                    \
    X(bool, G_Edit_Notes, false)                                                                   \
    X(bool, G_Edit_Front, false)                                                                   \
    X(bool, G_Edit_Quote, false)                                                                   \
    X(QString, G_File_Path, {})                                                                    \
    /* The editor's own clipboard (RTF), kept while the editor is closed. */                       \
    X(QString, G_Edit_Clip, {})

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_DETAILS(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
