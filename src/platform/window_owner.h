#pragma once

class QWindow;

// Tells a window manager that `window` belongs to `owner` (none for a null
// owner), so it keeps it above it: on X the owner is written as the window's
// WM_TRANSIENT_FOR, now and after each time the window is shown. Qt writes
// that itself for dialogs and tool windows only; this is for a normal window
// with an owner (one that fills the screen, which window managers allow
// normal windows only). Both windows exist natively.
void Mark_Window_Owner(QWindow *window, QWindow *owner);
