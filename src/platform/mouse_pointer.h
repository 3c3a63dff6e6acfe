#pragma once

#include <QCursor>

// The mouse pointer numbers the forms store (0 default, 1 arrow, 2 cross, 3
// I-beam, ... 15 size all, 99 custom) as cursors. For 99 the custom icon is
// used; without one, and for an unknown number, the default pointer.
// *is_default is set when the widget should simply unset its cursor.
QCursor cursorForPointer(int pointer, const QCursor &custom, bool *is_default);
