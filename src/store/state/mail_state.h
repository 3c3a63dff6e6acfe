#pragma once

// The mail account's password, asked for once a run and never stored, and
// whether the log-on window has been answered in this run. The list of
// record mails saved and not seen marked read as the program last meant it
// where its file (Unmarked_Mail.txt) could not be written, and what the
// file held instead: the next import takes the list meant while the file
// still holds that.
// Reset_Globals() (store/state/reset_globals.h) puts it back to its start
// value.

#include <QByteArray>
#include <QString>

// X(type, name, start value)
#define TAVRO_GLOBALS_MAIL(X)                                                                      \
    X(QString, G_Mail_Password, {})                                                                \
    X(bool, G_Mail_Logged_On, false)                                                               \
    X(QByteArray, G_Unmarked_Unwritten, {})                                                        \
    X(QByteArray, G_Unmarked_Instead, {})

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_MAIL(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
