#pragma once

class QWidget;

// Dresses a form in the current look: a dialog gets its frame, background and
// emblem (Draw_Frame) and its buttons in the dialog skin; a full-screen form
// is moved to the top-left corner, sized to the screen, painted with the
// scheme background, given its extras by G_Kind (the main menu's pictures,
// the help background, the appointments form's pictures, the emblem); then
// every control takes the scheme's fonts, colours, skins, pictures and input
// borders by its kind. A step that finds nothing to work on is skipped.
void Apply_Schema(QWidget *frm, bool is_dialog);

// The dressing of a dialog at load, after Scale_Form: the rounded window
// (radius 35 unless the form says otherwise), the window shadow, the scheme.
void Dress_Dialog(QWidget *frm, int radius = 35);
