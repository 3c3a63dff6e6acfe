#pragma once

// What the record buttons and keys of each collection form differ in, as
// data: the record picker's columns, where the focus goes after "&New", the
// details form, whether "Accoun&ts" stores the screen first, and the list
// behind each list tag. Each kind's definition holds its row.

// One column of the record picker: heading, the record slot shown (-1 for a
// column left empty), a second slot joined to it after one blank (-1 for
// none), the place in twips (0: not drawn), and a label whose caption, read
// when Find is pressed, is the heading instead (-1 for none).
struct Find_Column {
    const char *heading;
    int slot;
    int second_slot = -1;
    int place;
    int heading_label = -1;
};

struct Record_Button_Kind {
    Find_Column find[5];
    const char *focus_after_new; // "Text1(0)", "Combo1"
    const char *details_form;    // "Comment" or "Comment2"
    bool accounts_stores_first = false;
    bool accounts_sets_kind = false;
    // Details stores the screen before it looks at the button's index.
    bool details_stores_first = false;
    bool quit_ends_show = false;     // G_Show_Direct put back before the main menu shows
    bool redress_after_find = false; // banner and scheme painted again after the picker
    const char *save_face = nullptr; // DMBX1(3)'s face where it is not "&Save All"
};
