// The coin collection: obverse and reverse, the mint date kept as text
// (collections/coin.cpp).

#include "collections/kinds/kind_definition.h"
#include "collections/kinds/report_menus.h"
#include "collections/picture_menu.h"
#include "collections/coin.h"

namespace {

using F = Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. The mint date (slot -1) is kept as
// text by the date rule of the two-sided forms.
// clang-format off
constexpr Field_Spec k_fields[] = {
    {.caption = "Reference", .label_index = 0, .label_left = 276, .label_top = 3040,
     .control = F::Text, .index = 0, .left = 2000, .top = 3100, .width = 6000, .height = 285,
     .slot = 0},
    {.caption = "Country", .label_index = 1, .label_left = 276, .label_top = 3740,
     .control = F::Combo, .index = 1, .left = 2000, .top = 3800, .width = 6000, .height = 300,
     .slot = 7, .pick_list = "CCount.zel", .blank_entry = "None"},
    {.caption = "Face Value", .label_index = 2, .label_left = 276, .label_top = 4440,
     .control = F::Text, .index = 2, .left = 2000, .top = 4500, .width = 6000, .height = 285,
     .slot = 10, .blank_entry = "None"},
    {.caption = "Type", .label_index = 3, .label_left = 276, .label_top = 5140, .control = F::Combo,
     .index = 2, .left = 2000, .top = 5200, .width = 6000, .height = 300, .slot = 9,
     .pick_list = "CTyp.zel", .blank_entry = "None"},
    {.caption = "Catalog", .label_index = 5, .label_left = 276, .label_top = 11565,
     .control = F::Combo, .index = 3, .left = 1995, .top = 11625, .width = 6000, .height = 300,
     .slot = 3, .pick_list = "CCat.zel", .blank_entry = "None"},
    {.caption = "Cat No", .label_index = 6, .label_left = 276, .label_top = 12390,
     .control = F::Text, .index = 3, .left = 2000, .top = 12450, .width = 6000, .height = 285,
     .slot = 4, .blank_entry = "None"},
    {.caption = "Condition", .label_index = 7, .label_left = 10200, .label_top = 3040,
     .control = F::Combo, .index = 4, .left = 12000, .top = 3100, .width = 6000, .height = 300,
     .slot = 15, .pick_list = "CCond.zel", .blank_entry = "None"},
    {.caption = "Location", .label_index = 8, .label_left = 10200, .label_top = 3940,
     .control = F::Combo, .index = 5, .left = 12000, .top = 4000, .width = 6000, .height = 300,
     .slot = 6, .pick_list = "CLoc.zel", .blank_entry = "None"},
    {.caption = "Mint Date", .label_index = 9, .label_left = 10200, .label_top = 4840,
     .control = F::Text, .index = 7, .left = 12000, .top = 4900, .width = 6000, .height = 285,
     .slot = -1},
    {.caption = "Mint", .label_index = 10, .label_left = 10200, .label_top = 5740,
     .control = F::Text, .index = 6, .left = 12000, .top = 5800, .width = 6000, .height = 285,
     .slot = 16},
    {.caption = "Mint Mark", .label_index = 11, .label_left = 10200, .label_top = 6640,
     .control = F::Text, .index = 4, .left = 12000, .top = 6700, .width = 6000, .height = 285,
     .slot = 17},
    {.caption = "Mintage", .label_index = 12, .label_left = 10200, .label_top = 7540,
     .control = F::Text, .index = 9, .left = 12012, .top = 7600, .width = 6000, .height = 285,
     .slot = 13},
    {.caption = "Metal", .label_index = 13, .label_left = 10200, .label_top = 8440,
     .control = F::Combo, .index = 6, .left = 12000, .top = 8500, .width = 6000, .height = 300,
     .slot = 5, .pick_list = "CMetal.zel", .blank_entry = "None"},
    {.caption = "Variety", .label_index = 14, .label_left = 10200, .label_top = 9340,
     .control = F::Multi_Line, .index = 8, .left = 12000, .top = 9400, .width = 6000,
     .height = 1200, .slot = 14},
    {.caption = "Design", .label_index = 15, .label_left = 10200, .label_top = 11565,
     .control = F::Multi_Line, .index = 1, .left = 12000, .top = 11625, .width = 6000,
     .height = 1200, .slot = 12},
};
// clang-format on

constexpr Zoom_Spec k_zooms[] = {
    {.name = "My_Zoom1",
     .max_width = 10000,
     .max_width_axis = Axis::X,
     .max_height = 10000,
     .max_height_axis = Axis::X,
     .center_x = 3700,
     .center_y = 8600},
    {.name = "My_Zoom2",
     .max_width = 10000,
     .max_width_axis = Axis::X,
     .max_height = 10000,
     .max_height_axis = Axis::X,
     .center_x = 7700,
     .center_y = 8600},
};

// What comes to the front and what goes to the back when a control gets the focus. The pictures
// share space with the left column: a height of 10000 about center_y 8600 runs from 3600 to 13600,
// past Text1(2) at 4500 and Text1(3) at 12450. Each picture row therefore sends back the other
// picture and those fields. A list's row leaves the list itself out of its back names, and Combo1
// is sent back only by the two pictures. The Text1 row has no index and a null front, so it names
// no box to raise.
constexpr Focus_Row k_focus[] = {
    {.control = "My_Zoom1",
     .on_focus_in = true,
     .front = "My_Zoom1",
     .back = {"My_Zoom2", "Text1(2)", "Text1(3)", "Combo1", "Combo2", "Combo3", "Combo4"}},
    {.control = "My_Zoom2",
     .on_focus_in = true,
     .front = "My_Zoom2",
     .back = {"My_Zoom1", "Text1(2)", "Text1(3)", "Combo1", "Combo2", "Combo3", "Combo4"}},
    {.control = "Text1",
     .on_focus_in = true,
     .front = nullptr,
     .back = {"Text1(2)", "Text1(3)", "Combo2", "Combo3", "Combo4"}},
    {.control = "Combo1",
     .on_focus_in = true,
     .front = "Combo1",
     .back = {"Text1(2)", "Text1(3)", "Combo2", "Combo3", "Combo4"}},
    {.control = "Combo2",
     .on_focus_in = true,
     .front = "Combo2",
     .back = {"Text1(2)", "Text1(3)", "Combo3", "Combo4"}},
    {.control = "Combo3",
     .on_focus_in = true,
     .front = "Combo3",
     .back = {"Text1(2)", "Text1(3)", "Combo2", "Combo4"}},
    {.control = "Combo4",
     .on_focus_in = true,
     .front = "Combo4",
     .back = {"Text1(2)", "Text1(3)", "Combo2", "Combo3"}},
};

// The pick lists: list, key code, edit icon and its place, the editor's
// heading and entry word.
// clang-format off
constexpr Pick_List_Row k_lists[] = {
    {.combo = 1, .tag = 301, .icon = 3, .icon_left = 8304, .icon_top = 3708, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Countries", .word = "Country",
     .front_on_pick = false},
    {.combo = 2, .tag = 302, .icon = 4, .icon_left = 8304, .icon_top = 5100, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Types", .word = "Type",
     .front_on_pick = false},
    {.combo = 3, .tag = 303, .icon = 6, .icon_left = 8268, .icon_top = 11520, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Catalogs", .word = "Catalog",
     .front_on_pick = false},
    {.combo = 4, .tag = 304, .icon = 1, .icon_left = 18276, .icon_top = 3000, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Conditions", .word = "Condition",
     .front_on_pick = false},
    {.combo = 5, .tag = 305, .icon = 5, .icon_left = 18276, .icon_top = 3900, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Locations", .word = "Location",
     .front_on_pick = false},
    {.combo = 6, .tag = 306, .icon = 7, .icon_left = 18276, .icon_top = 8400, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Coinage Metals", .word = "Coinage Metal",
     .front_on_pick = false},
};
// clang-format on

// "Import/Export": the two picture imports, then the record exchange.
constexpr Menu_Row k_import[] = {
    {.parent = "", .name = "Mnu_R1", .caption = "Import/Export"},
    {.parent = "Mnu_R1",
     .name = "mnu_ImportAversDir",
     .caption = "Import Directory  - or All from Camera     ."},
    {.parent = "Mnu_R1", .name = "mnu_ICameraR", .caption = "Import Selected Picture from Camera"},
    {.parent = "Mnu_R1", .name = "mnu_Import", .caption = "Import from Contact"},
    {.parent = "Mnu_R1", .name = "mnu_Mail", .caption = "E-mail to Contact"},
    {.parent = "Mnu_R1", .name = "mnu_Quote", .caption = "Send Quote to Contact"},
};

// These rows make up the picture menu, while k_picture_items below says what each item does, and
// the two are joined by item name alone. The second argument, mnu_edi_R, is such a name: it
// appears below as Edit with side 2, so it has to be spelled the same in both places. The two
// picture imports are not built here; mnu_ImportAversDir and mnu_ICameraR are rows of k_import,
// though their actions stand in k_picture_items with the rest. The result goes into the form part
// of the definition and not into the outer picture_menu.
constexpr auto k_picture_rows = Two_Sided_Picture_Menu("mnu_A", "mnu_edi_R");

// The front's refresh hands over slot 1, the others slot 5.
constexpr Pic_Item k_picture_items[] = {
    {.item = "sc", .action = Pic_Action::Scan},
    {.item = "frontA", .action = Pic_Action::Add},
    {.item = "Del_pic", .action = Pic_Action::Delete},
    {.item = "mnu_Edit_Pic", .action = Pic_Action::Edit},
    {.item = "mnu_refresh_Pic", .action = Pic_Action::Refresh, .refresh_slot = 1},
    {.item = "mnu_Wall_A", .action = Pic_Action::Wallpaper},
    {.item = "mnu_SCR", .action = Pic_Action::Scan, .side = 2},
    {.item = "mnu_revers", .action = Pic_Action::Add, .side = 2},
    {.item = "mnu_delR", .action = Pic_Action::Delete, .side = 2},
    {.item = "mnu_edi_R", .action = Pic_Action::Edit, .side = 2},
    {.item = "mnu_refreshR", .action = Pic_Action::Refresh, .side = 2},
    {.item = "mnu_Wall_R", .action = Pic_Action::Wallpaper, .side = 2},
    {.item = "mnu_ImportAversDir", .action = Pic_Action::Import},
    {.item = "mnu_ICameraR", .action = Pic_Action::Camera},
    {.item = "mnu_Slideshow", .action = Pic_Action::Slideshow},
    {.item = "mnu_PicPrintA", .action = Pic_Action::Print},
    {.item = "mnu_PicPrintR", .action = Pic_Action::Print, .side = 2},
};
// Holds the item table and the choices that go with it. An item is looked up by name and gives an
// action and a side: mnu_delR is Delete with side 2, the reverse, while Del_pic is Delete with the
// side left at its default, the front. The items from sc to mnu_Wall_A and from mnu_SCR to
// mnu_Wall_R are the same six actions, once for each side, so an action added to one side usually
// needs its twin. The slot check is on for printing and off for wallpaper, and after a delete the
// pictures are shown again.
constexpr Picture_Menu_Spec k_picture_menu{
    .items = k_picture_items,
    .delete_question = "Are you certain you wish to delete this Picture ?",
    .front_delete_saves = false,
    .after_delete = After_Delete::Show_Pictures,
    .wallpaper_checks_slot = false,
    .import_mode = 1,
    .print_checks_slot = true,
};

// The several-line boxes keep a height of their own; the lists keep theirs.
constexpr Box_Height k_box_heights[] = {{.text1 = 1, .twips = 1400}, {.text1 = 8, .twips = 1400}};

// The coin form shares First_Pattern with carnival glass but hands over k_find_items, where the
// two five-picture forms use k_find_items_2. Keep that in mind when copying a line between the
// kinds, since the wrong set would still compile. The two texts are the wording for all
// transactions and for the collection's items. Like the picture spec above, the result is a
// constant at namespace scope, because the definition below stores a pointer to it that must stay
// valid for as long as the definition itself.
constexpr Report_Menu_Spec k_report_menu =
    report_menus::First_Pattern(report_menus::k_find_items, "All Coin Transactions", "Coins");

} // namespace

