// The ceramics collection: five pictures a record (collections/ceramic.cpp).

#include "collections/ceramic.h"
#include "collections/kinds/kind_definition.h"
#include "collections/kinds/report_menus.h"

namespace {

using F = Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. The reference is Fields(40):
// Fields(0) is the details form's "Dated" mark and is not on this form.
// clang-format off
constexpr Field_Spec k_fields[] = {
    {.caption = "Reference", .label_index = 22, .label_left = 492, .label_top = 2244,
     .control = F::Text, .index = 4, .left = 495, .top = 2730, .width = 6000, .height = 300,
     .slot = 40},
    {.caption = "Body", .label_index = 20, .label_left = 492, .label_top = 3144,
     .control = F::Combo, .index = 6, .left = 495, .top = 3630, .width = 6030, .height = 270,
     .slot = 24, .pick_list = "CerBody.zel", .blank_entry = "None"},
    {.caption = "Category", .label_index = 19, .label_left = 492, .label_top = 4044,
     .control = F::Combo, .index = 1, .left = 495, .top = 4530, .width = 6030, .height = 270,
     .slot = 3, .pick_list = "CerCat.zel", .blank_entry = "None"},
    {.caption = "Item", .label_index = 18, .label_left = 492, .label_top = 4944,
     .control = F::Combo, .index = 2, .left = 495, .top = 5430, .width = 6030, .height = 270,
     .slot = 4, .pick_list = "CerItem.zel", .blank_entry = "None"},
    {.caption = "Artist", .label_index = 17, .label_left = 492, .label_top = 5844,
     .control = F::Combo, .index = 3, .left = 495, .top = 6330, .width = 6030, .height = 270,
     .slot = 21, .pick_list = "CerArt.zel", .blank_entry = "None"},
    {.caption = "Designer", .label_index = 16, .label_left = 492, .label_top = 6744,
     .control = F::Combo, .index = 4, .left = 495, .top = 7230, .width = 6030, .height = 270,
     .slot = 7, .pick_list = "CerDes.zel", .blank_entry = "None"},
    {.caption = "Manufacturer", .label_index = 15, .label_left = 492, .label_top = 7644,
     .control = F::Combo, .index = 7, .left = 495, .top = 8130, .width = 6030, .height = 270,
     .slot = 9, .pick_list = "CerMan.zel", .blank_entry = "None"},
    {.caption = "Year", .label_index = 8, .label_left = 492, .label_top = 8544, .control = F::Text,
     .index = 3, .left = 500, .top = 9030, .width = 6000, .height = 300, .slot = 20},
    {.caption = "Location", .label_index = 1, .label_left = 492, .label_top = 9444,
     .control = F::Combo, .index = 5, .left = 492, .top = 9930, .width = 6036, .height = 276,
     .slot = 12, .pick_list = "CerLoc.zel", .blank_entry = "None"},
    {.caption = "Color", .label_index = 6, .label_left = 492, .label_top = 10344,
     .control = F::Text, .index = 5, .left = 510, .top = 10830, .width = 2820, .height = 300,
     .slot = 5},
    {.caption = "Shape", .label_index = 5, .label_left = 3672, .label_top = 10344,
     .control = F::Text, .index = 2, .left = 3675, .top = 10830, .width = 2820, .height = 300,
     .slot = 6},
    {.caption = "Width / Dia", .label_index = 4, .label_left = 492, .label_top = 11244,
     .control = F::Text, .index = 6, .left = 500, .top = 11730, .width = 1788, .height = 300,
     .slot = 17},
    {.caption = "Height", .label_index = 3, .label_left = 2652, .label_top = 11244,
     .control = F::Text, .index = 7, .left = 2625, .top = 11730, .width = 1788, .height = 300,
     .slot = 18},
    {.caption = "Depth", .label_index = 2, .label_left = 4728, .label_top = 11244,
     .control = F::Text, .index = 9, .left = 4764, .top = 11730, .width = 1752, .height = 300,
     .slot = 19},
    {.caption = "Glaze / Decoration", .label_index = 7, .label_left = 492, .label_top = 12144,
     .control = F::Text, .index = 0, .left = 500, .top = 12630, .width = 6000, .height = 300,
     .slot = 26},
    {.caption = "Caption", .label_index = 21, .label_left = 7680, .label_top = 12600,
     .control = F::Text, .index = 1, .left = 8955, .top = 12645, .width = 8400, .height = 255,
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
// heading and entry word; each stores the screen on the press.
// clang-format off
constexpr Pick_List_Row k_lists[] = {
    {.combo = 6, .tag = 301, .icon = 3, .icon_left = 6840, .icon_top = 3504, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Bodies", .word = "Body",
     .front_on_pick = false, .store = Pick_Store::Press},
    {.combo = 1, .tag = 302, .icon = 2, .icon_left = 6840, .icon_top = 4404, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Categories", .word = "Category",
     .front_on_pick = false, .store = Pick_Store::Press},
    {.combo = 2, .tag = 303, .icon = 4, .icon_left = 6840, .icon_top = 5304, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Items", .word = "Item",
     .front_on_pick = false, .store = Pick_Store::Press},
    {.combo = 3, .tag = 304, .icon = 7, .icon_left = 6840, .icon_top = 6216, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Artists", .word = "Artist",
     .front_on_pick = false, .store = Pick_Store::Press},
    {.combo = 4, .tag = 305, .icon = 5, .icon_left = 6840, .icon_top = 7104, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Designers", .word = "Designer",
     .front_on_pick = false, .store = Pick_Store::Press},
    {.combo = 7, .tag = 306, .icon = 8, .icon_left = 6840, .icon_top = 8016, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Manufacturers", .word = "Manufacturer",
     .front_on_pick = false, .store = Pick_Store::Press},
    {.combo = 5, .tag = 307, .icon = 6, .icon_left = 6840, .icon_top = 9828, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Locations", .word = "Location",
     .front_on_pick = false, .store = Pick_Store::Press},
};
// clang-format on

// "Import/Export": the two picture imports, then the record exchange.
constexpr Menu_Row k_import[] = {
    {.parent = "", .name = "mnu_R", .caption = "Import/Export"},
    {.parent = "mnu_R",
     .name = "mnu_ImportDir",
     .caption = "Import Directory or All from Camera     ."},
    {.parent = "mnu_R", .name = "mnu_ICamera", .caption = "Import Selected Picture  from Camera"},
    {.parent = "mnu_R", .name = "mnu_ImportRecord", .caption = "Import from Contact"},
    {.parent = "mnu_R", .name = "mnu_Mail", .caption = "e-mail to Contact"},
    {.parent = "mnu_R", .name = "mnu_Quote", .caption = "Send Quote to Contact"},
};

// With no toggle down, Scan asks for one; the view is switched in place;
// Refresh reloads the chosen picture only, without storing the screen.
constexpr Five_Picture_Spec k_pictures{
    .large_size = 8000,
    .hide_while_switching = false,
    .report_switch_errors = false,
    .scan_without_choice = Five_Picture_Spec::Scan_Without_Choice::Ask,
    .refresh_rule = Five_Picture_Spec::Refresh_Rule::Chosen_Only,
    .wide_guard_on_print = true,
    .import_kind = nullptr,
    .add_item = "frontA",
    .refresh_item = "mnu_Refresh",
    .import_item = "mnu_ImportDir",
    .caption_label = 14,
    .caption_left = 7680,
    .caption_top = 12036,
    .toggle_left = {10320, 11865, 13395, 14625, 16125},
    .toggle_top = {12030, 12030, 12030, 12015, 12015},
    .number_label = {13, 12, 11, 10, 9},
    .number_left = {10032, 11556, 13068, 14316, 15828},
    .number_top = {12036, 12036, 12036, 12036, 12036},
};
// The names k_pictures and k_picture_rows also occur in the carnival glass source, but the unnamed
// namespace keeps each pair local, so a change here leaves that form alone. The rows are computed
// from the spec just above, and the definition below uses both: the rows as the form's
// picture_menu and the spec by address as five_pictures. Item names count to the letter: the
// refresh item is mnu_Refresh here and mnu_refresh on the carnival glass form. The import item,
// mnu_ImportDir, must go on matching the row of that name in k_import.
constexpr auto k_picture_rows = Five_Picture_Menu(k_pictures);

// Focus starts at Text1(1), the Caption box under the picture, which is also the focus_after_new
// box, and then goes down the left side of the form. The numbers of the lists do not follow the
// screen: Body is Combo6 at top 3630 and comes before Category, Combo1 at 4530, while Manufacturer
// is Combo7 and Location Combo5. Read the order from the places in k_fields, not from the numbers.
// The sixteen fields are followed by the zoom and the five toggles, 22 names in all, and a new
// field needs an entry here as well as in k_fields.
constexpr const char *k_tab_order[] = {
    "Text1(1)",      "Text1(4)",      "Combo6",        "Combo1",       "Combo2",   "Combo3",
    "Combo4",        "Combo7",        "Text1(3)",      "Combo5",       "Text1(5)", "Text1(2)",
    "Text1(6)",      "Text1(7)",      "Text1(9)",      "Text1(0)",     "My_Zoom1", "ZELToggle1(3)",
    "ZELToggle1(4)", "ZELToggle1(0)", "ZELToggle1(1)", "ZELToggle1(2)"};

// Unlike the carnival glass and coin forms, this one uses Second_Pattern, which takes a fourth
// argument after the find items and the two texts. The braces build that argument in place from
// three flags and k_overdue, and its type comes from the parameter, so the values are matched by
// position alone. As the three flags are all true, swapping two of them changes nothing today, but
// once one becomes false its place decides what it switches. The result is a named constant
// because the definition below keeps its address.
constexpr Report_Menu_Spec k_report_menu =
    report_menus::Second_Pattern(report_menus::k_find_items_2, "All Ceramics Transactions",
                                 "Ceramics", {true, true, true, report_menus::k_overdue});

} // namespace

// Gives the definition that follows external linkage. Without this line the constexpr object would
// be local to this source file, as k_fields and the other tables are meant to be, and a reference
// to k_ceramic from elsewhere would fail at link time. The order matters: the extern declaration
// has to be seen before the definition, and both have to stay outside the unnamed namespace. If
// the object is renamed, both lines change together, or the new name loses its external linkage.
extern const Kind_Definition k_ceramic;
// Brings the tables together for the ceramics form. Slot numbers belong to this collection alone:
// 24 is Body here but Pattern on the carnival glass form, and 21 is Artist here but Year there, so
// find rows cannot be copied from one to the other. Both sort keys are 10, the slot of Caption.
// The details_stores_first flag is set here and left at its default for the other two kinds, and
// every pick list row likewise has its store set to Press. Designated initializers must follow the
// order in which the members are declared, so a new entry cannot go just anywhere. The make
// function returns a new Ceramic owned by the caller.
constexpr Kind_Definition k_ceramic{
    .form =
        {
            .form_name = "Ceramic",
            .code = "E",
            .sets_kind = true,
            .reads_schema = true,
            .sets_sel_last = false,
            .title = "The Ceramics Vantrel",
            .fields = k_fields,
            .sort_key1 = 10,
            .sort_key2 = 10,
            .zooms = k_zooms,
            .record_box = 8,
            .record_label = 0,
            .button_top = 13400,
            .button_width = 1395,
            .button_height = 330,
            .previous_width = 1395,
            .button_left = {1770, 3180, 4590, 6000, 7410, 8820, 10230, 11640, 13050, 14460, 15870},
            .keys_page = 48,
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
            .find = {{.heading = "Caption", .slot = 10, .place = 130},
                     {.heading = "Body", .slot = 24, .place = 4200},
                     {.heading = "Category", .slot = 3, .place = 5700},
                     {.heading = "Item", .slot = 4, .place = 7700},
                     {.heading = "Artist", .slot = 21, .place = 9900}},
            .focus_after_new = "Text1(1)",
            .details_form = "Comment2",
            .accounts_sets_kind = true,
            .details_stores_first = true,
        },
    .five_pictures = &k_pictures,
    .report_menu = &k_report_menu,
    .menu_button = Menu_Button::Ceramics,
    .make = [](const Kind_Definition &kind) -> Collection_Form_Base * { return new Ceramic(kind); },
};
