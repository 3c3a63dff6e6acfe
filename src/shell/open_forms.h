#pragma once

class QWidget;

// Closes every open window of the program but the main menu and `keep` (with
// the windows it owns), as the window manager would close them, so that each
// form goes through its own Quit: a collection form, the calendar and the
// slide show save their work, and where a save fails they ask whether to
// close without it. Windows owned by another (the slide show over its
// collection form) are closed by their owner first. False as soon as one
// stays open, because the user chose to go back to it; the caller then stops
// what it was doing (ending the program, changing the data folder,
// recovering a backup).
bool Close_Open_Forms(QWidget *keep = nullptr);

// Closes the windows that `owner` owns (a slide show over its records), each
// through its own Quit, before `owner` itself goes. False when one stays open.
bool Close_Owned_Windows(QWidget *owner);

// The window that owns w: its parent's window, or the window it was shown
// over as its transient parent (the slide show over its collection form);
// nullptr for none.
QWidget *Owner_Window(const QWidget *w);

// Makes the window of `owner` the owner of `window` (its transient parent,
// which a window manager keeps it above; none for a null owner) and puts
// `window` at the top of the stacking order, which on a display without a
// window manager nobody else does. Called before the window is shown, so it
// comes up over its owner and every other window; a form kept between
// showings calls it before each show, taking its owner anew.
void Take_Owner(QWidget *window, QWidget *owner);
