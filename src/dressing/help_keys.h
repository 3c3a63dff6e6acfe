#pragma once

#include <QtGlobal>
#include <functional>
#include <initializer_list>

class QKeyEvent;
class QWidget;

// F1 and F4 on the system's forms: the form names its help topic or its page
// of the shortcut list, and the help viewer or the list opens modally through
// its hand-over (G_Handovers.help, .keys); with none registered the keys only
// set G_Help_Topic and G_Keys_Page.
namespace Help_Keys {

void Show_Help(QWidget *owner, int topic);
void Show_Keys(QWidget *owner, int page);

// One row of a form's own keys: the key, pressed alone or with Ctrl, and
// what it does.
struct Form_Key {
    int key;
    bool ctrl;
    std::function<void()> action;
};

// A dialog's keys: F1 and F4 open its help topic and its page of the shortcut
// list, then the form's rows. Any other modifier passes the key on. True when
// the key was taken.
bool Take_Key(QWidget *form, const QKeyEvent *key, int topic, int page,
              std::initializer_list<Form_Key> rows);

} // namespace Help_Keys
