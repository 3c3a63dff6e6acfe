#pragma once

// One menu entry: the menu it hangs under ("" for the menu bar), its name and
// caption. An entry that others hang under is a menu of its own. The
// collection forms and the contacts book lay out their menus from such rows.
struct Menu_Row {
    const char *parent;
    const char *name;
    const char *caption;
};
