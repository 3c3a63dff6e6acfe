#pragma once

// The mail account's password, asked for once a run and never stored, and
// whether the log-on window has been answered in this run.
// Reset_Globals() (store/state/reset_globals.h) puts it back to its start
// value.

#include <QString>

// X(type, name, start value)
#define TAVRO_GLOBALS_MAIL(X)                                                                      \
    X(QString, G_Mail_Password, {})                                                                \
    X(bool, G_Mail_Logged_On, false)

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_MAIL(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
