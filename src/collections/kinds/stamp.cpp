// The stamp collection: one picture a record, the hinge toggle and the issue
// date are the form's own (collections/stamp.cpp).

#include "collections/kinds/kind_definition.h"
#include "collections/kinds/report_menus.h"
#include "collections/picture_menu.h"
#include "collections/stamp.h"

namespace {

using F = Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. The Issue Date (slot -1) follows its
// own rule.
// clang-format off
constexpr Field_Spec k_fields[] = {
    {.caption = "Reference", .label_index = 19, .label_left = 192, .label_top = 2640,
     .control = F::Text, .index = 0, .left = 1830, .top = 2700, .width = 5745, .height = 270,
     .slot = 0},
    {.caption = "Catalog", .label_index = 18, .label_left = 192, .label_top = 10308,
     .control = F::Combo, .index = 3, .left = 1836, .top = 10368, .width = 5748, .height = 276,
     .slot = 3, .pick_list = "SCat.zel", .blank_entry = "None"},
    {.caption = "Cat No", .label_index = 17, .label_left = 192, .label_top = 11016,
     .control = F::Text, .index = 3, .left = 1830, .top = 11076, .width = 5745, .height = 270,
     .slot = 4, .blank_entry = "None"},
    {.caption = "Design", .label_index = 1, .label_left = 192, .label_top = 11676,
     .control = F::Multi_Line, .index = 9, .left = 1830, .top = 11796, .width = 5745,
     .height = 1380, .slot = 12},
    {.caption = "Country", .label_index = 16, .label_left = 9072, .label_top = 2640,
     .control = F::Combo, .index = 5, .left = 11355, .top = 2700, .width = 5550, .height = 270,
     .slot = 7, .pick_list = "SCount.zel", .blank_entry = "None"},
    {.caption = "Value", .label_index = 15, .label_left = 9072, .label_top = 3336,
     .control = F::Text, .index = 2, .left = 11355, .top = 3400, .width = 5550, .height = 270,
     .slot = 10},
    {.caption = "Type", .label_index = 14, .label_left = 9072, .label_top = 4044,
     .control = F::Combo, .index = 2, .left = 11355, .top = 4100, .width = 5550, .height = 270,
     .slot = 9, .pick_list = "STyp.zel", .blank_entry = "None"},
    {.caption = "Issue Date", .label_index = 13, .label_left = 9072, .label_top = 4740,
     .control = F::Text, .index = 4, .left = 11355, .top = 4800, .width = 5550, .height = 270,
     .slot = -1},
    {.caption = "Grade", .label_index = 12, .label_left = 9072, .label_top = 5436,
     .control = F::Combo, .index = 1, .left = 11355, .top = 5500, .width = 5550, .height = 270,
     .slot = 13, .pick_list = "SGrade.zel", .blank_entry = "None"},
    {.caption = "Condition", .label_index = 11, .label_left = 9072, .label_top = 6144,
     .control = F::Combo, .index = 4, .left = 11355, .top = 6200, .width = 5550, .height = 270,
     .slot = 15, .pick_list = "SCond.zel", .blank_entry = "None"},
    {.caption = "Perforations", .label_index = 10, .label_left = 9072, .label_top = 6840,
     .control = F::Text, .index = 6, .left = 11355, .top = 6900, .width = 5550, .height = 270,
     .slot = 16},
    {.caption = "Watermark", .label_index = 9, .label_left = 9072, .label_top = 7536,
     .control = F::Text, .index = 7, .left = 11355, .top = 7600, .width = 5550, .height = 270,
     .slot = 17},
    {.caption = "Location", .label_index = 8, .label_left = 9072, .label_top = 8244,
     .control = F::Combo, .index = 6, .left = 11355, .top = 8300, .width = 5550, .height = 270,
     .slot = 6, .pick_list = "SLoc.zel", .blank_entry = "None"},
    {.caption = "Gum Condition", .label_index = 6, .label_left = 9072, .label_top = 8940,
     .control = F::Combo, .index = 7, .left = 11355, .top = 9000, .width = 5550, .height = 270,
     .slot = 5, .pick_list = "SGumC.zel", .blank_entry = "None"},
    {.caption = "Postmark Type", .label_index = 5, .label_left = 9072, .label_top = 9636,
     .control = F::Text, .index = 11, .left = 11355, .top = 9700, .width = 5550, .height = 270,
     .slot = 28},
    {.caption = "Postmark Date", .label_index = 4, .label_left = 9072, .label_top = 10308,
     .control = F::Text, .index = 1, .left = 11355, .top = 10368, .width = 5550, .height = 270,
     .slot = 27},
    {.caption = "Postmark City", .label_index = 3, .label_left = 9072, .label_top = 11016,
     .control = F::Text, .index = 10, .left = 11355, .top = 11076, .width = 5550, .height = 270,
     .slot = 29},
    {.caption = "Variety", .label_index = 2, .label_left = 9072, .label_top = 11676,
     .control = F::Multi_Line, .index = 8, .left = 11355, .top = 11796, .width = 5550,
     .height = 1380, .slot = 14},
};
// clang-format on

constexpr Zoom_Spec k_zooms[] = {
    {.name = "My_Zoom1",
     .max_width = 13000,
     .max_width_axis = Axis::X,
     .max_height = 13000,
     .max_height_axis = Axis::Y,
     .center_x = 4700,
     .center_y = 6600},
};

// Each row says which control comes to the front and which go to the back when a control gains or
// loses focus. The stacking matters because Combo3 (Catalog) ends at 10368 + 276 = 10644 and
// Text1(3) (Cat No) begins at 11076 in the same column, so a list dropped from Combo3 passes over
// that box. Combo3 and Combo5 leave themselves out of their own back lists, which would otherwise
// undo the raise. The picture has two rows, up on entry and back on exit. Combo6 and Combo7 have
// none, in line with front_on_pick being false for them in k_lists.
constexpr Focus_Row k_focus[] = {
    {.control = "My_Zoom1", .on_focus_in = true, .front = "My_Zoom1", .back = {}},
    {.control = "My_Zoom1", .on_focus_in = false, .front = nullptr, .back = {"My_Zoom1"}},
    {.control = "Text1",
     .on_focus_in = true,
     .front = nullptr,
     .back = {"Combo3", "Combo5", "Text1(3)"}},
    {.control = "Combo1",
     .on_focus_in = true,
     .front = "Combo1",
     .back = {"Combo3", "Combo5", "Text1(3)"}},
    {.control = "Combo2",
     .on_focus_in = true,
     .front = "Combo2",
     .back = {"Combo3", "Combo5", "Text1(3)"}},
    {.control = "Combo3", .on_focus_in = true, .front = "Combo3", .back = {"Combo5", "Text1(3)"}},
    {.control = "Combo4", .on_focus_in = true, .front = "Combo4", .back = {"Combo5", "Text1(3)"}},
    {.control = "Combo5", .on_focus_in = true, .front = "Combo5", .back = {"Combo3", "Text1(3)"}},
};

// The pick lists: list, key code, edit icon and its place, the editor's
// heading and entry word.
// clang-format off
constexpr Pick_List_Row k_lists[] = {
    {.combo = 1, .tag = 304, .icon = 5, .icon_left = 17205, .icon_top = 5385, .icon_width = 555,
     .icon_height = 495, .heading = "Currently Defined Grades", .word = "Grade",
     .front_on_pick = true},
    {.combo = 2, .tag = 303, .icon = 3, .icon_left = 17172, .icon_top = 3972, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Types", .word = "Type",
     .front_on_pick = true},
    {.combo = 3, .tag = 301, .icon = 6, .icon_left = 7836, .icon_top = 10224, .icon_width = 576,
     .icon_height = 576, .heading = "Currently Defined Catalogs", .word = "Catalog",
     .front_on_pick = true},
    {.combo = 4, .tag = 305, .icon = 4, .icon_left = 17208, .icon_top = 6072, .icon_width = 552,
     .icon_height = 540, .heading = "Currently Defined Conditions", .word = "Condition",
     .front_on_pick = true},
    {.combo = 5, .tag = 302, .icon = 1, .icon_left = 17136, .icon_top = 2580, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Countries", .word = "Country",
     .front_on_pick = true},
    {.combo = 6, .tag = 306, .icon = 7, .icon_left = 17208, .icon_top = 8172, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Locations", .word = "Location",
     .front_on_pick = false},
    {.combo = 7, .tag = 307, .icon = 8, .icon_left = 17208, .icon_top = 8892, .icon_width = 552,
     .icon_height = 516, .heading = "Currently Defined Gum Conditions", .word = "Gum Condition",
     .front_on_pick = false},
};
// clang-format on

// "Import/Export": the two picture imports, then the record exchange.
constexpr Menu_Row k_import[] = {
    {.parent = "", .name = "mnu_Sys", .caption = "Import/Export"},
    {.parent = "mnu_Sys",
     .name = "mnu_ImportDir",
     .caption = "Import Directory  or All from Camera"},
    {.parent = "mnu_Sys", .name = "mnu_ICamera", .caption = "Import Selected Picture  from Camera"},
    {.parent = "mnu_Sys", .name = "mnu_ImportRecord", .caption = "Import from Contact"},
    {.parent = "mnu_Sys", .name = "mnu_Mail", .caption = "e-mail to Contact"},
    {.parent = "mnu_Sys", .name = "mnu_Quote", .caption = "Send Quote to Contact"},
};

// The rows are tied to k_picture_items by name and not by position: "Set as Wallpaper" is last in
// this menu but stands before the imports, the slideshow and the print item in the other table.
// Rows can therefore be moved to change what the user sees without touching the actions. A name
// such as "frontA" tells little of its purpose, yet it is the key to Pic_Action::Add and has to be
// the same text in both tables. The heading "pi" only groups the rows and has no action.
constexpr Menu_Row k_picture_rows[] = {
    {.parent = "", .name = "pi", .caption = "Pictures"},
    {.parent = "pi", .name = "sc", .caption = "Scan"},
    {.parent = "pi", .name = "frontA", .caption = "Add Picture"},
    {.parent = "pi", .name = "Del_pic", .caption = "Delete Picture"},
    {.parent = "pi", .name = "mnu_Edit_Pic", .caption = "Edit Picture"},
    {.parent = "pi", .name = "mnu_refresh_Pic", .caption = "Refresh Edited Picture"},
    {.parent = "pi", .name = "mnu_Slideshow", .caption = "Slideshow"},
    {.parent = "pi", .name = "mnu_PicPrint", .caption = "Print Picture Only"},
    {.parent = "pi", .name = "mnu_Wall", .caption = "Set as Wallpaper"},
};

// Eight items belong to the picture menu above and two, "mnu_ImportDir" and "mnu_ICamera", to the
// "Import/Export" menu, since importing from a folder or camera is also handled as a picture
// action. The other entries of k_import exchange records and do not belong in this table. No row
// gives a scan_slot, add_slot or refresh_slot, as the photo album does, so the defaults of
// Pic_Item hold for all ten; a change to those defaults would alter this form and not the slots
// the album sets for itself.
constexpr Pic_Item k_picture_items[] = {
    {.item = "sc", .action = Pic_Action::Scan},
    {.item = "frontA", .action = Pic_Action::Add},
    {.item = "Del_pic", .action = Pic_Action::Delete},
    {.item = "mnu_Edit_Pic", .action = Pic_Action::Edit},
    {.item = "mnu_refresh_Pic", .action = Pic_Action::Refresh},
    {.item = "mnu_Wall", .action = Pic_Action::Wallpaper},
    {.item = "mnu_ImportDir", .action = Pic_Action::Import},
    {.item = "mnu_ICamera", .action = Pic_Action::Camera},
    {.item = "mnu_Slideshow", .action = Pic_Action::Slideshow},
    {.item = "mnu_PicPrint", .action = Pic_Action::Print},
};
// After a deletion this form asks for Reset_Stamp_View, where the photo album asks for Get_Record,
// so the two settings are not interchangeable. The members print_checks_slot, print_keeps_screen
// and add_shows_again are not set and keep the defaults of Picture_Menu_Spec; the album turns all
// three on. When copying a setting from one form to the other, compare these members first,
// because an omitted line is also a choice.
constexpr Picture_Menu_Spec k_picture_menu{
    .items = k_picture_items,
    .delete_question = "Are you certain you wish to delete this picture ?",
    .front_delete_saves = true,
    .after_delete = After_Delete::Reset_Stamp_View,
    .wallpaper_checks_slot = true,
    .import_mode = 0,
};

// The several-line boxes keep a height of their own; the lists keep theirs.
constexpr Box_Height k_box_heights[] = {{.text1 = 8, .twips = 1430}, {.text1 = 9, .twips = 1430}};

// The table has to be k_search_items because this form's names are "mnu_GlobalSearch" and
// "mnu_Comprehensive", the same two that k_stamp gives as global_search_item and
// comprehensive_item. With k_find_items the search entry would carry the name "mnu_GlobalFind" and
// no longer agree with the form. The table is an inline constexpr object in the header, so it
// lives for the whole program and the span passed here stays valid. The pattern leaves the storing
// and showing members at their defaults; a stamp-only difference would have to be set here and not
// in the shared function.
constexpr Report_Menu_Spec k_report_menu =
    report_menus::First_Pattern(report_menus::k_search_items, "All Stamp Transactions", "Stamps");

} // namespace

