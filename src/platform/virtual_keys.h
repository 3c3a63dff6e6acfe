#pragma once

class QKeyEvent;

// The key codes and shift states the forms' key tables are written in: a
// letter or digit is its upper-case character code, the other keys the
// keyboard's virtual key codes (F1 112, arrows 37 to 40, Esc 27); the shift
// state adds 1 for Shift, 2 for Ctrl and 4 for Alt. A key without a code gives 0.
int Virtual_Key_Code(const QKeyEvent *e);
int Shift_State(const QKeyEvent *e);

// Alt (with or without Shift, never with Ctrl) and a key that carries a
// character. Qt's text boxes would type that character, where a user of the
// forms means the underlined letter of a caption: the forms' key previews
// swallow it. Ctrl+Alt is left alone, as some keyboards type with it.
bool Alt_Typed_Key(const QKeyEvent *e);
