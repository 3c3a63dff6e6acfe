/*
 * Turns a form's key presses into help, the shortcut list or the form's own actions. Topic and
 * page are stored in globals before the hand-over runs, so the opened window can read them.
 */
#include "dressing/help_keys.h"

#include "store/state/handovers.h"
#include "store/state/shell_state.h"

#include <QKeyEvent>

namespace Help_Keys {

void Show_Help(QWidget *owner, int topic)
{
    G_Help_Topic = topic;
    if (const Handovers::Opener open = G_Handovers.help)
        open(owner);
}

void Show_Keys(QWidget *owner, int page)
{
    G_Keys_Page = page;
    if (const Handovers::Opener open = G_Handovers.keys)
        open(owner);
}

bool Take_Key(QWidget *form, const QKeyEvent *key, int topic, int page,
              std::initializer_list<Form_Key> rows)
{
    // Keypad keys count as plain ones. Ctrl must be the only modifier, so Shift+F1 is passed on.
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = held == Qt::ControlModifier;
    if (!ctrl && held != Qt::NoModifier)
        return false;
    if (!ctrl && key->key() == Qt::Key_F1) {
        Show_Help(form, topic);
        return true;
    }
    if (!ctrl && key->key() == Qt::Key_F4) {
        Show_Keys(form, page);
        return true;
    }
    // The first matching row wins. Ctrl+F1 can be a row, but plain F1 and F4 never get this far.
    for (const Form_Key &row : rows)
        if (row.key == key->key() && row.ctrl == ctrl) {
            row.action();
            return true;
        }
    return false;
}

} // namespace Help_Keys
