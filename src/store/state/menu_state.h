#pragma once

// The main menu: the contacts book opened from it, today's reminders (slots
// 1 to 48 of G_Reminders: column 2 the text, column 1 its time "hhmm"), and
// the menu itself once it exists, for the forms that show it again, and
// whether a reminder is being given (no second one meanwhile).
// Reset_Globals() (store/state/reset_globals.h) puts each back to its start
// value.

#include "store/day_rec.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

// X(type, name, start value)
#define TAVRO_GLOBALS_MENU(X)                                                                      \
    X(bool, G_Adr_Menu, false)                                                                     \
    X(bool, G_Appts_Today, false)                                                                  \
    X(Day_Rec, G_Reminders, {})                                                                    \
    X(QPointer<QWidget>, G_Main_Menu, nullptr)                                                     \
    X(bool, G_Reminder_Busy, false)                                                                \
    X(QDate, G_Notes_Date, {})

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_MENU(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
