#pragma once

// The system's shared state. Forms hand work to each other by setting these
// and showing a form; the shown form reads them, and the caller reads the
// answer from them when it closes. Each subsystem keeps its own list so that
// Reset_Globals() (used by the tests) puts every one back to its start value.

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
    X(double, G_Scale_X, 1.0)                                                                      \
    X(double, G_Scale_Y, 1.0)                                                                      \
    X(int, G_Scale_Mode, 1)                                                                        \
    X(int, G_Help_Topic, 0)                                                                        \
    X(int, G_Keys_Page, 0)                                                                         \
    X(int, G_Schema, 1)                                                                            \
    X(int, G_Pic_Frame, 8)                                                                         \
    X(bool, G_Combo_Open, false)                                                                   \
    X(bool, G_Pic_Original, false)                                                                 \
    X(bool, G_Group_On, false)                                                                     \
    X(QString, G_Group_Value, {})                                                                  \
    X(int, G_Group_Field, 0)                                                                       \
    X(QString, G_Vol_Prog, {})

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
    X(QString, G_Edit_Source, {})

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_STORE(TAVRO_DECLARE_GLOBAL)
TAVRO_GLOBALS_SHELL(TAVRO_DECLARE_GLOBAL)
TAVRO_GLOBALS_REPORTS(TAVRO_DECLARE_GLOBAL)
TAVRO_GLOBALS_DETAILS(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL

// Puts every shared variable back to its start value.
void Reset_Globals();
