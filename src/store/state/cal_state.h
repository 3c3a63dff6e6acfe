#pragma once

// The calendar: the date on show as a whole-day serial, the day table in file
// order (newly shown dates appended), the 27 notes pages (0 to 24 the tab
// pages, 25 the scratch page, 26 spare) and the page of the last tab clicked,
// which lasts for the run. G_Cal_Day_Rows is the day handed to the
// appointment sheet: rows 1 to 48 of time, appointment and reminder.
// Reset_Globals() (store/state/reset_globals.h) puts each back to its start
// value.

#include "store/day_rec.h"

#include <QList>
#include <QStringList>

// X(type, name, start value)
#define TAVRO_GLOBALS_CAL(X)                                                                       \
    X(float, G_Cal_Date, 0.0f)                                                                     \
    X(QList<Day_Rec>, G_Days, {})                                                                  \
    X(QStringList, G_Cal_Notes, QStringList(27))                                                   \
    X(int, G_Page_Chosen, 0)                                                                       \
    X(QList<QStringList>, G_Cal_Day_Rows, {})

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_CAL(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
