// The map collection: one picture a record and the map viewer's button
// (collections/map.cpp).

#include "collections/kinds/kind_definition.h"
#include "collections/map.h"
#include "collections/options_reports.h"
#include "collections/picture_menu.h"
#include "collections/report_menu.h"

namespace {

using F = Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. The list under "Location" is Combo5,
// the one under "Condition" Combo4.
// clang-format off
constexpr Field_Spec k_fields[] = {
    {.caption = "Reference", .label_index = 10, .label_left = 192, .label_top = 2745,
     .control = F::Text, .index = 0, .left = 1800, .top = 2775, .width = 6000, .height = 255,
     .slot = 0},
    {.caption = "Category", .label_index = 9, .label_left = 192, .label_top = 3980,
     .control = F::Combo, .index = 1, .left = 1800, .top = 4005, .width = 6000, .height = 270,
     .slot = 7, .pick_list = "MCat.zel", .blank_entry = "None"},
    {.caption = "Period", .label_index = 7, .label_left = 192, .label_top = 5240,
     .control = F::Combo, .index = 2, .left = 1800, .top = 5265, .width = 6000, .height = 270,
     .slot = 17, .pick_list = "MPer.zel", .blank_entry = "None"},
    {.caption = "Style", .label_index = 6, .label_left = 192, .label_top = 6545,
     .control = F::Combo, .index = 3, .left = 1800, .top = 6570, .width = 6000, .height = 270,
     .slot = 11, .pick_list = "MStyle.zel", .blank_entry = "None"},
    {.caption = "Maker", .label_index = 5, .label_left = 192, .label_top = 7800,
     .control = F::Text, .index = 4, .left = 1800, .top = 7815, .width = 6000, .height = 300,
     .slot = 12},
    {.caption = "Size", .label_index = 4, .label_left = 192, .label_top = 9015,
     .control = F::Text, .index = 3, .left = 1800, .top = 9030, .width = 6000, .height = 300,
     .slot = 9},
    {.caption = "Location", .label_index = 0, .label_left = 192, .label_top = 10300,
     .control = F::Combo, .index = 5, .left = 1800, .top = 10320, .width = 6000, .height = 276,
     .slot = 15, .pick_list = "MLoc.zel", .blank_entry = "None"},
    {.caption = "Condition", .label_index = 1, .label_left = 192, .label_top = 11585,
     .control = F::Combo, .index = 4, .left = 1800, .top = 11610, .width = 6000, .height = 270,
     .slot = 14, .pick_list = "MCond.zel", .blank_entry = "None"},
    {.caption = "Scale", .label_index = 3, .label_left = 192, .label_top = 12850,
     .control = F::Text, .index = 5, .left = 1800, .top = 12864, .width = 6000, .height = 300,
     .slot = 13},
    {.caption = "Caption", .label_index = 11, .label_left = 9150, .label_top = 12850,
     .control = F::Text, .index = 1, .left = 10515, .top = 12876, .width = 7185, .height = 255,
     .slot = 10},
};
// clang-format on

constexpr Zoom_Spec k_zooms[] = {
    {.name = "My_Zoom1",
     .max_width = 12100,
     .max_width_axis = Axis::X,
     .max_height = 12100,
     .max_height_axis = Axis::Y,
     .center_x = 13500,
     .center_y = 7500},
};

// The pick lists: list, key code, edit icon and its place, the editor's
// heading and entry word.
// clang-format off
constexpr Pick_List_Row k_lists[] = {
    {.combo = 1, .tag = 301, .icon = 3, .icon_left = 7992, .icon_top = 3900, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Categories", .word = "Category",
     .front_on_pick = false},
    {.combo = 2, .tag = 302, .icon = 2, .icon_left = 7992, .icon_top = 5196, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Periods", .word = "Period",
     .front_on_pick = false},
    {.combo = 3, .tag = 303, .icon = 4, .icon_left = 7992, .icon_top = 6456, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Styles", .word = "Style",
     .front_on_pick = false},
    {.combo = 5, .tag = 304, .icon = 6, .icon_left = 7992, .icon_top = 10236, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Locations", .word = "Location",
     .front_on_pick = false},
    {.combo = 4, .tag = 305, .icon = 5, .icon_left = 7992, .icon_top = 11445, .icon_width = 555,
     .icon_height = 555, .heading = "Currently Defined Conditions", .word = "Condition",
     .front_on_pick = false},
};
// clang-format on

// "Import/Export": map assembly first, then the picture imports and the
// record exchange.
constexpr Menu_Row k_import[] = {
    {.parent = "", .name = "mnu_R", .caption = "Import/Export"},
    {.parent = "mnu_R", .name = "mnu_SC_Assembly", .caption = "Scan Maps for Map Assembly"},
    {.parent = "mnu_R", .name = "mnu_assemble", .caption = "Assemble Map"},
    {.parent = "mnu_R",
     .name = "mnu_ImportDir",
     .caption = "Import Directory - or All from Camera     ."},
    {.parent = "mnu_R", .name = "mnu_ICamera", .caption = "Import Selected Picture from Camera"},
    {.parent = "mnu_R", .name = "mnu_ImportRecord", .caption = "Import from Contact"},
    {.parent = "mnu_R", .name = "mnu_Mail", .caption = "e-mail to Contact"},
    {.parent = "mnu_R", .name = "mnu_Quote", .caption = "Send Quote to Contact"},
};

// Rows form a tree by name: the row with an empty parent is the menu itself, and the others hang
// under it by repeating "mnu_P". What a row does is decided elsewhere, by the k_picture_items
// entry with the same name, so "Del_pic" here meets Pic_Action::Delete there. Both names are plain
// text, so a rename on one side still compiles and merely breaks the pairing. These rows go into
// the form part of k_map as its picture_menu; the member of the same name one level up takes
// k_picture_menu, the behaviour, and the two must not be confused.
constexpr Menu_Row k_picture_rows[] = {
    {.parent = "", .name = "mnu_P", .caption = "Pictures"},
    {.parent = "mnu_P", .name = "sc", .caption = "Scan"},
    {.parent = "mnu_P", .name = "frontA", .caption = "Add Picture"},
    {.parent = "mnu_P", .name = "Del_pic", .caption = "Delete Picture"},
    {.parent = "mnu_P", .name = "mnu_Edit_Pic", .caption = "Edit Picture"},
    {.parent = "mnu_P", .name = "mnu_refresh", .caption = "Refresh Edited Picture"},
    {.parent = "mnu_P", .name = "mnu_Wall", .caption = "Set as Wallpaper"},
    {.parent = "mnu_P", .name = "mnu_Slideshow", .caption = "Slideshow"},
};

// The picture items and the two picture imports: scans need no slot here,
// an added picture goes to the one view.
constexpr Pic_Item k_picture_items[] = {
    {.item = "sc", .action = Pic_Action::Scan, .scan_slot = 0},
    {.item = "frontA", .action = Pic_Action::Add, .add_slot = 1},
    {.item = "Del_pic", .action = Pic_Action::Delete},
    {.item = "mnu_Edit_Pic", .action = Pic_Action::Edit},
    {.item = "mnu_refresh", .action = Pic_Action::Refresh, .refresh_slot = 0},
    {.item = "mnu_Wall", .action = Pic_Action::Wallpaper},
    {.item = "mnu_Slideshow", .action = Pic_Action::Slideshow},
    {.item = "mnu_ImportDir", .action = Pic_Action::Import},
    {.item = "mnu_ICamera", .action = Pic_Action::Camera},
};
// A deleted picture leaves the empty view in its place; "&View Map" follows
// at the next showing of the record. An added picture is shown as the record
// shows it, "&View Map" enabled with it.
constexpr Picture_Menu_Spec k_picture_menu{
    .items = k_picture_items,
    .delete_question = "Are you certain you wish to delete this picture ?",
    .front_delete_saves = true,
    .after_delete = After_Delete::Reset_Stamp_View,
    .wallpaper_checks_slot = true,
    .import_mode = 0,
    .empty_view_size = 4000,
    .add_shows_pictures = true,
    .edit_saves = true,
};

// The "Reports" items of the shared tree; wish list, notes, the front page
// and feedback are the pattern's. Here "mnu_ind" is the sheet without the
// background.
using A = Report_Action;
// Most rows need only an action; the three A::Own rows also name the function to run,
// Options_Report, and tell it apart by arg: 0 with "Review", 1 with "LongList", and 2 with no
// report_kind but uses_catalogue set. The two Individual rows differ in arg alone, 0 or 1, so
// swapping those numbers swaps the sheets. "mnuGlobalFind" and "mnu_Comprhensive" are repeated in
// k_map's form and must keep exactly this spelling in both places; the currency and free-form
// kinds spell theirs differently, so rows can't be copied across unchanged. Designators may be
// left out but must follow the struct's member order.
constexpr Report_Item k_report_items[] = {
    {.item = "mnu_Gallery", .action = A::Gallery},
    {.item = "mnuGlobalFind", .action = A::Global_Search},
    {.item = "mnu_Review",
     .action = A::Own,
     .arg = 0,
     .run = Options_Report,
     .report_kind = "Review",
     .uses_report_options = true},
    {.item = "mnu_Comprhensive",
     .action = A::Own,
     .arg = 1,
     .run = Options_Report,
     .report_kind = "LongList",
     .uses_report_options = true},
    {.item = "mnu_Cat_Print",
     .action = A::Own,
     .arg = 2,
     .run = Options_Report,
     .uses_catalogue = true,
     .uses_report_options = true},
    {.item = "mnu_ind", .action = A::Individual, .arg = 0},
    {.item = "mnu_W_Back", .action = A::Individual, .arg = 1},
    {.item = "mnu_insurance", .action = A::Current_Values},
    {.item = "mnu_InsVal", .action = A::Insured_Value},
    {.item = "mnu_InsCo", .action = A::Insured_By},
    {.item = "mnu_CurrentT", .action = A::Current_Transactions},
    {.item = "mnu_AllT", .action = A::All_Transactions},
    {.item = "mnu_InventSumm", .action = A::Inventory_Summary},
    {.item = "mnu_OnLoan", .action = A::On_Loan},
    {.item = "mnu_OverDue", .action = A::Overdue_Loans},
};

// Spelled out member by member because the map has its own item table, where the currency and
// free-form kinds get their spec from a pattern function in report_menus. A report added for maps
// therefore goes into k_report_items, and a change to those patterns does not reach this menu. The
// title and the loans word are the texts this kind supplies itself. individual_layout is null, so
// the two Individual rows get no layout from here. k_map keeps the address of this object, which
// is why it has to live at namespace scope and not inside a function.
constexpr Report_Menu_Spec k_report_menu{
    .items = k_report_items,
    .all_transactions_title = "All Map Transactions",
    .loans_word = "Maps",
    .individual_layout = nullptr,
};

} // namespace

