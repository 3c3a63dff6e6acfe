// The currency collection: front and back of a note, the issue date kept as
// text (collections/note.cpp).

#include "collections/kinds/kind_definition.h"
#include "collections/kinds/report_menus.h"
#include "collections/picture_menu.h"
#include "collections/note.h"

namespace {

using F = Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. The issue date (slot -1) is kept as
// text by the date rule of the two-sided forms. Catalogue in Fields(15),
// condition in Fields(3).
// clang-format off
constexpr Field_Spec k_fields[] = {
    {.caption = "Denomination", .label_index = 0, .label_left = 192, .label_top = 2640,
     .control = F::Text, .index = 2, .left = 2265, .top = 2700, .width = 6000, .height = 285,
     .slot = 10, .blank_entry = "None"},
    {.caption = "Country", .label_index = 1, .label_left = 192, .label_top = 3336,
     .control = F::Combo, .index = 1, .left = 2268, .top = 3396, .width = 6000, .height = 300,
     .slot = 7, .pick_list = "NCount.zel", .blank_entry = "None"},
    {.caption = "Type", .label_index = 2, .label_left = 192, .label_top = 4040, .control = F::Combo,
     .index = 2, .left = 2265, .top = 4100, .width = 6000, .height = 300, .slot = 9,
     .pick_list = "NTyp.zel", .blank_entry = "None"},
    {.caption = "Condition", .label_index = 3, .label_left = 192, .label_top = 4740,
     .control = F::Combo, .index = 3, .left = 2265, .top = 4800, .width = 6000, .height = 300,
     .slot = 3, .pick_list = "NCond.zel", .blank_entry = "None"},
    {.caption = "Serial No", .label_index = 4, .label_left = 192, .label_top = 5440,
     .control = F::Text, .index = 10, .left = 2265, .top = 5500, .width = 6000, .height = 285,
     .slot = 5},
    {.caption = "Printer", .label_index = 6, .label_left = 192, .label_top = 11940,
     .control = F::Text, .index = 6, .left = 2000, .top = 12000, .width = 2730, .height = 285,
     .slot = 16},
    {.caption = "Watermark", .label_index = 7, .label_left = 5055, .label_top = 12000,
     .control = F::Text, .index = 7, .left = 6900, .top = 12000, .width = 2835, .height = 285,
     .slot = 17},
    {.caption = "Design", .label_index = 8, .label_left = 192, .label_top = 12640,
     .control = F::Text, .index = 1, .left = 2000, .top = 12700, .width = 7755, .height = 285,
     .slot = 12},
    {.caption = "Reference", .label_index = 9, .label_left = 10200, .label_top = 2640,
     .control = F::Text, .index = 0, .left = 12000, .top = 2700, .width = 6000, .height = 285,
     .slot = 0},
    {.caption = "Catalog", .label_index = 10, .label_left = 10200, .label_top = 3340,
     .control = F::Combo, .index = 4, .left = 12000, .top = 3400, .width = 6000, .height = 300,
     .slot = 15, .pick_list = "NCat.zel", .blank_entry = "None"},
    {.caption = "Cat No", .label_index = 11, .label_left = 10200, .label_top = 4040,
     .control = F::Text, .index = 3, .left = 12000, .top = 4100, .width = 6000, .height = 285,
     .slot = 4, .blank_entry = "None"},
    {.caption = "Issue Date", .label_index = 12, .label_left = 10200, .label_top = 4740,
     .control = F::Text, .index = 4, .left = 12000, .top = 4800, .width = 6000, .height = 285,
     .slot = -1},
    {.caption = "No Printed", .label_index = 13, .label_left = 10200, .label_top = 5440,
     .control = F::Text, .index = 9, .left = 12000, .top = 5500, .width = 6000, .height = 285,
     .slot = 13},
    {.caption = "Location", .label_index = 14, .label_left = 10200, .label_top = 11940,
     .control = F::Combo, .index = 5, .left = 12000, .top = 12000, .width = 6000, .height = 300,
     .slot = 6, .pick_list = "NLoc.zel", .blank_entry = "None"},
    {.caption = "Variety", .label_index = 15, .label_left = 10200, .label_top = 12640,
     .control = F::Text, .index = 8, .left = 12000, .top = 12700, .width = 6000, .height = 285,
     .slot = 14},
};
// clang-format on

constexpr Zoom_Spec k_zooms[] = {
    {.name = "My_Zoom1",
     .max_width = 12000,
     .max_width_axis = Axis::X,
     .max_height = 10000,
     .max_height_axis = Axis::X,
     .center_x = 5400,
     .center_y = 8900},
    {.name = "My_Zoom2",
     .max_width = 12000,
     .max_width_axis = Axis::X,
     .max_height = 10000,
     .max_height_axis = Axis::X,
     .center_x = 14000,
     .center_y = 8900},
};

// Decides which controls come forward and which go behind when one takes the focus. It matters
// because the views can overlap: at the full width of 12000 about centres 5400 and 14000, the
// front picture reaches right to 11400 while the back one starts at 8000. Each zoom row therefore
// sends the other zoom back. The "Text1" row names no single front control, and the Combo4 row
// lists My_Zoom1 where the others list Combo4, so that no row sends its own front control back.
constexpr Focus_Row k_focus[] = {
    {.control = "My_Zoom1",
     .on_focus_in = true,
     .front = "My_Zoom1",
     .back = {"My_Zoom2", "Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "Combo4"}},
    {.control = "My_Zoom2",
     .on_focus_in = true,
     .front = "My_Zoom2",
     .back = {"My_Zoom1", "Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "Combo4"}},
    {.control = "Text1",
     .on_focus_in = true,
     .front = nullptr,
     .back = {"Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "Combo4"}},
    {.control = "Combo1",
     .on_focus_in = true,
     .front = "Combo1",
     .back = {"Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "Combo4"}},
    {.control = "Combo2",
     .on_focus_in = true,
     .front = "Combo2",
     .back = {"Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "Combo4"}},
    {.control = "Combo3",
     .on_focus_in = true,
     .front = "Combo3",
     .back = {"Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "Combo4"}},
    {.control = "Combo4",
     .on_focus_in = true,
     .front = "Combo4",
     .back = {"Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "My_Zoom1"}},
};

// The pick lists: list, key code, edit icon and its place, the editor's
// heading and entry word.
// clang-format off
constexpr Pick_List_Row k_lists[] = {
    {.combo = 1, .tag = 301, .icon = 1, .icon_left = 8568, .icon_top = 3300, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Countries", .word = "Country",
     .front_on_pick = false},
    {.combo = 2, .tag = 302, .icon = 3, .icon_left = 8568, .icon_top = 3996, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Types", .word = "Type",
     .front_on_pick = false},
    {.combo = 3, .tag = 303, .icon = 4, .icon_left = 8568, .icon_top = 4704, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Conditions", .word = "Condition",
     .front_on_pick = false},
    {.combo = 4, .tag = 304, .icon = 6, .icon_left = 18300, .icon_top = 3300, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Catalogs", .word = "Catalog",
     .front_on_pick = false},
    {.combo = 5, .tag = 305, .icon = 5, .icon_left = 18300, .icon_top = 11916, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Locations", .word = "Location",
     .front_on_pick = false},
};
// clang-format on

// "Import/Export": the two picture imports, then the record exchange.
constexpr Menu_Row k_import[] = {
    {.parent = "", .name = "mnu_Rec", .caption = "Import/Export"},
    {.parent = "mnu_Rec",
     .name = "mnu_importAversDir",
     .caption = "Import Directory - All from Camera"},
    {.parent = "mnu_Rec",
     .name = "mnu_ICameraR",
     .caption = "Import Selected Picture from Camera     ."},
    {.parent = "mnu_Rec", .name = "mnu_ImportRecord", .caption = "Import from Contact"},
    {.parent = "mnu_Rec", .name = "mnu_Mail", .caption = "E-mail to Contact"},
    {.parent = "mnu_Rec", .name = "mnu_Quote", .caption = "Send Quote to Contact"},
};

// Built at compile time by the helper for two-sided forms, so only the names this form chooses are
// passed in. "mnu_editR" must match the item of that name in k_picture_items, which gives it the
// Edit action on side 2; if the two drift apart, nothing fails to compile. "mnu_a" has no action
// row there. The helper sets the remaining rows, so a change to them belongs in it and not here.
constexpr auto k_picture_rows = Two_Sided_Picture_Menu("mnu_a", "mnu_editR");

// Scan, Add, Delete, Edit, Refresh, Wallpaper and Print each appear twice, once without a side and
// once with side 2 for the back of the note. Thus "Del_pic" and "mnu_delR" share the Delete action
// and differ in the side alone; drop the .side from the second and it falls back to the member's
// default. Import, Camera and Slideshow have one row each. The names of the first two belong to
// rows in k_import, not to the picture menu, and must match them.
constexpr Pic_Item k_picture_items[] = {
    {.item = "sc", .action = Pic_Action::Scan},
    {.item = "frontA", .action = Pic_Action::Add},
    {.item = "Del_pic", .action = Pic_Action::Delete},
    {.item = "mnu_Edit_Pic", .action = Pic_Action::Edit},
    {.item = "mnu_refresh_Pic", .action = Pic_Action::Refresh},
    {.item = "mnu_Wall_A", .action = Pic_Action::Wallpaper},
    {.item = "mnu_SCR", .action = Pic_Action::Scan, .side = 2},
    {.item = "mnu_revers", .action = Pic_Action::Add, .side = 2},
    {.item = "mnu_delR", .action = Pic_Action::Delete, .side = 2},
    {.item = "mnu_editR", .action = Pic_Action::Edit, .side = 2},
    {.item = "mnu_refreshR", .action = Pic_Action::Refresh, .side = 2},
    {.item = "mnu_Wall_R", .action = Pic_Action::Wallpaper, .side = 2},
    {.item = "mnu_importAversDir", .action = Pic_Action::Import},
    {.item = "mnu_ICameraR", .action = Pic_Action::Camera},
    {.item = "mnu_Slideshow", .action = Pic_Action::Slideshow},
    {.item = "mnu_PicPrintA", .action = Pic_Action::Print},
    {.item = "mnu_PicPrintR", .action = Pic_Action::Print, .side = 2},
};
// One spec serves both sides of the note, so the delete question is the same for front and back;
// the side comes from the item's row. After a delete this kind uses Get_Record where the map uses
// Reset_Stamp_View, and its import_mode is 1 where the map has 0, so the two specs are not
// interchangeable. Members not named here, such as empty_view_size and edit_saves, keep the
// defaults of the struct.
constexpr Picture_Menu_Spec k_picture_menu{
    .items = k_picture_items,
    .delete_question = "Are you certain you wish to delete this picture ?",
    .front_delete_saves = true,
    .after_delete = After_Delete::Get_Record,
    .wallpaper_checks_slot = false,
    .import_mode = 1,
    .print_checks_slot = true,
};

// Takes the shared first pattern, handing it the same k_find_items that the free-form collection
// gives to the second pattern, so editing that table touches both kinds. The two texts are plain
// strings side by side: swapped, they would still compile and only show up as wrong wording. The
// result is a constant at namespace scope because k_note stores its address.
constexpr Report_Menu_Spec k_report_menu =
    report_menus::First_Pattern(report_menus::k_find_items, "Currency Transactions", "Bank Notes");

} // namespace

// Without this declaration the constexpr definition below would be private to this file, and the
// list of kinds could not link to k_note. It must keep the same type as the definition and stay
// outside the unnamed namespace.
extern const Kind_Definition k_note;
// The first Find column draws on two slots, Catalog in 15 and Cat No in 4, as its heading says.
// The Date column reads slot 11, which no row of k_fields carries: the Issue Date field there has
// slot -1 and goes through the date rule, so the column and the field have to be changed
// separately. The sort keys 7 and 10 are the numbers of the Country and Denomination slots.
// Buttons stand 1425 apart, 1770 for the first and 1770 + 10 * 1425 = 16020 for the eleventh,
// which leaves 30 between buttons 1395 wide.
constexpr Kind_Definition k_note{
    .form =
        {
            .form_name = "Note",
            .code = "N",
            .sets_kind = true,
            .reads_schema = true,
            .sets_sel_last = true,
            .title = "The Currency Vantrel",
            .fields = k_fields,
            .sort_key1 = 7,
            .sort_key2 = 10,
            .zooms = k_zooms,
            .record_box = 5,
            .record_label = 20,
            .button_top = 13400,
            .button_width = 1395,
            .button_height = 330,
            .previous_width = 1395,
            .button_left = {1770, 3195, 4620, 6045, 7470, 8895, 10320, 11745, 13170, 14595, 16020},
            .keys_page = 30,
            .focus_rows = k_focus,
            .import_menu = k_import,
            .picture_menu = k_picture_rows,
            .global_search_item = "mnu_GlobalFind",
            .comprehensive_item = "mnu_Comprehensive",
            .comprehensive_first = false,
            .pick_lists = k_lists,
        },
    .buttons =
        {
            .find = {{.heading = "Cat & No", .slot = 15, .second_slot = 4, .place = 130},
                     {.heading = "Country", .slot = 7, .place = 2800},
                     {.heading = "Denomination", .slot = 10, .place = 5500},
                     {.heading = "Date", .slot = 11, .place = 8300},
                     {.heading = "Type", .slot = 9, .place = 10200}},
            .focus_after_new = "Text1(0)",
            .details_form = "Comment",
            .redress_after_find = true,
        },
    .picture_menu = &k_picture_menu,
    .report_menu = &k_report_menu,
    .menu_button = Menu_Button::Currency,
    .make = [](const Kind_Definition &kind) -> Collection_Form_Base * { return new Note(kind); },
};
