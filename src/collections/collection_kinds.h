#pragma once

#include "dressing/apply_schema.h"
#include "shell/menu_row.h"

#include <QList>
#include <array>
#include <span>

// What each collection form is made of, as data: the pattern builds the
// frame, its fields, loads, sorts, scales the picture views and lays out the
// menus from the kind's row; a kind's own form adds only its rules. Each
// kind's row lives in its own file under collections/kinds/.

// Which screen factor a designed size is multiplied by.
enum class Axis { X, Y };

// A framed picture view: its zoom limits and the point it stays centred on,
// designed twips.
struct Zoom_Spec {
    const char *name; // "My_Zoom1"
    int max_width;
    Axis max_width_axis;
    int max_height;
    Axis max_height_axis;
    int center_x;
    int center_y;
};

// Stacking order when a control gets or loses the focus: `front` comes in
// front of its siblings, then each of `back` goes behind them, in order.
struct Focus_Row {
    const char *control; // "My_Zoom1", "Text1" (every box of the array)
    bool on_focus_in;
    const char *front; // nullptr for none
    const char *back[8];
};

// The button row, left to right: MBX2, MBX1(10), then DMBX1 2, 3, 4, 0, 1, 7, 5, 6, 8.
inline constexpr int k_row_order[11] = {-2, -1, 2, 3, 4, 0, 1, 7, 5, 6, 8};

// One drop-down list of the kind with its pick list: the list Combo<combo>,
// its key code (301 up, in screen order; Enter in the list hands it to the
// form's Form_KeyDown), its edit icon Image<icon> at designed twips, and what
// the pick-list editor shows: the heading above its list and the word for one
// entry. The list's file is its field's pick_list. A list marked
// front_on_pick comes to the front when an entry is picked with the mouse.
//
// When the screen is stored for the editor: on the press of the icon, or on
// its release before or after the icon's face goes back to rest. Enter in the
// list stores first whatever the moment.
enum class Pick_Store { Press, Release_First, Release_Second };

struct Pick_List_Row {
    int combo;
    int tag;
    int icon;
    int icon_left;
    int icon_top;
    int icon_width;
    int icon_height;
    const char *heading;
    const char *word;
    bool front_on_pick;
    Pick_Store store = Pick_Store::Release_First;
    // A list named by the user: at the release, the caption C of
    // ZelLabel1(caption_label) gives the file "My_" C ".zel", the heading
    // "Currently Defined " C heading_ending and the word C (heading and word
    // above are then unused). -1 for a list with a fixed file.
    int caption_label = -1;
    const char *heading_ending = "'s";
};

enum class Field_Control { Text, Multi_Line, Combo };

// One button of a row made of record buttons alone: DMBX1(index), its
// caption and its left edge in designed twips.
struct Row_Button {
    int index;
    const char *caption;
    int left;
};

// One field of the kind: its caption label ZelLabel1(label_index), its
// control Text1(index) or Combo<index> with its place, and the record slot
// behind it. A slot of -1 is mapped by the kind's own hooks.
struct Field_Spec {
    const char *caption;
    int label_index;
    int label_left;
    int label_top;
    Field_Control control;
    int index;
    int left;
    int top;
    int width;
    int height;
    int slot;
    const char *pick_list = nullptr; // the list file of a Combo, in the data folder
    const char *blank_entry = "";    // what a new record shows
};

// The kind's record file is store/kinds.h's, found by the code.
struct Collection_Form_Kind {
    const char *form_name; // the form's name
    const char *code;
    bool sets_kind;     // stores its code in G_Kind at load too
    bool reads_schema;  // reads G_Schema from the settings at load
    bool sets_sel_last; // G_Sel_Last = G_Rec_Last after the load
    const char *title;  // the banner; nullptr where set_schema draws it
    std::span<const Field_Spec> fields;
    int sort_key1;
    int sort_key2;
    std::span<const Zoom_Spec> zooms;
    int record_box;   // index of the record box in Text1
    int record_label; // index of its caption "Record" in ZelLabel1
    int button_top;
    int button_width;
    int button_height;
    int previous_width;  // DMBX1(1), a little wider on the stamp form
    int button_left[11]; // in k_row_order
    int keys_page;       // the key list's page for F4
    std::span<const Focus_Row> focus_rows = {};
    std::span<const Menu_Row> import_menu;  // "Import/Export"
    std::span<const Menu_Row> picture_menu; // "Pictures"
    const char *global_search_item;         // names that differ in "Reports"
    const char *comprehensive_item;
    bool comprehensive_first; // "Comprehensive Lists" before "Short Review"
    std::span<const Pick_List_Row> pick_lists;
    // Tab order by control names ("Text1(1)", "Combo4", "ZELToggle1(3)"),
    // set once the form's controls are built; empty for the order they were
    // made in.
    std::span<const char *const> tab_order = {};
    // What the form's dressing adds or leaves out.
    Schema_Options dressing = {};
    // The whole "Reports" menu where the kind's differs from the shared tree;
    // empty for the shared one.
    std::span<const Menu_Row> reports_menu = {};
    // Point size of the one-line boxes.
    double text_points = 10.8;
    // Whether the form has "Det&ails" (MBX1(10)).
    bool details_button = true;
    // A form whose row holds only DMBX1 buttons (Details and Accounts among
    // them): the buttons left to right, in place of the pattern's row.
    std::span<const Row_Button> own_button_row = {};
};

// The row of a kind code ("S", "C", "R", "E", ...); nullptr for a kind whose
// form is not built.
const Collection_Form_Kind *Find_Form_Kind(const char *code);

// Every entry of the three top menus of the kind, in menu order:
// "Import/Export", "Reports", "Pictures".
QList<Menu_Row> Menu_Rows(const Collection_Form_Kind &kind);

// The captions of the record buttons DMBX1(0..8); the arrows are glyphs of the
// symbol font.
inline constexpr const char *k_record_captions[9] = {"33", "3",  "&New",  "&Save All", "&Delete",
                                                     "4",  "44", "&Find", "&Quit"};
