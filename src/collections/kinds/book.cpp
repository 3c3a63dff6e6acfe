// The book collection: five pictures a record (collections/book.cpp).

#include "collections/book.h"
#include "collections/kinds/kind_definition.h"
#include "collections/kinds/report_menus.h"

namespace {

using F = Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. The title and the year (slot -1)
// are mapped by the form, which checks them. In tab order.
// clang-format off
constexpr Field_Spec k_fields[] = {
    {.caption = "Title", .label_index = 3, .label_left = 7224, .label_top = 12660,
     .control = F::Text, .index = 0, .left = 8325, .top = 12750, .width = 10380, .height = 270,
     .slot = -1, .blank_entry = "None"},
    {.caption = "Reference", .label_index = 19, .label_left = 492, .label_top = 2340,
     .control = F::Text, .index = 3, .left = 500, .top = 2835, .width = 6000, .height = 270,
     .slot = 0},
    {.caption = "ISBN", .label_index = 15, .label_left = 492, .label_top = 3240,
     .control = F::Text, .index = 1, .left = 500, .top = 3735, .width = 6000, .height = 270,
     .slot = 9},
    {.caption = "Author", .label_index = 14, .label_left = 492, .label_top = 4140,
     .control = F::Combo, .index = 1, .left = 495, .top = 4635, .width = 6000, .height = 270,
     .slot = 3, .pick_list = "BAuthor.zel", .blank_entry = "None"},
    {.caption = "Publisher", .label_index = 13, .label_left = 492, .label_top = 5040,
     .control = F::Combo, .index = 3, .left = 495, .top = 5535, .width = 6000, .height = 270,
     .slot = 4, .pick_list = "BPublisher.zel", .blank_entry = "None"},
    {.caption = "Subject", .label_index = 12, .label_left = 492, .label_top = 5940,
     .control = F::Combo, .index = 2, .left = 495, .top = 6435, .width = 6000, .height = 270,
     .slot = 5, .pick_list = "BSubject.zel", .blank_entry = "None"},
    {.caption = "Genre", .label_index = 11, .label_left = 492, .label_top = 6840,
     .control = F::Combo, .index = 5, .left = 495, .top = 7335, .width = 6000, .height = 270,
     .slot = 14, .pick_list = "BGenre.zel", .blank_entry = "None"},
    {.caption = "Book Condition ", .label_index = 10, .label_left = 492, .label_top = 7752,
     .control = F::Combo, .index = 6, .left = 495, .top = 8250, .width = 6000, .height = 270,
     .slot = 21, .pick_list = "BCond.zel", .blank_entry = "None"},
    {.caption = "Cover Condition", .label_index = 9, .label_left = 492, .label_top = 8652,
     .control = F::Combo, .index = 7, .left = 495, .top = 9150, .width = 6000, .height = 270,
     .slot = 17, .pick_list = "BCCond.zel", .blank_entry = "None"},
    {.caption = "Location", .label_index = 8, .label_left = 492, .label_top = 9552,
     .control = F::Combo, .index = 4, .left = 495, .top = 10050, .width = 6000, .height = 270,
     .slot = 6, .pick_list = "BLoc.zel", .blank_entry = "None"},
    {.caption = "Series Info", .label_index = 7, .label_left = 492, .label_top = 10452,
     .control = F::Text, .index = 7, .left = 500, .top = 10950, .width = 6000, .height = 270,
     .slot = 10},
    {.caption = "Signature", .label_index = 5, .label_left = 492, .label_top = 11352,
     .control = F::Text, .index = 2, .left = 500, .top = 11850, .width = 6000, .height = 270,
     .slot = 20},
    {.caption = "Year Published", .label_index = 4, .label_left = 492, .label_top = 12252,
     .control = F::Text, .index = 4, .left = 500, .top = 12750, .width = 6000, .height = 270,
     .slot = -1},
    {.caption = "Pages", .label_index = 21, .label_left = 7224, .label_top = 12012,
     .control = F::Text, .index = 5, .left = 8325, .top = 12096, .width = 1764, .height = 270,
     .slot = 24},
    {.caption = "Edition", .label_index = 22, .label_left = 11292, .label_top = 12012,
     .control = F::Text, .index = 8, .left = 12576, .top = 12096, .width = 1752, .height = 270,
     .slot = 26},
    {.caption = "Printing", .label_index = 23, .label_left = 15492, .label_top = 12012,
     .control = F::Text, .index = 9, .left = 16944, .top = 12096, .width = 1764, .height = 270,
     .slot = 31},
};
// clang-format on

// Both limits follow the vertical factor.
constexpr Zoom_Spec k_zooms[] = {
    {.name = "My_Zoom1",
     .max_width = 12100,
     .max_width_axis = Axis::Y,
     .max_height = 12100,
     .max_height_axis = Axis::Y,
     .center_x = 13000,
     .center_y = 7000},
};

// The pick lists: list, key code, edit icon and its place, the editor's
// heading and entry word, and when the screen is stored for the editor.
// clang-format off
constexpr Pick_List_Row k_lists[] = {
    {.combo = 1, .tag = 301, .icon = 3, .icon_left = 6924, .icon_top = 4512, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Authors", .word = "Author",
     .front_on_pick = false, .store = Pick_Store::Release_First},
    {.combo = 3, .tag = 302, .icon = 5, .icon_left = 6924, .icon_top = 5412, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Publishers", .word = "Publisher",
     .front_on_pick = false, .store = Pick_Store::Release_Second},
    {.combo = 2, .tag = 303, .icon = 4, .icon_left = 6924, .icon_top = 6288, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Subjects", .word = "Subjects",
     .front_on_pick = false, .store = Pick_Store::Release_Second},
    {.combo = 5, .tag = 304, .icon = 8, .icon_left = 6924, .icon_top = 7212, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Genre", .word = "Genre",
     .front_on_pick = false, .store = Pick_Store::Release_Second},
    {.combo = 6, .tag = 305, .icon = 9, .icon_left = 6924, .icon_top = 8124, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Book Conditions", .word = "Book Condition",
     .front_on_pick = false, .store = Pick_Store::Release_Second},
    {.combo = 7, .tag = 306, .icon = 10, .icon_left = 6924, .icon_top = 9024, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Cover Conditions",
     .word = "Cover Condition", .front_on_pick = false, .store = Pick_Store::Release_Second},
    {.combo = 4, .tag = 307, .icon = 7, .icon_left = 6924, .icon_top = 9936, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Locations", .word = "Location",
     .front_on_pick = false, .store = Pick_Store::Release_Second},
};
// clang-format on

// "Import/Export": the two picture imports, the record exchange and the two
// look-ups.
constexpr Menu_Row k_import[] = {
    {.parent = "", .name = "mnu_rec", .caption = "Import/Export"},
    {.parent = "mnu_rec",
     .name = "mnu_ImportDir",
     .caption = "Import Directory - or All from Camera     ."},
    {.parent = "mnu_rec", .name = "mnu_ICamera", .caption = "Import Selected Picture  from Camera"},
    {.parent = "mnu_rec", .name = "mnu_Import", .caption = "Import from Contact"},
    {.parent = "mnu_rec", .name = "mnu_email", .caption = "e-mail to Contact"},
    {.parent = "mnu_rec", .name = "mnu_Quote", .caption = "Send Quote to Contact"},
    {.parent = "mnu_rec", .name = "mnu_NU", .caption = "Find this ISBN on the internet"},
    {.parent = "mnu_rec", .name = "mnu_Congress", .caption = "Serch in the Library of Congress"},
};

// A column of selectors at the right; the view is hidden while it switches;
// the import works in the book folder.
constexpr Five_Picture_Spec k_pictures{
    .large_size = 8500,
    .hide_while_switching = true,
    .report_switch_errors = false,
    .scan_without_choice = Five_Picture_Spec::Scan_Without_Choice::Ask,
    .refresh_rule = Five_Picture_Spec::Refresh_Rule::Store_First,
    .wide_guard_on_print = true,
    .import_kind = "B",
    .add_item = "frontA",
    .refresh_item = "mnu_refresh_Pic",
    .import_item = "mnu_ImportDir",
    .caption_label = 0,
    .caption_left = 17616,
    .caption_top = 7596,
    .toggle_left = {18180, 18180, 18180, 18180, 18180},
    .toggle_top = {8160, 8868, 9564, 10260, 10960},
    .number_label = {1, 2, 16, 17, 18},
    .number_left = {17784, 17784, 17784, 17784, 17784},
    .number_top = {8196, 8904, 9600, 10296, 11000},
    // A main picture counts only when its name, as stored, is longer than 4
    // characters.
    .shortest_name = 5,
    .main_name_as_stored = true,
};
// The spec behind these rows differs from the other two five-picture kinds in ways that matter
// when copying. The selectors share one left edge, 18180, and step down from 8160 to 10960, with
// their numbers 396 to the left at 17784. The import_item is "mnu_ImportDir", matching the
// k_import row of this kind, where antiques and art both use "nmu_ImportDir". The import_kind "B"
// repeats the code in the definition, so the two change together. With shortest_name at 5, a main
// picture stored as "None" does not count, while "a.jpg" does.
constexpr auto k_picture_rows = Five_Picture_Menu(k_pictures);

// Matches k_fields row for row, from Title, Text1(0), to Printing, Text1(9), so a row moved there
// should be moved here too. The combo numbers jump because they follow the screen from top to
// bottom: Combo1 is Author, Combo3 Publisher, Combo2 Subject, and Combo4, Location, comes after
// Combo7. Unlike antiques and art, the list names neither the zoom view nor the picture toggles.
// The record box, index 6, is not listed either; that number is skipped by the Text rows of
// k_fields, and a new text field must not take it.
constexpr const char *k_tab_order[] = {
    "Text1(0)", "Text1(3)", "Text1(1)", "Combo1",   "Combo3",   "Combo2",   "Combo5",   "Combo6",
    "Combo7",   "Combo4",   "Text1(7)", "Text1(2)", "Text1(4)", "Text1(5)", "Text1(8)", "Text1(9)"};

// Uses the same pattern and the same k_find_items as art, so the difference between the two menus
// lies in the two texts and the braced group. Here the second and third switches are true and the
// last value is k_overdue, where art has false for both and k_outstanding. The values carry no
// names at this point, so check their order against the parameter type in report_menus before
// changing one. The result is kept as a named constant because the definition stores its address,
// which must stay valid for as long as the kind is in use.
constexpr Report_Menu_Spec k_report_menu =
    report_menus::Second_Pattern(report_menus::k_find_items, "All Book Transactions", "Books",
                                 {false, true, true, report_menus::k_overdue});

} // namespace