// Declared extern ahead of the definition so that k_coin can be used outside this source file; a
// constexpr object on its own would be visible only here. The tables above are deliberately
// different: they sit in the unnamed namespace and are reached only through the definition. That
// is why k_fields, k_zooms and k_lists can have the same names in the sources of the other kinds
// without a clash, while k_coin, having external linkage, must be unique in the whole program.
extern const Kind_Definition k_coin;
// The inner picture_menu takes the menu rows and the outer one the address of the action table;
// they are separate members. The sort keys are 4 and 3, the slots of Cat No and Catalog. In the
// find rows, Denomination is slot 10, captioned Face Value on the form, and Date is slot 11, which
// no field uses because Mint Date has slot -1. The box heights give Design, Text1(1), and Variety,
// Text1(8), 1400 in place of the 1200 in k_fields. Members not named here, such as five_pictures
// and tab_order, keep their defaults. Button steps are 1410 or 1425, so gaps are 15 or 30.
constexpr Kind_Definition k_coin{
    .form =
        {
            .form_name = "Coin",
            .code = "C",
            .sets_kind = false,
            .reads_schema = false,
            .sets_sel_last = true,
            .title = "The Coin Vantrel",
            .fields = k_fields,
            .sort_key1 = 4,
            .sort_key2 = 3,
            .zooms = k_zooms,
            .record_box = 5,
            .record_label = 20,
            .button_top = 13400,
            .button_width = 1395,
            .button_height = 330,
            .previous_width = 1395,
            .button_left = {1830, 3240, 4665, 6090, 7515, 8940, 10365, 11790, 13215, 14625, 16050},
            .keys_page = 49,
            .focus_rows = k_focus,
            .import_menu = k_import,
            .picture_menu = k_picture_rows,
            .global_search_item = "mnu_GlobalFind",
            .comprehensive_item = "mnu_Comprehensive",
            .comprehensive_first = false,
            .pick_lists = k_lists,
            .dressing = {.box_heights = k_box_heights, .fit_text1_only = true},
        },
    .buttons =
        {
            .find = {{.heading = "Cat No", .slot = 4, .place = 130},
                     {.heading = "Country", .slot = 7, .place = 1900},
                     {.heading = "Denomination", .slot = 10, .place = 5100},
                     {.heading = "Date", .slot = 11, .place = 8300},
                     {.heading = "Type", .slot = 9, .place = 10200}},
            .focus_after_new = "Combo1",
            .details_form = "Comment",
            .quit_ends_show = true,
        },
    .picture_menu = &k_picture_menu,
    .report_menu = &k_report_menu,
    .menu_button = Menu_Button::Coins,
    .make = [](const Kind_Definition &kind) -> Collection_Form_Base * { return new Coin(kind); },
};
