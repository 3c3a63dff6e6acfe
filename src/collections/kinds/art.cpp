// The art collection: five pictures a record (collections/art.cpp).

#include "collections/art.h"
#include "collections/kinds/kind_definition.h"
#include "collections/kinds/report_menus.h"

namespace {

using F = Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. "Title" stands left of its box on
// the bottom row; the other labels stand above their control.
// clang-format off
constexpr Field_Spec k_fields[] = {
    {.caption = "Reference", .label_index = 13, .label_left = 696, .label_top = 2232,
     .control = F::Text, .index = 7, .left = 675, .top = 2736, .width = 6000, .height = 270,
     .slot = 0},
    {.caption = "Collection", .label_index = 12, .label_left = 696, .label_top = 3168,
     .control = F::Combo, .index = 1, .left = 672, .top = 3672, .width = 6000, .height = 276,
     .slot = 11, .pick_list = "RCol.zel", .blank_entry = "None"},
    {.caption = "Artist", .label_index = 11, .label_left = 696, .label_top = 4092,
     .control = F::Combo, .index = 2, .left = 672, .top = 4596, .width = 6000, .height = 276,
     .slot = 9, .pick_list = "RArtist.zel", .blank_entry = "None"},
    {.caption = "Style", .label_index = 10, .label_left = 696, .label_top = 5016,
     .control = F::Combo, .index = 3, .left = 672, .top = 5520, .width = 6000, .height = 276,
     .slot = 10, .pick_list = "RStyle.zel", .blank_entry = "None"},
    {.caption = "Condition", .label_index = 9, .label_left = 696, .label_top = 5952,
     .control = F::Combo, .index = 4, .left = 672, .top = 6456, .width = 6000, .height = 276,
     .slot = 15, .pick_list = "RCond.zel", .blank_entry = "None"},
    {.caption = "Medium", .label_index = 8, .label_left = 696, .label_top = 6876,
     .control = F::Combo, .index = 6, .left = 672, .top = 7380, .width = 6000, .height = 276,
     .slot = 20, .pick_list = "RMedium.zel", .blank_entry = "None"},
    {.caption = "Size", .label_index = 7, .label_left = 696, .label_top = 7788, .control = F::Text,
     .index = 4, .left = 675, .top = 8292, .width = 6000, .height = 270, .slot = 12},
    {.caption = "Function", .label_index = 6, .label_left = 696, .label_top = 8724,
     .control = F::Text, .index = 6, .left = 675, .top = 9228, .width = 6000, .height = 270,
     .slot = 14},
    {.caption = "Location", .label_index = 4, .label_left = 696, .label_top = 9648,
     .control = F::Combo, .index = 5, .left = 672, .top = 10152, .width = 6000, .height = 276,
     .slot = 13, .pick_list = "RLoc.zel", .blank_entry = "None"},
    {.caption = "Place Created", .label_index = 3, .label_left = 696, .label_top = 10584,
     .control = F::Text, .index = 8, .left = 675, .top = 11076, .width = 6000, .height = 270,
     .slot = 17},
    {.caption = "Date Created", .label_index = 2, .label_left = 684, .label_top = 11496,
     .control = F::Text, .index = 3, .left = 675, .top = 12012, .width = 6000, .height = 270,
     .slot = 16},
    {.caption = "Signature", .label_index = 1, .label_left = 696, .label_top = 12432,
     .control = F::Text, .index = 2, .left = 675, .top = 12936, .width = 6000, .height = 270,
     .slot = 18},
    {.caption = "Title", .label_index = 0, .label_left = 8196, .label_top = 12936,
     .control = F::Text, .index = 0, .left = 9150, .top = 12936, .width = 9255, .height = 270,
     .slot = 7},
};
// clang-format on

constexpr Zoom_Spec k_zooms[] = {
    {.name = "My_Zoom1",
     .max_width = 11000,
     .max_width_axis = Axis::X,
     .max_height = 12100,
     .max_height_axis = Axis::Y,
     .center_x = 13200,
     .center_y = 7200},
};

// The pick lists: list, key code, edit icon and its place, the editor's
// heading and entry word, and when the screen is stored for the editor.
// clang-format off
constexpr Pick_List_Row k_lists[] = {
    {.combo = 1, .tag = 301, .icon = 3, .icon_left = 7056, .icon_top = 3576, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Collections", .word = "Collection",
     .front_on_pick = false, .store = Pick_Store::Press},
    {.combo = 2, .tag = 302, .icon = 5, .icon_left = 7056, .icon_top = 4488, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Artists", .word = "Artist",
     .front_on_pick = false, .store = Pick_Store::Release_First},
    {.combo = 3, .tag = 303, .icon = 2, .icon_left = 7056, .icon_top = 5412, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Styles", .word = "Style",
     .front_on_pick = false, .store = Pick_Store::Press},
    {.combo = 4, .tag = 304, .icon = 4, .icon_left = 7056, .icon_top = 6348, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Conditions", .word = "Condition",
     .front_on_pick = false, .store = Pick_Store::Press},
    {.combo = 6, .tag = 305, .icon = 7, .icon_left = 7056, .icon_top = 7284, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Media", .word = "Medium",
     .front_on_pick = false, .store = Pick_Store::Press},
    {.combo = 5, .tag = 306, .icon = 6, .icon_left = 7056, .icon_top = 10068, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Locations", .word = "Location",
     .front_on_pick = false, .store = Pick_Store::Press},
};
// clang-format on

// "Import/Export": the two picture imports, then the record exchange.
constexpr Menu_Row k_import[] = {
    {.parent = "", .name = "mnu_R", .caption = "Import/Export"},
    {.parent = "mnu_R",
     .name = "nmu_ImportDir",
     .caption = "Import Directory - or All from Camera     ."},
    {.parent = "mnu_R", .name = "mnu_ICamera", .caption = "Import Selected Picture  from Camera"},
    {.parent = "mnu_R", .name = "mnu_ImportRecord", .caption = "Import from Contact"},
    {.parent = "mnu_R", .name = "mnu_Mail", .caption = "e-mail to Contact"},
    {.parent = "mnu_R", .name = "mnu_Quote", .caption = "Send Quote to Contact"},
};

// With no toggle down, Scan asks for one; the view is hidden while it
// switches; Refresh stores the screen first and empties the view when no
// toggle is down.
constexpr Five_Picture_Spec k_pictures{
    .large_size = 8000,
    .hide_while_switching = true,
    .report_switch_errors = false,
    .scan_without_choice = Five_Picture_Spec::Scan_Without_Choice::Ask,
    .refresh_rule = Five_Picture_Spec::Refresh_Rule::Store_First,
    .wide_guard_on_print = true,
    .import_kind = nullptr,
    .add_item = "frontA",
    .refresh_item = "mnu_refresh_Pic",
    .import_item = "nmu_ImportDir",
    .caption_label = 5,
    .caption_left = 8196,
    .caption_top = 12384,
    .toggle_left = {10992, 12168, 13356, 14628, 15780},
    .toggle_top = {12288, 12288, 12288, 12288, 12288},
    .number_label = {18, 17, 16, 15, 19},
    .number_left = {10632, 11772, 13068, 14280, 15450},
    .number_top = {12384, 12384, 12384, 12384, 12384},
};
// The position and label arrays in k_pictures run in parallel, one entry for each picture, so they
// must be reordered together. The fifth toggle, at 15780 by 12288, goes with number label 19 at
// 15450 by 12384, which puts the number 330 to its left. The label numbers do not run in sequence
// (18, 17, 16, 15, 19) and cannot be worked out from the position. Item names also belong to the
// kind: "frontA" and "mnu_refresh_Pic" here, "front_2" and "mnu_refresh" for antiques.
constexpr auto k_picture_rows = Five_Picture_Menu(k_pictures);

// Title, the last row of k_fields, comes first, and the other twelve rows follow in table order
// from Reference, Text1(7), to Signature, Text1(2). Combo6 stands before Combo5 because Medium is
// placed above Location on the screen; the numbers do not give the order. The zoom view comes
// before the toggles here. The toggles are visited as 1, 2, 4, 3, 0, which by their left edges
// means second, third, fifth, fourth and first, so this sequence differs from both their numbering
// and their places on the screen.
constexpr const char *k_tab_order[] = {
    "Text1(0)",      "Text1(7)",      "Combo1",        "Combo2",       "Combo3",
    "Combo4",        "Combo6",        "Text1(4)",      "Text1(6)",     "Combo5",
    "Text1(8)",      "Text1(3)",      "Text1(2)",      "My_Zoom1",     "ZELToggle1(1)",
    "ZELToggle1(2)", "ZELToggle1(4)", "ZELToggle1(3)", "ZELToggle1(0)"};

// The braced group is filled by position, so a value must not be dropped or moved: the three
// switches come first and the named constant last. Art leaves all three switches false and ends
// with k_outstanding, while books turn on the second and third and end with k_overdue. The first
// text names the transactions entry for this kind and the second is the plural word for its
// objects; both are literals and so live as long as the menu that is built from them.
constexpr Report_Menu_Spec k_report_menu =
    report_menus::Second_Pattern(report_menus::k_find_items, "All Art Transactions", "Art Objects",
                                 {false, false, false, report_menus::k_outstanding});

} // namespace

