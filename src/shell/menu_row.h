#pragma once

#include <QHash>
#include <QString>
#include <span>

class QAction;
class QMenuBar;

// One menu entry: the menu it hangs under ("" for the menu bar), its name and
// caption. An entry that others hang under is a menu of its own. The
// collection forms and the contacts book lay out their menus from such rows.
struct Menu_Row {
    const char *parent;
    const char *name;
    const char *caption;
};

// Lays the rows out on bar in their order. Every action, menus included, is
// named after its row and put into items under its name in lower case; the
// items stay disabled until the form wires the work behind them.
void Build_Menus(QMenuBar *bar, std::span<const Menu_Row> rows, QHash<QString, QAction *> *items);
