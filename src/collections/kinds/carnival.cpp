// The carnival glass collection: five pictures a record (collections/carnival.cpp).

#include "collections/kinds/kind_definition.h"
#include "collections/kinds/report_menus.h"
#include "collections/carnival.h"

namespace {

using F = Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows.
// clang-format off
constexpr Field_Spec k_fields[] = {
    {.caption = "Reference", .label_index = 20, .label_left = 495, .label_top = 2355,
     .control = F::Text, .index = 4, .left = 500, .top = 2850, .width = 6000, .height = 300,
     .slot = 26},
    {.caption = "Country Of Origin", .label_index = 19, .label_left = 495, .label_top = 3300,
     .control = F::Combo, .index = 1, .left = 495, .top = 3795, .width = 6030, .height = 270,
     .slot = 7, .pick_list = "KCountry.zel", .blank_entry = "None"},
    {.caption = "Logo", .label_index = 18, .label_left = 495, .label_top = 4245,
     .control = F::Combo, .index = 2, .left = 495, .top = 4740, .width = 6030, .height = 270,
     .slot = 4, .pick_list = "KLogo.zel", .blank_entry = "None"},
    {.caption = "Function", .label_index = 17, .label_left = 495, .label_top = 5175,
     .control = F::Combo, .index = 3, .left = 495, .top = 5670, .width = 6030, .height = 270,
     .slot = 20, .pick_list = "KFunct.zel", .blank_entry = "None"},
    {.caption = "Pattern", .label_index = 16, .label_left = 495, .label_top = 6135,
     .control = F::Combo, .index = 4, .left = 495, .top = 6630, .width = 6030, .height = 270,
     .slot = 24, .pick_list = "KPattern.zel", .blank_entry = "None"},
    {.caption = "Manufacturer", .label_index = 15, .label_left = 495, .label_top = 7065,
     .control = F::Combo, .index = 7, .left = 495, .top = 7560, .width = 6030, .height = 270,
     .slot = 9, .pick_list = "KMan.zel", .blank_entry = "None"},
    {.caption = "Year", .label_index = 8, .label_left = 492, .label_top = 8112, .control = F::Text,
     .index = 3, .left = 500, .top = 8610, .width = 6000, .height = 300, .slot = 21},
    {.caption = "Location", .label_index = 1, .label_left = 492, .label_top = 9075,
     .control = F::Combo, .index = 5, .left = 492, .top = 9570, .width = 6036, .height = 276,
     .slot = 12, .pick_list = "KLoc.zel", .blank_entry = "None"},
    {.caption = "Color", .label_index = 6, .label_left = 495, .label_top = 10050,
     .control = F::Text, .index = 5, .left = 510, .top = 10545, .width = 2820, .height = 300,
     .slot = 5},
    {.caption = "Shape", .label_index = 5, .label_left = 3675, .label_top = 10050,
     .control = F::Text, .index = 2, .left = 3675, .top = 10545, .width = 2820, .height = 300,
     .slot = 6},
    {.caption = "Width / Dia", .label_index = 4, .label_left = 495, .label_top = 11055,
     .control = F::Text, .index = 6, .left = 500, .top = 11550, .width = 1788, .height = 300,
     .slot = 17},
    {.caption = "Height", .label_index = 3, .label_left = 2655, .label_top = 11055,
     .control = F::Text, .index = 7, .left = 2625, .top = 11550, .width = 1752, .height = 300,
     .slot = 18},
    {.caption = "Depth", .label_index = 2, .label_left = 4725, .label_top = 11055,
     .control = F::Text, .index = 9, .left = 4728, .top = 11550, .width = 1788, .height = 300,
     .slot = 19},
    {.caption = "Creator", .label_index = 7, .label_left = 492, .label_top = 12135,
     .control = F::Text, .index = 0, .left = 500, .top = 12630, .width = 6000, .height = 300,
     .slot = 3},
    {.caption = "Title", .label_index = 21, .label_left = 7680, .label_top = 12630,
     .control = F::Text, .index = 1, .left = 8955, .top = 12645, .width = 8400, .height = 255,
     .slot = 10},
};
// clang-format on

constexpr Zoom_Spec k_zooms[] = {
    {.name = "My_Zoom1",
     .max_width = 12100,
     .max_width_axis = Axis::X,
     .max_height = 12100,
     .max_height_axis = Axis::X,
     .center_x = 13200,
     .center_y = 7000},
};

// The pick lists: list, key code, edit icon and its place, the editor's
// heading and entry word.
// clang-format off
constexpr Pick_List_Row k_lists[] = {
    {.combo = 1, .tag = 301, .icon = 2, .icon_left = 6792, .icon_top = 3696, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Countries", .word = "Country",
     .front_on_pick = false},
    {.combo = 2, .tag = 302, .icon = 4, .icon_left = 6792, .icon_top = 4644, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Logos", .word = "Logo",
     .front_on_pick = false},
    {.combo = 3, .tag = 303, .icon = 7, .icon_left = 6792, .icon_top = 5568, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Functions", .word = "Function",
     .front_on_pick = false},
    {.combo = 4, .tag = 304, .icon = 5, .icon_left = 6792, .icon_top = 6528, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Patterns", .word = "Pattern",
     .front_on_pick = false},
    {.combo = 7, .tag = 305, .icon = 8, .icon_left = 6792, .icon_top = 7464, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Manufacturers", .word = "Manufacturer",
     .front_on_pick = false},
    {.combo = 5, .tag = 306, .icon = 6, .icon_left = 6792, .icon_top = 9480, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Locations", .word = "Location",
     .front_on_pick = false},
};
// clang-format on

// "Import/Export": the two picture imports, then the record exchange.
constexpr Menu_Row k_import[] = {
    {.parent = "", .name = "mnu_R", .caption = "Import/Export"},
    {.parent = "mnu_R",
     .name = "mnu_ImportDir",
     .caption = "Import Directory - or All from Camera     ."},
    {.parent = "mnu_R", .name = "mnu_ICamera", .caption = "Import Selected Picture  from Camera"},
    {.parent = "mnu_R", .name = "mnu_ImportRecord", .caption = "Import from Contact"},
    {.parent = "mnu_R", .name = "mnu_Mail", .caption = "e-mail to Contact"},
    {.parent = "mnu_R", .name = "mnu_Quote", .caption = "Send Quote to Contact"},
};

// With no toggle down, Scan goes into the main picture; the view is switched
// in place.
constexpr Five_Picture_Spec k_pictures{
    .large_size = 8000,
    .hide_while_switching = false,
    .report_switch_errors = false,
    .scan_without_choice = Five_Picture_Spec::Scan_Without_Choice::Main_Picture,
    .refresh_rule = Five_Picture_Spec::Refresh_Rule::Chosen_Only,
    .wide_guard_on_print = false,
    .import_kind = nullptr,
    .add_item = "frontA",
    .refresh_item = "mnu_refresh",
    .import_item = "mnu_ImportDir",
    .caption_label = 14,
    .caption_left = 7680,
    .caption_top = 12108,
    .toggle_left = {10320, 11865, 13395, 14625, 16125},
    .toggle_top = {12030, 12030, 12030, 12015, 12015},
    .number_label = {13, 12, 11, 10, 9},
    .number_left = {10035, 11550, 13065, 14310, 15825},
    .number_top = {12108, 12108, 12108, 12108, 12108},
};
// The rows are worked out at compile time from the same k_pictures that the definition below
// passes on as five_pictures, so the menu and the picture controls draw on one set of item names.
// k_pictures must therefore stay constexpr and stand above this line. Its import_item,
// mnu_ImportDir, is also the name of a row in k_import, so a rename has to be made in both places.
// The five-entry arrays in k_pictures go by position: the first toggle sits at 10320, and its
// number is label 13 at 10035, just to its left.
constexpr auto k_picture_rows = Five_Picture_Menu(k_pictures);

// The order in which the controls take the focus, which is not the order of k_fields: Title,
// Text1(1), is the last field there but comes first here, and it is also the focus_after_new box.
// Text boxes and toggles carry their index in brackets, while lists have the number joined on, so
// Combo7 is the field with control Combo and index 7, Manufacturer. The fifteen fields come first,
// then the zoom and the five toggles, 21 names in all. A field added to k_fields or given a new
// index needs its name changed here too.
constexpr const char *k_tab_order[] = {
    "Text1(1)",      "Text1(4)",      "Combo1",       "Combo2",   "Combo3",        "Combo4",
    "Combo7",        "Text1(3)",      "Combo5",       "Text1(5)", "Text1(2)",      "Text1(6)",
    "Text1(7)",      "Text1(9)",      "Text1(0)",     "My_Zoom1", "ZELToggle1(3)", "ZELToggle1(4)",
    "ZELToggle1(0)", "ZELToggle1(1)", "ZELToggle1(2)"};

// Built at compile time and kept as a named constant because the definition below stores only its
// address; a temporary could not be pointed to in that way. First_Pattern takes the find items and
// two texts, the first for all transactions and the second for the items of this collection. The
// find items are k_find_items_2, the set the ceramics form hands over as well, whereas the coin
// form uses k_find_items, so a change to the shared set reaches both five-picture forms.
constexpr Report_Menu_Spec k_report_menu = report_menus::First_Pattern(
    report_menus::k_find_items_2, "All Carnival Glass Transactions", "Carnival Glass Items");

} // namespace

