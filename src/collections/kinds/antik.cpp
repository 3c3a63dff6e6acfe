// The antiques collection: five pictures a record (collections/antik.cpp).

#include "collections/kinds/kind_definition.h"
#include "collections/kinds/report_menus.h"
#include "collections/antik.h"

namespace {

using F = Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. The list under "Location" is Combo5,
// the one under "Condition " Combo4.
// clang-format off
constexpr Field_Spec k_fields[] = {
    {.caption = "Reference", .label_index = 8, .label_left = 672, .label_top = 2448,
     .control = F::Text, .index = 0, .left = 675, .top = 2970, .width = 6000, .height = 255,
     .slot = 0},
    {.caption = "Category", .label_index = 7, .label_left = 672, .label_top = 3708,
     .control = F::Combo, .index = 1, .left = 675, .top = 4215, .width = 6030, .height = 270,
     .slot = 7, .pick_list = "ACat.zel", .blank_entry = "None"},
    {.caption = "Period", .label_index = 6, .label_left = 675, .label_top = 4965,
     .control = F::Combo, .index = 2, .left = 675, .top = 5475, .width = 6000, .height = 270,
     .slot = 17, .pick_list = "APer.zel", .blank_entry = "None"},
    {.caption = "Style", .label_index = 5, .label_left = 672, .label_top = 6180,
     .control = F::Combo, .index = 3, .left = 675, .top = 6750, .width = 6000, .height = 270,
     .slot = 11, .pick_list = "AStyle.zel", .blank_entry = "None"},
    {.caption = "Maker", .label_index = 4, .label_left = 675, .label_top = 7380, .control = F::Text,
     .index = 4, .left = 675, .top = 7910, .width = 6000, .height = 300, .slot = 12},
    {.caption = "Size", .label_index = 3, .label_left = 675, .label_top = 8595, .control = F::Text,
     .index = 3, .left = 675, .top = 9120, .width = 6000, .height = 300, .slot = 9},
    {.caption = "Location", .label_index = 15, .label_left = 672, .label_top = 9810,
     .control = F::Combo, .index = 5, .left = 672, .top = 10330, .width = 6000, .height = 276,
     .slot = 15, .pick_list = "ALoc.zel", .blank_entry = "None"},
    {.caption = "Condition ", .label_index = 1, .label_left = 672, .label_top = 11016,
     .control = F::Combo, .index = 4, .left = 675, .top = 11565, .width = 6000, .height = 270,
     .slot = 14, .pick_list = "ACond.zel", .blank_entry = "None"},
    {.caption = "Function", .label_index = 2, .label_left = 672, .label_top = 12225,
     .control = F::Text, .index = 5, .left = 675, .top = 12720, .width = 6000, .height = 300,
     .slot = 13},
    {.caption = "Caption", .label_index = 16, .label_left = 8532, .label_top = 12756,
     .control = F::Text, .index = 1, .left = 9945, .top = 12750, .width = 7815, .height = 255,
     .slot = 10},
};
// clang-format on

constexpr Zoom_Spec k_zooms[] = {
    {.name = "My_Zoom1",
     .max_width = 12100,
     .max_width_axis = Axis::X,
     .max_height = 12100,
     .max_height_axis = Axis::Y,
     .center_x = 13200,
     .center_y = 7000},
};

// The pick lists: list, key code, edit icon and its place, the editor's
// heading and entry word.
// clang-format off
constexpr Pick_List_Row k_lists[] = {
    {.combo = 1, .tag = 301, .icon = 3, .icon_left = 7050, .icon_top = 4125, .icon_width = 555,
     .icon_height = 555, .heading = "Currently Defined Categories", .word = "Category",
     .front_on_pick = false},
    {.combo = 2, .tag = 302, .icon = 2, .icon_left = 7050, .icon_top = 5340, .icon_width = 555,
     .icon_height = 555, .heading = "Currently Defined Periods", .word = "Period",
     .front_on_pick = false},
    {.combo = 3, .tag = 303, .icon = 4, .icon_left = 7050, .icon_top = 6555, .icon_width = 555,
     .icon_height = 555, .heading = "Currently Defined Styles", .word = "Style",
     .front_on_pick = false},
    {.combo = 5, .tag = 304, .icon = 6, .icon_left = 7056, .icon_top = 10188, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Locations", .word = "Location",
     .front_on_pick = false},
    {.combo = 4, .tag = 305, .icon = 5, .icon_left = 7050, .icon_top = 11400, .icon_width = 555,
     .icon_height = 555, .heading = "Currently Defined Conditions", .word = "Condition",
     .front_on_pick = false},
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
    {.parent = "mnu_R", .name = "mnu_Mail", .caption = "e-mail Record to Contact"},
    {.parent = "mnu_R", .name = "mnu_Quote", .caption = "Send Quote to Contact"},
};

// With no toggle down, Scan asks for one; the view is hidden while it
// switches, and a failing step of the switch is reported.
constexpr Five_Picture_Spec k_pictures{
    .large_size = 8000,
    .hide_while_switching = true,
    .report_switch_errors = true,
    .scan_without_choice = Five_Picture_Spec::Scan_Without_Choice::Ask,
    .refresh_rule = Five_Picture_Spec::Refresh_Rule::Chosen_Only,
    .wide_guard_on_print = false,
    .import_kind = nullptr,
    .add_item = "front_2",
    .refresh_item = "mnu_refresh",
    .import_item = "nmu_ImportDir",
    .caption_label = 14,
    .caption_left = 8532,
    .caption_top = 12180,
    .toggle_left = {10860, 12405, 13935, 15435, 16935},
    .toggle_top = {12135, 12135, 12135, 12135, 12135},
    .number_label = {13, 12, 11, 10, 9},
    .number_left = {10572, 12096, 13608, 15120, 16632},
    .number_top = {12180, 12180, 12180, 12180, 12180},
};
// Built at compile time from the same k_pictures that the definition passes on as five_pictures,
// so both start from one set of item names. It has to stand below k_pictures and keep a name of
// its own, because picture_menu in the definition refers to it. The import_item in the spec,
// "nmu_ImportDir", is spelled exactly as in the k_import row; a change to one spelling has to be
// made in the other as well.
constexpr auto k_picture_rows = Five_Picture_Menu(k_pictures);

// Names join the control type to the index in its Field_Spec: Text index 4 is Text1(4), the Maker
// box, while Combo index 4 is Combo4, the Condition list. The two numberings are separate, so a
// number alone does not identify a field. The order starts at Caption, the last row of k_fields,
// and then takes the other nine rows from Reference down to Function. The five toggles follow from
// left to right, 10860 to 16935, and the zoom view comes last. A renumbered control needs its
// entry here changed too.
constexpr const char *k_tab_order[] = {
    "Text1(1)",      "Text1(0)",      "Combo1",        "Combo2",   "Combo3",        "Text1(4)",
    "Text1(3)",      "Combo5",        "Combo4",        "Text1(5)", "ZELToggle1(0)", "ZELToggle1(1)",
    "ZELToggle1(2)", "ZELToggle1(3)", "ZELToggle1(4)", "My_Zoom1"};

// Needs a name and static storage, since the definition keeps its address in report_menu. Antiques
// use First_Pattern with k_find_items_2, where art and books use Second_Pattern with k_find_items
// and a further group of flags, so a call copied from those kinds needs more than its two texts
// changed. As the object is constexpr, arguments that cannot be evaluated at compile time stop the
// build.
constexpr Report_Menu_Spec k_report_menu = report_menus::First_Pattern(
    report_menus::k_find_items_2, "All Antiques Transactions", "Antiques");

} // namespace

