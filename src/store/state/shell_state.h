/*
 * Keeps one list of program-wide variables and expands it here into their definitions;
 * Reset_Globals() expands the same list into assignments, so the third argument of an entry serves
 * both as first value and as reset value. Other code uses the variables directly: Tracks_Path()
 * builds the music file's path from G_Data_Dir, and Save_Tracks() passes G_Back_Dir on when it
 * keeps a changed file. The folders start empty, so they have to be filled before such code runs.
 * G_Picture_Cache starts null and is filled by Record_Picture_Cache().
 */
#pragma once

// Modules, answers, folders, screen factors, help and the look chosen; a
// backup or recovery under way (never two at once) and the voice note being
// recorded.
// Reset_Globals() (store/state/reset_globals.h) puts each back to its start
// value.

#include "store/help_rec.h"

#include <QList>
#include <QString>
#include <memory>

// The name alone is enough here, because a shared_ptr may be declared, and start as null, for a
// type not yet defined. Only code that makes or uses the cache needs its full header, as
// reset_globals.cpp does for make_shared.
class Picture_Cache;

// X(type, name, start value)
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
    X(bool, G_Backup_Running, false)                                                               \
    X(QString, Rec_Alias, {})                                                                      \
    X(std::shared_ptr<Picture_Cache>, G_Picture_Cache, nullptr)

// Turns X(int, G_Pic_Frame, 8) into "inline int G_Pic_Frame = 8;". The inline is what lets many
// source files include this header and still share one variable; without it each of them would
// define its own and the link would fail.
#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
// G_Help_Pages starts with k_help_topic_count blank entries, not as an empty list, so indexes from
// 0 to k_help_topic_count - 1 exist before any page is filled in, and again after a reset. The
// preprocessor splits arguments at commas even inside angle brackets, so a type such as a
// two-parameter template needs an alias before it can stand in the list, as Files_Known has in
// store_state.h.
TAVRO_GLOBALS_SHELL(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL

// The decoded record pictures, made on first use (its decoding threads are
// started only once the program runs).
Picture_Cache &Record_Picture_Cache();