// Needed even though the definition follows at once: const at namespace scope means internal
// linkage unless an earlier declaration says extern. The name has to be spelled as in the macro
// list of all_kinds.cpp, where the entry X(k_art) produces both the declaration and the address in
// the table. To take this kind out of the program, its entry there has to go along with this file,
// or the link fails on the missing symbol.
extern const Kind_Definition k_art;
// The code is "R" because antiques already hold "A" and a lookup stops at the first match; the
// pick list files carry the same first letter, as in RCol.zel. Sort key 7 is the slot of Title,
// also the first find column. The buttons are 1392 wide with lefts stepping by 1404 and 1416 in
// turn, leaving gaps of 12 and 24, so a new place is not found by adding the width. Label numbers
// are shared out between the tables: record_label 14 and caption_label 5 are ones that k_fields
// leaves free.
constexpr Kind_Definition k_art{
    .form =
        {
            .form_name = "Art",
            .code = "R",
            .sets_kind = false, // the main menu has set it
            .reads_schema = true,
            .sets_sel_last = true,
            .title = "The Art Vantrel",
            .fields = k_fields,
            .sort_key1 = 7,
            .sort_key2 = 7,
            .zooms = k_zooms,
            .record_box = 1,
            .record_label = 14,
            .button_top = 13500,
            .button_width = 1392,
            .button_height = 336,
            .previous_width = 1392,
            .button_left = {1764, 3168, 4584, 5988, 7404, 8808, 10224, 11628, 13044, 14448, 15864},
            .keys_page = 4,
            .import_menu = k_import,
            .picture_menu = k_picture_rows,
            .global_search_item = "mnu_GlobalFind",
            .comprehensive_item = "mnu_Comprehensive",
            .comprehensive_first = false,
            .pick_lists = k_lists,
            .tab_order = k_tab_order,
        },
    .buttons =
        {
            .find = {{.heading = "Title", .slot = 7, .place = 130},
                     {.heading = "Artist", .slot = 9, .place = 3200},
                     {.heading = "Collection", .slot = 11, .place = 5700},
                     {.heading = "Style", .slot = 10, .place = 8300},
                     {.heading = "Size", .slot = 12, .place = 10200}},
            .focus_after_new = "Text1(0)",
            .details_form = "Comment",
        },
    .five_pictures = &k_pictures,
    .report_menu = &k_report_menu,
    .menu_button = Menu_Button::Art,
    .make = [](const Kind_Definition &kind) -> Collection_Form_Base * { return new Art(kind); },
};
