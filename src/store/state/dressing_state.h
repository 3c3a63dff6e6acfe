#pragma once

// The dialogs' own hand-over and the answers of a scripted run (see
// Msg_Script in dressing/messages.h), the printable page the rich-text frame
// follows, the menu colours found at start-up (put back at the end), and
// the background pictures of forms and dialogs in use.
// Reset_Globals() (store/state/reset_globals.h) puts each back to its start
// value.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// One question or message asked while the message boxes run scripted.
struct Msg_Asked {
    QString text;         // the message or the prompt, as the caller passed it
    int icon = -1;        // -1 for the input box
    int layout = 0;       // 0 for the input box
    QString default_text; // the input box's default
};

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
    X(quint32, G_Col_BtnFace, 0xF0F0F0)                                                            \
    X(QStringList, G_Msg_Queue, {})                                                                \
    X(QList<Msg_Asked>, G_Msg_Asked, {})                                                           \
    X(bool, G_Msg_Scripted, false)                                                                 \
    X(bool, G_Input_Confirmed, false)                                                              \
    X(QImage, G_Back_Picture, {})                                                                  \
    X(QImage, G_Dia_Back_Picture, {})

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_DRESSING(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