// A const or constexpr variable at namespace scope is private to its source file unless an earlier
// declaration says extern. This line gives k_map external linkage, so that the list in
// all_kinds.cpp can refer to it; without it this file would still compile, but the link would fail
// for want of the symbol. It has to come before the definition, and both have to stay below the
// closing brace of the unnamed namespace, since a name inside that namespace is private to the
// file whatever its declaration says.
extern const Kind_Definition k_map;
// The Find columns repeat record slots from k_fields, so Caption is 10 and Category 7 in both;
// move a field to another slot and its column must follow. Both sort keys are 10, the number of
// the Caption slot. The button lefts are listed one by one because their steps vary from 1404 to
// 1428: a button at 12528 that is 1392 wide ends at 13920, only 12 short of the next at 13932, so
// there is little room to widen them. five_pictures is left out and stays null, as this form works
// through picture_menu. The make lambda captures nothing, which lets it become a plain function
// pointer.
constexpr Kind_Definition k_map{
    .form =
        {
            .form_name = "Map",
            .code = "M",
            .sets_kind = false,
            .reads_schema = true,
            .sets_sel_last = false,
            .title = "The Map Vantrel",
            .fields = k_fields,
            .sort_key1 = 10,
            .sort_key2 = 10,
            .zooms = k_zooms,
            .record_box = 8,
            .record_label = 12,
            .button_top = 13404,
            .button_width = 1392,
            .button_height = 336,
            .previous_width = 1404,
            .button_left = {2556, 3972, 5400, 6828, 8256, 9672, 11100, 12528, 13932, 15348, 16752},
            .keys_page = 25,
            .import_menu = k_import,
            .picture_menu = k_picture_rows,
            .global_search_item = "mnuGlobalFind",
            .comprehensive_item = "mnu_Comprhensive",
            .comprehensive_first = false,
            .pick_lists = k_lists,
            .text_points = 9.6,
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
            .accounts_stores_first = true,
        },
    .picture_menu = &k_picture_menu,
    .report_menu = &k_report_menu,
    .menu_button = Menu_Button::Maps,
    .make = [](const Kind_Definition &kind) -> Collection_Form_Base * { return new Map(kind); },
};
