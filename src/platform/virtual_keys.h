#pragma once

class QKeyEvent;

// The key codes and shift states the forms' key tables are written in: a
// letter or digit is its upper-case character code, the other keys the
// keyboard's virtual key codes (F1 112, arrows 37 to 40, Esc 27); the shift
// state adds 1 for Shift, 2 for Ctrl and 4 for Alt. A key without a code gives 0.
int Virtual_Key_Code(const QKeyEvent *e);
int Shift_State(const QKeyEvent *e);
