/*
 * Gives the settings, fonts and screen measures usable values before anything has been read, from
 * one list that also feeds Reset_Globals(). The values agree with one another: the start size and
 * the screen size are both 1280 by 960, and G_Dpi_Factor and G_Aspect are 1.0. A change to one of
 * them should keep that agreement. Whatever is stored in these variables later is lost at a reset,
 * so settings that were read in have to be read again afterwards. Programs, drive, folder and
 * alert sound start as empty strings, so code that uses them must expect to find nothing there.
 */
#pragma once

// Settings, folders and screen factors read at start-up. The start values are
// what a first start leaves, so forms shown without the start-up (in tests)
// see the same look.
// Reset_Globals() (store/state/reset_globals.h) puts each back to its start
// value.

#include <QString>
#include <QtGlobal>

// X(type, name, start value)
#define TAVRO_GLOBALS_START(X)                                                                     \
    X(QString, G_DVD_Prog, {})                                                                     \
    X(QString, G_Draw_Prog, {})                                                                    \
    X(QString, G_CD_Drive, {})                                                                     \
    X(int, G_Com_Port, 0)                                                                          \
    X(quint32, G_Alt_Back, 0xF0F0F0)                                                               \
    X(int, G_Back_Design, 25)                                                                      \
    X(int, G_Butt_Default, 0)                                                                      \
    X(QString, G_Alert_Sound, {})                                                                  \
    X(bool, G_Use_Pass, false)                                                                     \
    X(int, G_Align, 2)                                                                             \
    X(int, G_Title_Style, 0)                                                                       \
    X(int, G_Button_Style, 23)                                                                     \
    X(int, G_Box_Type, 3)                                                                          \
    X(int, G_Dia_Frame, 3)                                                                         \
    X(int, G_Dia_Back, 25)                                                                         \
    X(quint32, G_Report_Col, 0xFF)                                                                 \
    X(QString, G_Report_Font, QStringLiteral("Times New Roman"))                                   \
    X(int, G_Report_Size, 28)                                                                      \
    X(bool, G_Report_Bold, true)                                                                   \
    X(bool, G_Report_Italic, false)                                                                \
    X(QString, G_Form_Font, QStringLiteral("Times New Roman"))                                     \
    X(bool, G_Form_Bold, false)                                                                    \
    X(bool, G_Form_Italic, false)                                                                  \
    X(QString, G_Label_Font, QStringLiteral("Verdana"))                                            \
    X(int, G_Label_Size, 10)                                                                       \
    X(bool, G_Label_Bold, true)                                                                    \
    X(bool, G_Label_Italic, false)                                                                 \
    X(QString, G_Data_Font, QStringLiteral("Verdana"))                                             \
    X(int, G_Data_Size, 10)                                                                        \
    X(bool, G_Data_Bold, true)                                                                     \
    X(bool, G_Data_Italic, false)                                                                  \
    X(QString, G_Win_Dir, {})                                                                      \
    X(QString, G_Vol_Prog, {})                                                                     \
    X(QString, G_Prog_Name, QStringLiteral("Tavro"))                                               \
    X(bool, G_Bar, false)                                                                          \
    X(bool, G_Update_Check, false)                                                                 \
    X(bool, G_Update_Dial, false)                                                                  \
    X(bool, G_New_User, false)                                                                     \
    X(int, G_Start_Width, 1280)                                                                    \
    X(int, G_Start_Height, 960)                                                                    \
    X(double, G_Dpi_Factor, 1.0)                                                                   \
    X(int, G_Screen_Width, 1280)                                                                   \
    X(int, G_Screen_Height, 960)                                                                   \
    X(double, G_Aspect, 1.0)                                                                       \
    X(bool, G_Res_Change, false)                                                                   \
    X(bool, G_Res_Changed, false)

// Each entry becomes one inline definition, for example X(int, G_Report_Size, 28) gives "inline
// int G_Report_Size = 28;", a single variable shared by all source files that include the header.
// The equals sign matters for the mixed start values in the list: it takes a plain number, a
// QStringLiteral and {} alike, and {} leaves a QString empty. The type comes from the first
// argument, not from the value, so 0xF0F0F0 is stored as a quint32.
#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
// To add a setting, add one X line to the list; its declaration here and its reset both follow
// from that. The value given there is what forms see until something else is stored, so it should
// be one they can be drawn with, as the named fonts and the sizes 28 and 10 are. The helper macro
// is undefined straight after this use because the other state headers define one of the same name
// for their own lists, and several of these headers are included together.
TAVRO_GLOBALS_START(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
