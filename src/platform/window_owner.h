#pragma once

class QWindow;

// Tells a window manager that `window` belongs to `owner` (none for a null
// owner), so it keeps it above it: on X the owner is written as the window's
// WM_TRANSIENT_FOR, now and after each time the window is shown. Qt writes
// that itself for dialogs and tool windows only; this is for a normal window
// with an owner (one that fills the screen, which window managers allow
// normal windows only). Both windows exist natively.
void Mark_Window_Owner(QWindow *window, QWindow *owner);

// A window brought back from the task bar (un-minimised by a window manager's
// Alt+Tab or a window list) gives the keys to the window on top of it: itself,
// or the window it owns that a window manager keeps above it (set-up over the
// main menu). Some window managers bring an owned window back by activating
// its owner, which then has the keys while the owned window covers it. A
// return is told by the window's state or by its being mapped again, so that
// it is seen however late the program reads its events (a busy machine, a
// program that was minimised and brought back before it looked).
// Installed once on the application.
void Install_Restored_Window_Keys();
