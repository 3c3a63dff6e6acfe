#pragma once

// The contacts book once it is loaded: it stays for the run, hidden between
// shows. Reset_Globals() (store/state/reset_globals.h) forgets it.

#include <QPointer>
#include <QWidget>

// X(type, name, start value)
#define TAVRO_GLOBALS_CONTACTS(X) X(QPointer<QWidget>, G_Adr_Form, nullptr)

#define TAVRO_DECLARE_GLOBAL(type, name, start) inline type name = start;
TAVRO_GLOBALS_CONTACTS(TAVRO_DECLARE_GLOBAL)
#undef TAVRO_DECLARE_GLOBAL
