// The photo album: one picture a record, the story and no details form
// (collections/photo.cpp).

#include "collections/kinds/kind_definition.h"
#include "collections/options_reports.h"
#include "collections/photo.h"
#include "collections/picture_menu.h"
#include "collections/report_menu.h"

namespace {

using F = Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. Each caption stands about 500 twips
// above its field.
// clang-format off
constexpr Field_Spec k_fields[] = {
    {.caption = "Reference", .label_index = 8, .label_left = 500, .label_top = 2400,
     .control = F::Text, .index = 0, .left = 500, .top = 2900, .width = 6000, .height = 300,
     .slot = 0},
    {.caption = "Subject", .label_index = 7, .label_left = 500, .label_top = 3430,
     .control = F::Text, .index = 1, .left = 500, .top = 3930, .width = 6000, .height = 300,
     .slot = 7, .blank_entry = "None"},
    {.caption = "Category", .label_index = 6, .label_left = 500, .label_top = 4450,
     .control = F::Combo, .index = 1, .left = 500, .top = 4950, .width = 6000, .height = 270,
     .slot = 10, .pick_list = "PCat.zel", .blank_entry = "None"},
    {.caption = "Date", .label_index = 5, .label_left = 500, .label_top = 5470,
     .control = F::Text, .index = 3, .left = 500, .top = 5970, .width = 6000, .height = 300,
     .slot = 3},
    {.caption = "Time", .label_index = 3, .label_left = 500, .label_top = 6505,
     .control = F::Text, .index = 4, .left = 500, .top = 7005, .width = 6000, .height = 300,
     .slot = 11},
    {.caption = "Aperture", .label_index = 2, .label_left = 500, .label_top = 7525,
     .control = F::Combo, .index = 2, .left = 500, .top = 8025, .width = 6000, .height = 270,
     .slot = 17, .pick_list = "PApp.zel", .blank_entry = "None"},
    {.caption = "Speed", .label_index = 1, .label_left = 500, .label_top = 8545,
     .control = F::Combo, .index = 3, .left = 500, .top = 9045, .width = 6000, .height = 270,
     .slot = 12, .pick_list = "PSpeed.zel", .blank_entry = "None"},
    {.caption = "Location", .label_index = 0, .label_left = 500, .label_top = 9580,
     .control = F::Combo, .index = 4, .left = 500, .top = 10080, .width = 6000, .height = 270,
     .slot = 13, .pick_list = "PLoc.zel", .blank_entry = "None"},
};
// clang-format on

constexpr Zoom_Spec k_zooms[] = {
    {.name = "My_Zoom1",
     .max_width = 11200,
     .max_width_axis = Axis::X,
     .max_height = 12200,
     .max_height_axis = Axis::Y,
     .center_x = 13200,
     .center_y = 6800},
};

// The pick lists: list, key code, edit icon and its place, the editor's
// heading and entry word.
// clang-format off
constexpr Pick_List_Row k_lists[] = {
    {.combo = 1, .tag = 301, .icon = 3, .icon_left = 6960, .icon_top = 4824, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Categories", .word = "Category",
     .front_on_pick = false},
    {.combo = 2, .tag = 302, .icon = 2, .icon_left = 6960, .icon_top = 7932, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Lens Apertures", .word = "Lens Aperture",
     .front_on_pick = false},
    {.combo = 3, .tag = 303, .icon = 4, .icon_left = 6960, .icon_top = 8952, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Shutter Speeds", .word = "Shutter Speed",
     .front_on_pick = false},
    {.combo = 4, .tag = 304, .icon = 5, .icon_left = 6960, .icon_top = 9936, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Locations", .word = "Location",
     .front_on_pick = false},
};
// clang-format on

constexpr Menu_Row k_import[] = {
    {.parent = "", .name = "mnu_RC", .caption = "Import/Export"},
    {.parent = "mnu_RC",
     .name = "mnu_AllImport",
     .caption = "Import Directory - or All from Camera     ."},
    {.parent = "mnu_RC", .name = "mnu_ICamera", .caption = "Import Selected Picture  from Camera"},
    {.parent = "mnu_RC", .name = "mnu_Import", .caption = "Import from Contact"},
    {.parent = "mnu_RC", .name = "mnu_email", .caption = "e-mail to Contact"},
    {.parent = "mnu_RC", .name = "mnu_Quote", .caption = "Send Quote to Contact"},
};

// The album's own "Reports": its individual sheets and its financial summary
// are named apart from the other kinds'.
constexpr Menu_Row k_reports[] = {
    {.parent = "", .name = "mnuLists", .caption = "Reports"},
    {.parent = "mnuLists", .name = "mnu_Gallery", .caption = "Gallery"},
    {.parent = "mnuLists", .name = "mnu_GlobalFind", .caption = "Global Text Search"},
    {.parent = "mnuLists", .name = "mnu_Review", .caption = "Short Review"},
    {.parent = "mnuLists", .name = "mnu_C", .caption = "Comprehensive Lists"},
    {.parent = "mnuLists", .name = "mnu_CG", .caption = "Catalog"},
    {.parent = "mnu_CG", .name = "mnu_Cat_Front", .caption = "Create Front Page"},
    {.parent = "mnu_CG", .name = "mnu_Cat_Print", .caption = "Print Catalog"},
    {.parent = "mnuLists", .name = "mnuI", .caption = "Individual Reports"},
    {.parent = "mnuI", .name = "mnu_indWOut", .caption = "Without Background"},
    {.parent = "mnuI", .name = "mnu_ind", .caption = "With Background"},
    {.parent = "mnuLists", .name = "mnu_Accounts", .caption = "Accounts Reports :"},
    {.parent = "mnu_Accounts", .name = "mnu_I", .caption = "Insurance"},
    {.parent = "mnu_I", .name = "mnu_insurance", .caption = "Current Values"},
    {.parent = "mnu_I", .name = "mnu_InsVal", .caption = "Insured Value"},
    {.parent = "mnu_I", .name = "mnu_InsCo", .caption = "Insured by Insurance Co"},
    {.parent = "mnu_Accounts", .name = "mnu_CurrentT", .caption = "Current Transactions"},
    {.parent = "mnu_Accounts", .name = "mnu_AllT", .caption = "All Transactions"},
    {.parent = "mnu_Accounts", .name = "mnu_Fin", .caption = "Financial Summary"},
    {.parent = "mnuLists", .name = "mnu_L", .caption = "On Loan"},
    {.parent = "mnu_L", .name = "mnu_OnLoan", .caption = "Items On Loan"},
    {.parent = "mnu_L", .name = "mnu_OverDue", .caption = "Overdue Loans"},
    {.parent = "mnuLists", .name = "mnu_wishlist", .caption = "Wish List"},
    {.parent = "mnuLists", .name = "mnu_Notes", .caption = "Notes"},
    {.parent = "mnuLists",
     .name = "mnu_Bugs",
     .caption = "Send Feedback, Suggestions or Bug Report"},
};

// An empty parent marks the heading, and the other rows hang from it by naming "mnu_pic", which
// stands ahead of them. The names are the link to k_picture_items below: each of the eight child
// rows has an item there under the same text, for example "mnu_del_pic" with Pic_Action::Delete.
// The link is plain text, so the compiler will not notice a name changed in one table only; change
// both together. The heading has no action and so no item. Captions can be reworded freely, since
// neither table refers to them.
constexpr Menu_Row k_picture_rows[] = {
    {.parent = "", .name = "mnu_pic", .caption = "Picture"},
    {.parent = "mnu_pic", .name = "mnu_scan", .caption = "Scan Picture"},
    {.parent = "mnu_pic", .name = "mnu_Add_pic", .caption = "Add Picture"},
    {.parent = "mnu_pic", .name = "mnu_del_pic", .caption = "Delete Picture"},
    {.parent = "mnu_pic", .name = "mnu_Edit", .caption = "Edit Picture"},
    {.parent = "mnu_pic", .name = "mnu_Refresh", .caption = "Refresh Edited Picture"},
    {.parent = "mnu_pic", .name = "mnu_Wall", .caption = "Set as Wallpaper"},
    {.parent = "mnu_pic", .name = "mnu_Slideshow", .caption = "Slideshow"},
    {.parent = "mnu_pic", .name = "mnu_PrintPic", .caption = "Print Picture Only"},
};

// The picture items and the two picture imports.
constexpr Pic_Item k_picture_items[] = {
    {.item = "mnu_scan", .action = Pic_Action::Scan, .scan_slot = 1},
    {.item = "mnu_Add_pic", .action = Pic_Action::Add, .add_slot = 5},
    {.item = "mnu_del_pic", .action = Pic_Action::Delete},
    {.item = "mnu_Edit", .action = Pic_Action::Edit},
    {.item = "mnu_Refresh", .action = Pic_Action::Refresh, .refresh_slot = 0},
    {.item = "mnu_Wall", .action = Pic_Action::Wallpaper},
    {.item = "mnu_Slideshow", .action = Pic_Action::Slideshow},
    {.item = "mnu_PrintPic", .action = Pic_Action::Print},
    {.item = "mnu_AllImport", .action = Pic_Action::Import},
    {.item = "mnu_ICamera", .action = Pic_Action::Camera},
};
// The record is shown again after a picture is added or deleted, so the
// picture's size under the view follows. "Print Picture Only" refuses a
// record without a picture, as the other forms do, and leaves the screen
// unstored.
constexpr Picture_Menu_Spec k_picture_menu{
    .items = k_picture_items,
    .delete_question = "Are you certain you wish to delete this picture ?",
    .front_delete_saves = true,
    .after_delete = After_Delete::Get_Record,
    .wallpaper_checks_slot = true,
    .import_mode = 0,
    .print_checks_slot = true,
    .print_keeps_screen = true,
    .add_shows_again = true,
};

// The album's "Reports" items; wish list, notes, the front page and feedback
// are the pattern's.
using A = Report_Action;
// The names are those of the child rows in k_reports, and the order here need not follow the menu.
// Three items use A::Own with the same function, Options_Report, and are told apart by arg: 0 for
// the short review, 1 for the long list, 2 for the catalog, which sets uses_catalogue and gives no
// report_kind. "mnu_ind" is the sheet with background here, arg 1, while the shared pattern in
// report_menus gives the same name arg 0. The shared table therefore cannot replace this one, and
// rows must not be copied between them unchecked.
constexpr Report_Item k_report_items[] = {
    {.item = "mnu_Gallery", .action = A::Gallery},
    {.item = "mnu_GlobalFind", .action = A::Global_Search},
    {.item = "mnu_Review",
     .action = A::Own,
     .arg = 0,
     .run = Options_Report,
     .report_kind = "Review",
     .uses_report_options = true},
    {.item = "mnu_C",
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
    {.item = "mnu_indWOut", .action = A::Individual, .arg = 0},
    {.item = "mnu_ind", .action = A::Individual, .arg = 1},
    {.item = "mnu_insurance", .action = A::Current_Values},
    {.item = "mnu_InsVal", .action = A::Insured_Value},
    {.item = "mnu_InsCo", .action = A::Insured_By},
    {.item = "mnu_CurrentT", .action = A::Current_Transactions},
    {.item = "mnu_AllT", .action = A::All_Transactions},
    {.item = "mnu_Fin", .action = A::Inventory_Summary},
    {.item = "mnu_OnLoan", .action = A::On_Loan},
    {.item = "mnu_OverDue", .action = A::Overdue_Loans},
};

// The album fills this in by hand because its items, its sheet layout and its accounts line are
// its own. It names the layout "Photo_Individual", where both shared patterns pass nullptr, and it
// does not set refusal_stops_all, which both of them set to false, so that member and the storing
// flags keep the defaults of Report_Menu_Spec. A changed default there reaches this form directly.
// k_report_items stands at namespace scope and so lives as long as the program, which keeps the
// reference to it valid.
constexpr Report_Menu_Spec k_report_menu{
    .items = k_report_items,
    .all_transactions_title = "All Photo Album Transactions",
    .loans_word = "Pictures",
    .individual_layout = "Photo_Individual",
    .accounts_sub = "The Photo Album",
};

} // namespace

// A constexpr object at namespace scope is const and so has internal linkage unless it was
// declared extern before. This declaration gives k_photo external linkage, which the definition
// below then keeps, so other source files can refer to it by name. For the same reason both lines
// stand after the end of the unnamed namespace: inside it the object would stay local to this file
// whatever the declaration said.
extern const Kind_Definition k_photo;
// The slot numbers must agree with k_fields: the find columns take 7, 3, 11 and 10, the slots of
// Subject, Date, Time and Category, and the fifth column is left empty with slot -1. The sort keys
// carry 7 and 10 as well. The shown buttons start at least 1416 twips apart (6816 to 8232), so a
// width of 1392 leaves a gap of 24; a wider button needs new places too. Text index 5 and label
// index 9 are used by no row of k_fields, so keep new fields off them. Each call of make allocates
// a new Photo and keeps no pointer to it.
constexpr Kind_Definition k_photo{
    .form =
        {
            .form_name = "Photo",
            .code = "P",
            .sets_kind = true,
            .reads_schema = true,
            .sets_sel_last = true,
            .title = "My Photo Album",
            .fields = k_fields,
            .sort_key1 = 7,
            .sort_key2 = 10,
            .zooms = k_zooms,
            .record_box = 5,
            .record_label = 9,
            .button_top = 13404,
            .button_width = 1392,
            .button_height = 336,
            .previous_width = 1392,
            // "Det&ails" has no place on this form; its slot is never shown.
            .button_left = {2532, 0, 3960, 5388, 6816, 8232, 9660, 11088, 12516, 13932, 15360},
            .keys_page = 33,
            .import_menu = k_import,
            .picture_menu = k_picture_rows,
            .global_search_item = "mnu_GlobalFind",
            .comprehensive_item = "mnu_C",
            .comprehensive_first = false,
            .pick_lists = k_lists,
            .reports_menu = k_reports,
            .text_points = 12,
            .details_button = false,
        },
    .buttons =
        {
            .find = {{.heading = "Subject", .slot = 7, .place = 100},
                     {.heading = "Date", .slot = 3, .place = 4500},
                     {.heading = "Time", .slot = 11, .place = 6000},
                     {.heading = "Category", .slot = 10, .place = 8500},
                     {.heading = "", .slot = -1, .place = 0}},
            .focus_after_new = "Text1(0)",
            .details_form = "Comment",
        },
    .picture_menu = &k_picture_menu,
    .report_menu = &k_report_menu,
    .menu_button = Menu_Button::Photos,
    .make = [](const Kind_Definition &kind) -> Collection_Form_Base * { return new Photo(kind); },
};