// Gives the definition below external linkage. A constexpr object at namespace scope is otherwise
// private to its file, and all_kinds.cpp, which takes the address of k_antik, would not link. For
// the same reason both lines stand after the unnamed namespace is closed. The tables above stay
// inside it, so that names such as k_fields and k_pictures can be used again by the other kinds
// without a clash.
extern const Kind_Definition k_antik;
// Ties the tables above to the code "A". Both sort keys are 10, the slot of Caption and of the
// first find column. Slots have a meaning only within a kind: 7 is Category here but Title for
// art. The eleven buttons step by their own width and so touch, 1950 + 1395 = 3345. Their top,
// 13400, clears the lowest field, Function, which ends at 12720 + 300 = 13020. Each call of make
// allocates a new form and passes it this definition by reference, which lasts as long as the
// program.
constexpr Kind_Definition k_antik{
    .form =
        {
            .form_name = "Antik",
            .code = "A",
            .sets_kind = true,
            .reads_schema = true,
            .sets_sel_last = false,
            .title = "The Antiques Vantrel",
            .fields = k_fields,
            .sort_key1 = 10,
            .sort_key2 = 10,
            .zooms = k_zooms,
            .record_box = 8,
            .record_label = 0,
            .button_top = 13400,
            .button_width = 1395,
            .button_height = 360,
            .previous_width = 1395,
            .button_left = {1950, 3345, 4740, 6135, 7530, 8925, 10320, 11715, 13110, 14505, 15900},
            .keys_page = 3,
            .import_menu = k_import,
            .picture_menu = k_picture_rows,
            .global_search_item = "mnuGlobalFind",
            .comprehensive_item = "mnu_Comprhensive",
            .comprehensive_first = true,
            .pick_lists = k_lists,
            .tab_order = k_tab_order,
        },
    .buttons =
        {
            .find = {{.heading = "Caption", .slot = 10, .place = 130},
                     {.heading = "Reference", .slot = 0, .place = 4200},
                     {.heading = "Category", .slot = 7, .place = 5700},
                     {.heading = "Style", .slot = 11, .place = 7700},
                     {.heading = "Size", .slot = 9, .place = 9900}},
            .focus_after_new = "Text1(0)",
            .details_form = "Comment",
        },
    .five_pictures = &k_pictures,
    .report_menu = &k_report_menu,
    .menu_button = Menu_Button::Antiques,
    .make = [](const Kind_Definition &kind) -> Collection_Form_Base * { return new Antik(kind); },
};
