#pragma once

// The open collection, the report selection, their tables, the contacts and
// the music tracks in memory, and the sums of the summary report.
// Reset_Globals() (store/state/reset_globals.h) puts each back to its start
// value.

#include "store/contact_rec.h"
#include "store/damaged_files.h"
#include "store/item_rec.h"
#include "store/search_hit.h"
#include "store/text_table.h"
#include "store/track_rec.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class Plain_Text_Cache;

using Heading_Row = std::array<QString, 11>; // used from 1 to 10
using Column_Row = std::array<double, 11>;   // used from 1 to 10
// The files the last loads found damaged, by absolute path.
using Damaged_Files = QHash<QString, File_Damage>;
// How each file the program read whole or wrote last stood, by absolute path
// (state.size -1: nothing was there), so that a save can tell a file another
// program changed meanwhile.
using Files_Known = QHash<QString, FileAsRead>;
// Files known to the program that a recovery of the backup put back, by
// absolute path: a save that finds one changed says so, not that another
// program changed it.
using Files_Recovered = QSet<QString>;

// X(type, name, start value)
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
    X(quint64, G_Contacts_Moved, 0)                                                                \
    X(Contact_On_Show_Note, G_Adr_Shown, {})                                                       \
    X(QList<Contact_Rec>, G_Adr_Sel, {})                                                           \
    X(QList<Track_Rec>, G_Tracks, QList<Track_Rec>(1))                                             \
    X(int, G_Cd_Tracks, 0)                                                                         \
    X(int, G_Rep_Tracks, 0)                                                                        \
    X(int, G_Sum_Held, 0)                                                                          \
    X(int, G_Sum_Bought, 0)                                                                        \
    X(int, G_Sum_Sold, 0)                                                                          \
    X(Money, G_Sum_Cost, 0)                                                                        \
    X(Money, G_Sum_Sales, 0)                                                                       \
    X(Money, G_Sum_Value, 0)                                                                       \
    X(Damaged_Files, G_Damaged_Files, {})                                                          \
    X(Files_Known, G_Files_Known, {})                                                              \
    X(Files_Recovered, G_Files_Recovered, {})                                                      \
    X(QStringList, G_File_Notices, {})                                                             \
    X(std::shared_ptr<Plain_Text_Cache>, G_Plain_Texts, nullptr)                                   \
    X(QList<Search_Hit>, G_Search_Rows, {})

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_STORE(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL

// The plain text of the records' texts as the text search last read them,
// made on first use. G_Search_Rows: the rows of its last search, whose
// storage the next search fills again once the caller has let them go.
Plain_Text_Cache &Record_Plain_Texts();