// A constexpr object at namespace scope has internal linkage unless an earlier declaration says
// otherwise. This extern line comes first so that the definition below keeps external linkage and
// can be named from outside this source file. It stands after the closing brace of the unnamed
// namespace for the same reason, since everything within that namespace is local to the file. The
// type here must stay the same as that of the definition, where constexpr already implies the
// const.
extern const Kind_Definition k_carnival;
// Ties the tables above into one constant. The picture spec and report menu are held by address,
// which stays valid because they are namespace constants. Both sort keys are 10, the slot of
// Title, and the find columns use slots from k_fields too: 24 is Pattern, 3 Creator, 4 Logo and 21
// Year. The eleven button places step by 1410, so with a width of 1395 a gap of 15 is left: 1770 +
// 1395 = 3165, and the next starts at 3180. The make function captures nothing and returns a form
// created with new, which its caller has to look after.
constexpr Kind_Definition k_carnival{
    .form =
        {
            .form_name = "Carnival",
            .code = "K",
            .sets_kind = true,
            .reads_schema = true,
            .sets_sel_last = false,
            .title = "The Carnival Glass Vantrel",
            .fields = k_fields,
            .sort_key1 = 10,
            .sort_key2 = 10,
            .zooms = k_zooms,
            .record_box = 8,
            .record_label = 0, // "Record" is ZelLabel1(0); 20 is a field caption here
            .button_top = 13400,
            .button_width = 1395,
            .button_height = 330,
            .previous_width = 1395,
            .button_left = {1770, 3180, 4590, 6000, 7410, 8820, 10230, 11640, 13050, 14460, 15870},
            .keys_page = 8,
            .import_menu = k_import,
            .picture_menu = k_picture_rows,
            .global_search_item = "mnuGlobalFind",
            .comprehensive_item = "mnu_Comprhensive",
            .comprehensive_first = false,
            .pick_lists = k_lists,
            .tab_order = k_tab_order,
        },
    .buttons =
        {
            .find = {{.heading = "Title", .slot = 10, .place = 130},
                     {.heading = "Pattern", .slot = 24, .place = 4200},
                     {.heading = "Creator", .slot = 3, .place = 5700},
                     {.heading = "Logo", .slot = 4, .place = 7700},
                     {.heading = "Year", .slot = 21, .place = 9900}},
            .focus_after_new = "Text1(1)",
            .details_form = "Comment2",
            .accounts_sets_kind = true,
        },
    .five_pictures = &k_pictures,
    .report_menu = &k_report_menu,
    .menu_button = Menu_Button::Carnival_Glass,
    .make = [](const Kind_Definition &kind) -> Collection_Form_Base * {
        return new Carnival(kind);
    },
};