// Declared extern first so that the constexpr definition below gets external linkage; a const
// object at namespace scope is otherwise local to its source file. The two types must stay the
// same, and both lines must stay outside the unnamed namespace that holds the tables.
extern const Kind_Definition k_stamp;
// The find columns use record slots: 4, 7, 10 and 9 are Cat No, Country, Value and Type in
// k_fields, with slot 10 headed "Denomination" here. Date reads slot 11, which no k_fields row
// has, because Issue Date is entered there with slot -1. Text index 5 and label index 20 are free
// in k_fields and must stay so. Buttons start at least 1416 twips apart (13236 to 14652), enough
// for the 1392 width and the 1404 of the previous button. The box heights replace 1380 with 1430
// for boxes 8 and 9. Each call of make allocates a new Stamp and keeps no pointer.
constexpr Kind_Definition k_stamp{
    .form =
        {
            .form_name = "Stamp",
            .code = "S",
            .sets_kind = false,
            .reads_schema = true,
            .sets_sel_last = true,
            .title = "The Stamp Vantrel",
            .fields = k_fields,
            .sort_key1 = 7,
            .sort_key2 = 10,
            .zooms = k_zooms,
            .record_box = 5,
            .record_label = 20,
            .button_top = 13464,
            .button_width = 1392,
            .button_height = 336,
            .previous_width = 1404,
            .button_left = {1740, 3180, 4620, 6060, 7500, 8940, 10380, 11808, 13236, 14652, 16080},
            .keys_page = 50,
            .focus_rows = k_focus,
            .import_menu = k_import,
            .picture_menu = k_picture_rows,
            .global_search_item = "mnu_GlobalSearch",
            .comprehensive_item = "mnu_Comprehensive",
            .comprehensive_first = false,
            .pick_lists = k_lists,
            .dressing = {.box_heights = k_box_heights, .fit_text1_only = true},
        },
    .buttons =
        {
            .find = {{.heading = "Cat No", .slot = 4, .place = 100},
                     {.heading = "Country", .slot = 7, .place = 2500},
                     {.heading = "Denomination", .slot = 10, .place = 5000},
                     {.heading = "Date", .slot = 11, .place = 7500},
                     {.heading = "Type", .slot = 9, .place = 10000}},
            .focus_after_new = "Text1(0)",
            .details_form = "Comment",
            .accounts_stores_first = true,
        },
    .picture_menu = &k_picture_menu,
    .report_menu = &k_report_menu,
    .menu_button = Menu_Button::Stamps,
    .make = [](const Kind_Definition &kind) -> Collection_Form_Base * { return new Stamp(kind); },
};
