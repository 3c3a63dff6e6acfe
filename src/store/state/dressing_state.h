#pragma once

// The dialogs' own hand-over, the printable page the rich-text frame
// follows, and the menu colours found at start-up (put back at the end).
// Reset_Globals() (store/state/reset_globals.h) puts each back to its start
// value.

#include <QString>
#include <QtGlobal>

// X(type, name, start value)
#define TAVRO_GLOBALS_DRESSING(X)                                                                  \
    X(QString, G_Input_Prompt, {})                                                                 \
    X(int, G_Page_W, 11906)                                                                        \
    X(int, G_Page_H, 16838)                                                                        \
    X(quint32, G_Col_MenuBar, 0xF0F0F0)                                                            \
    X(quint32, G_Col_Menu, 0xF0F0F0)                                                               \
    X(quint32, G_Col_MenuText, 0x000000)                                                           \
    X(quint32, G_Col_MenuHi, 0xFF9933)                                                             \
    X(quint32, G_Col_HiText, 0xFFFFFF)                                                             \
    X(quint32, G_Col_BtnFace, 0xF0F0F0)

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_DRESSING(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
