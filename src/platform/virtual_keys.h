#pragma once

class QKeyEvent;

// The key codes and shift states the forms' key tables are written in: a
// letter or digit is its upper-case character code, the other keys the
// keyboard's virtual key codes (F1 112, arrows 37 to 40, Esc 27); the shift
// state adds 1 for Shift, 2 for Ctrl and 4 for Alt. A key without a code gives 0.
int Virtual_Key_Code(const QKeyEvent *e);
int Shift_State(const QKeyEvent *e);

// Alt, alone or with Shift, never types. A key pressed with it that carries a
// character types nothing into any box (a user means a caption's underlined
// letter), while the forms' key tables still see the key and its shift state;
// a dead key pressed with it starts no accent, whichever key is let go first,
// so the next key types as it would without the Alt. Ctrl+Alt is left alone, as some keyboards type
// with it. Alt pressed and let go alone gives a form's menu bar the keys, as desktop programs do,
// and the bar marks its title the keys are on, so that what is typed next is seen to go to the
// menus. Installed once on the application, for the boxes and menu bars of every form.
void Install_Alt_Key_Guard();