// Lets the address taken in all_kinds.cpp reach the object defined below, which would otherwise be
// local to this file. The type must agree with the declaration there, a const Kind_Definition.
// Because the definition is constexpr, it is filled in before any code runs, as is the table of
// addresses. A static initialiser elsewhere can therefore look up the book kind without depending
// on the order in which files are initialised. Dropping constexpr for a member that needs run-time
// work would lose that guarantee.
extern const Kind_Definition k_book;
// Sort key 7 and the Title find column both name slot 7, although no row of k_fields has it: the
// Title row carries -1 and leaves the mapping to the form. Changing the title's slot therefore
// means changing it here and in the form, not in the table. Books show four find columns, so the
// fifth entry is a filler with an empty heading and slot -1. The buttons step by 1410 at a width
// of 1395, which leaves a gap of 15: 1875 + 1410 = 3285, and ten steps reach 15975.
constexpr Kind_Definition k_book{
    .form =
        {
            .form_name = "Book",
            .code = "B",
            .sets_kind = true,
            .reads_schema = true,
            .sets_sel_last = true,
            .title = "The Book Vantrel",
            .fields = k_fields,
            .sort_key1 = 7,
            .sort_key2 = 7,
            .zooms = k_zooms,
            .record_box = 6,
            .record_label = 6,
            .button_top = 13400,
            .button_width = 1395,
            .button_height = 330,
            .previous_width = 1395,
            // No places are given for the record buttons: they follow Details
            // at its step.
            .button_left = {1875, 3285, 4695, 6105, 7515, 8925, 10335, 11745, 13155, 14565, 15975},
            .keys_page = 5,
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
                     {.heading = "Author", .slot = 3, .place = 4500},
                     {.heading = "Publisher", .slot = 4, .place = 7400},
                     {.heading = "ISBN", .slot = 9, .place = 10500},
                     {.heading = "", .slot = -1, .place = 0}},
            .focus_after_new = "Text1(0)",
            .details_form = "Comment",
        },
    .five_pictures = &k_pictures,
    .report_menu = &k_report_menu,
    .menu_button = Menu_Button::Books,
    .make = [](const Kind_Definition &kind) -> Collection_Form_Base * { return new Book(kind); },
};
