/*
 * Defines the shared variables from lists of entries, each holding a type, a name and a start
 * value. A list is a macro that applies whatever macro it is handed to its entries, so one entry
 * serves both the declaration at the end of this header and the reset in globals.cpp, and the two
 * cannot drift apart. The variables are plain: setting one tells no form about it, so a caller
 * must set what a form reads before showing it. The _Last variables start at -1 because they hold
 * the index of the last entry, and 0 would already mean one record.
 */
#pragma once

// The system's shared state. Forms hand work to each other by setting these
// and showing a form; the shown form reads them, and the caller reads the
// answer from them when it closes. Each subsystem keeps its own list so that
// Reset_Globals() (used by the tests) puts every one back to its start value.

#include "contacts/day_rec.h"
#include "shell/help_rec.h"
#include "store/contact_rec.h"
#include "store/item_rec.h"
#include "store/text_table.h"
#include "store/track_rec.h"

#include <QList>
#include <QString>
#include <array>

using Heading_Row = std::array<QString, 11>; // used from 1 to 10
using Column_Row = std::array<double, 11>;   // used from 1 to 10

// X(type, name, start value)

// The open collection, the report selection and their tables.
#define TAVRO_GLOBALS_STORE(X)                                                                     \
    X(QList<Item_Rec>, G_Records, {})                                                              \
    X(int, G_Rec_Last, -1)                                                                         \
    X(int, G_Cur_Rec, 0)                                                                           \
    X(QList<Item_Rec>, G_Sel, {})                                                                  \
    X(int, G_Sel_Last, -1)                                                                         \
    X(double, G_Rows, -1)                                                                          \
    X(Text_Table, G_Table, {})                                                                     \
    X(Heading_Row, G_Col_Head, {})                                                                 \
    X(Column_Row, G_Col_X, {})                                                                     \
    X(QList<Item_Rec>, G_Found_Recs, {})                                                           \
    X(QList<Item_Rec>, G_Sort_Recs, {})                                                            \
    X(QList<Contact_Rec>, G_Contacts, {})                                                          \
    X(int, G_Adr_Last, -1)                                                                         \
    X(int, G_Cur_Adr, 0)                                                                           \
    X(QList<Track_Rec>, G_Tracks, QList<Track_Rec>(1))                                             \
    X(int, G_Cd_Tracks, 0)                                                                         \
    X(int, G_Rep_Tracks, 0)                                                                        \
    X(int, G_Sum_Held, 0)                                                                          \
    X(int, G_Sum_Bought, 0)                                                                        \
    X(int, G_Sum_Sold, 0)                                                                          \
    X(Money, G_Sum_Cost, 0)                                                                        \
    X(Money, G_Sum_Sales, 0)                                                                       \
    X(Money, G_Sum_Value, 0)

// Modules, answers, folders, scale and look.
#define TAVRO_GLOBALS_SHELL(X)                                                                     \
    X(QString, G_Kind, {})                                                                         \
    X(QString, G_Return_Kind, {})                                                                  \
    X(QString, G_Answer, {})                                                                       \
    X(QString, G_Data_Dir, {})                                                                     \
    X(QString, G_Adr_Dir, {})                                                                      \
    X(QString, G_Pic_Dir, {})                                                                      \
    X(QString, G_People_Dir, {})                                                                   \
    X(QString, G_Back_Dir, {})                                                                     \
    X(QString, G_App_Dir, {})                                                                      \
    X(QString, G_Folder, {})                                                                       \
    X(QString, G_Pic_File, {})                                                                     \
    X(QString, G_Conv_Path, {})                                                                    \
    X(QString, G_Print_Pic, {})                                                                    \
    X(bool, G_Show_Direct, false)                                                                  \
    X(double, G_Scale_X, 1.0)                                                                      \
    X(double, G_Scale_Y, 1.0)                                                                      \
    X(int, G_Scale_Mode, 0)                                                                        \
    X(int, G_Help_Topic, 0)                                                                        \
    X(int, G_Keys_Page, 0)                                                                         \
    X(QList<Help_Rec>, G_Help_Pages, QList<Help_Rec>(k_help_topic_count))                          \
    X(int, G_Schema, 1)                                                                            \
    X(int, G_Pic_Frame, 8)                                                                         \
    X(bool, G_Combo_Open, false)                                                                   \
    X(bool, G_Pic_Original, false)                                                                 \
    X(bool, G_Group_On, false)                                                                     \
    X(QString, G_Group_Value, {})                                                                  \
    X(int, G_Group_Field, 0)                                                                       \
    X(QString, G_List_File, {})                                                                    \
    TAVRO_GLOBALS_START(X)

// Settings, folders and screen factors read at start-up. The start values are
// what a first start leaves, so forms shown without the start-up (in tests)
// see the same look.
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

// What a report request hands to the preview.
#define TAVRO_GLOBALS_REPORTS(X)                                                                   \
    X(QString, G_Report_Kind, {})                                                                  \
    X(QString, G_Report_Title, {})                                                                 \
    X(QString, G_Report_Sub, {})                                                                   \
    X(QString, G_Report_Layout, {})                                                                \
    X(bool, G_With_Back, false)                                                                    \
    X(bool, G_Current_Only, false)

// What the editor is told to work on.
#define TAVRO_GLOBALS_DETAILS(X)                                                                   \
    X(QString, G_Edit_Text, {})                                                                    \
    X(QString, G_Edit_Title, {})                                                                   \
    X(QString, G_Edit_Source, {})                                                                  \
    X(bool, G_Edit_Help, false)

// The dialogs' own hand-over, the printable page the rich-text frame
// follows, and the menu colours found at start-up (put back at the end).
// The look the user chose is read at start-up (the start-up list above).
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

// The main menu: the contacts book opened from it, and today's reminders
// (slots 1 to 48 of G_Reminders: column 2 the text, column 1 its time "hhmm").
#define TAVRO_GLOBALS_MENU(X)                                                                      \
    X(bool, G_Adr_Menu, false)                                                                     \
    X(bool, G_Appts_Today, false)                                                                  \
    X(Day_Rec, G_Reminders, {})

// Turns an entry such as X(int, G_Rec_Last, -1) into inline int G_Rec_Last = -1; and so defines
// the variable right here. inline lets many source files include this header and still share one
// variable; without it the linker would meet a definition in each of them. The preprocessor splits
// arguments at a comma that is not inside round brackets, even between < and >, so
// std::array<QString, 11> cannot stand in an entry as it is. Heading_Row and Column_Row give such
// types a name without a comma, and a new entry of that sort needs the same.
#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
// The start-up list has no line of its own because the shell list ends by expanding it; naming it
// here too would define its variables twice. A new entry in a list needs no change below, while a
// new list needs a line here and another in Reset_Globals. No start value refers to another
// variable of the lists, so the order of these lines does not matter, and it stays that way only
// as long as new entries keep to it.
TAVRO_GLOBALS_STORE(TAVRO_DECLARE_GLOBAL)
TAVRO_GLOBALS_SHELL(TAVRO_DECLARE_GLOBAL)
TAVRO_GLOBALS_REPORTS(TAVRO_DECLARE_GLOBAL)
TAVRO_GLOBALS_DETAILS(TAVRO_DECLARE_GLOBAL)
TAVRO_GLOBALS_DRESSING(TAVRO_DECLARE_GLOBAL)
TAVRO_GLOBALS_MENU(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL

// Puts every shared variable back to its start value.
void Reset_Globals();
