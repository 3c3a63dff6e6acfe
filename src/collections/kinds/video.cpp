// The video collection: five pictures a record, media playback
// (collections/video.cpp).

#include "collections/kinds/kind_definition.h"
#include "collections/report_menu.h"
#include "collections/video.h"

namespace {

using F = Field_Control;

// The plain fields; the video number (Text1(0)) and the lists beside the
// media type (Combo2, Combo3) are the form's own, their lists following the
// type.
// clang-format off
constexpr Field_Spec k_fields[] = {
    {.caption = "Reference", .label_index = 9, .label_left = 192, .label_top = 2736,
     .control = F::Text, .index = 6, .left = 2460, .top = 2736, .width = 4785, .height = 300,
     .slot = 0},
    {.caption = "Film / CD Name", .label_index = 8, .label_left = 192, .label_top = 3468,
     .control = F::Text, .index = 1, .left = 2460, .top = 3468, .width = 4785, .height = 300,
     .slot = 7, .blank_entry = "None"},
    {.caption = "Video No", .label_index = 7, .label_left = 192, .label_top = 4200,
     .control = F::Text, .index = 0, .left = 2460, .top = 4200, .width = 4785, .height = 300,
     .slot = -1, .blank_entry = "None"},
    {.caption = "Category", .label_index = 5, .label_left = 192, .label_top = 4932,
     .control = F::Combo, .index = 1, .left = 2460, .top = 4932, .width = 4788, .height = 270,
     .slot = 10, .pick_list = "VCat.zel", .blank_entry = "None"},
    {.caption = "Year", .label_index = 4, .label_left = 192, .label_top = 5664,
     .control = F::Text, .index = 4, .left = 2460, .top = 5664, .width = 1056, .height = 300,
     .slot = 11},
    {.caption = "Length", .label_index = 10, .label_left = 4344, .label_top = 5604,
     .control = F::Text, .index = 7, .left = 5796, .top = 5664, .width = 1428, .height = 300,
     .slot = 13},
    {.caption = "Rating", .label_index = 3, .label_left = 192, .label_top = 6396,
     .control = F::Text, .index = 2, .left = 2460, .top = 6396, .width = 4785, .height = 300,
     .slot = 4},
    {.caption = "Rec Quality", .label_index = 12, .label_left = 192, .label_top = 7128,
     .control = F::Text, .index = 8, .left = 2460, .top = 7128, .width = 4785, .height = 300,
     .slot = 12},
    {.caption = "Start", .label_index = 2, .label_left = 192, .label_top = 7860,
     .control = F::Text, .index = 3, .left = 2460, .top = 7860, .width = 4785, .height = 300,
     .slot = 3},
    {.caption = "Artist", .label_index = 1, .label_left = 192, .label_top = 8520,
     .control = F::Combo, .index = 2, .left = 2460, .top = 8592, .width = 4788, .height = 270,
     .slot = -1, .blank_entry = "None"},
    {.caption = "Label", .label_index = 0, .label_left = 192, .label_top = 9252,
     .control = F::Combo, .index = 3, .left = 2460, .top = 9324, .width = 4788, .height = 270,
     .slot = -1, .blank_entry = "None"},
};
// clang-format on

constexpr Zoom_Spec k_zooms[] = {
    {.name = "My_Zoom1",
     .max_width = 12100,
     .max_width_axis = Axis::X,
     .max_height = 12100,
     .max_height_axis = Axis::Y,
     .center_x = 13300,
     .center_y = 6500},
};

// The lists' edit buttons Image3, Image2, Image8; the form chooses the file
// and words of Combo2 and Combo3 by their captions.
// clang-format off
constexpr Pick_List_Row k_lists[] = {
    {.combo = 1, .tag = 301, .icon = 3, .icon_left = 7440, .icon_top = 4788, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Categories", .word = "Category",
     .front_on_pick = false},
    {.combo = 2, .tag = 302, .icon = 2, .icon_left = 7428, .icon_top = 8448, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Artists", .word = "Artist",
     .front_on_pick = false},
    {.combo = 3, .tag = 303, .icon = 8, .icon_left = 7404, .icon_top = 9168, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Labels", .word = "Label",
     .front_on_pick = false},
};
// clang-format on

// The form's three menus.
constexpr Menu_Row k_import[] = {
    {"", "mnu_RC", "Import/Export"},
    {"mnu_RC", "mnu_ImportDir", "Import Directory - or All from Camera     ."},
    {"mnu_RC", "mnu_ICamera", "Import Selected Picture  from Camera"},
    {"mnu_RC", "mnu_Import", "Import from Contact"},
    {"mnu_RC", "mnu_email", "e-mail Record to Contact"},
    {"mnu_RC", "mnu_Quote", "Send Quote to Contact"},
    {"mnu_RC", "mnu_FindInfo", "Check This Movie  on the Internet"},
    {"mnu_RC", "mnu_OtherInter", "Check Another Movie on the Internet"},
};
// Each row gives the parent's name, the item's own name and its caption; an empty parent starts
// the menu. A parent stands above its children: mnu_Accounts comes before mnu_I and mnu_I before
// mnu_insurance, which puts "Current Values" three levels below "Reports". The names tie the
// tables together: k_report_items repeats them in .item, and k_video names mnu_Comp and
// mnu_GlobalFind again, so an item renamed here has to be renamed there too.
constexpr Menu_Row k_reports[] = {
    {"", "mnuLists", "Reports"},
    {"mnuLists", "mnu_Short", "Short Listing"},
    {"mnu_Short", "mnu_LongNo", "Sorted by Video No"},
    {"mnu_Short", "mnu_LongName", "Sorted by Film Name"},
    {"mnu_Short", "mnu_LongCat", "Sorted by Category"},
    {"mnu_Short", "mnu_LongRate", "Sorted by Rating"},
    {"mnu_Short", "mnu_Ref", "Sorted by Reference"},
    {"mnu_Short", "mnu_LongYear", "Sorted By Year"},
    {"mnuLists", "mnu_Comp", "Comprehensive Listing"},
    {"mnuLists", "mnu_Music", "Music Details"},
    {"mnuLists", "mnu_Watch", "Movies to be watched (CD's for listening)"},
    {"mnuLists", "mnu_Review", "Short Review"},
    {"mnuLists", "mnu_CG", "Catalog"},
    {"mnu_CG", "mnu_Cat_Front", "Create Front Page"},
    {"mnu_CG", "mnu_Cat_Print", "Print Catalog"},
    {"mnuLists", "mnuI", "Individual Reports"},
    {"mnuI", "mnu_indWOut", "Without Background"},
    {"mnuI", "mnu_ind", "With Background"},
    {"mnuLists", "mnu_Accounts", "Accounts Reports :"},
    {"mnu_Accounts", "mnu_I", "Insurance"},
    {"mnu_I", "mnu_insurance", "Current Values"},
    {"mnu_I", "mnu_InsVal", "Insured Value"},
    {"mnu_I", "mnu_InsCo", "Insured by Insurance Co"},
    {"mnu_Accounts", "mnu_CurrentT", "Current Transactions"},
    {"mnu_Accounts", "mnu_AllT", "All Transactions"},
    {"mnu_Accounts", "mnu_InventSumm", "Inventory Summary"},
    {"mnuLists", "mnu_L", "On Loan"},
    {"mnu_L", "mnu_OnLoan", "Items On Loan"},
    {"mnu_L", "mnu_Overdue", "Overdue Loans"},
    {"mnuLists", "mnu_Gallery", "Gallery"},
    {"mnuLists", "mnu_GlobalFind", "Global Text Search"},
    {"mnuLists", "pr", "Label Printing"},
    {"mnuLists", "mnu_wishlist", "Wish List"},
    {"mnuLists", "mnu_Notes", "Notes"},
    {"mnuLists", "mnu_Bugs", "Send Feedback, Suggestions or Bug Report"},
};

// Turns the base reference a report row receives back into the video form. The cast is unchecked;
// it holds because k_video.make builds a Video and k_report_menu belongs to that same definition.
// With another kind's form it would be undefined behaviour, so these rows cannot be lent to
// another kind as they are.
Video &video(Collection_Form_Base &form)
{
    return static_cast<Video &>(form);
}

// Gives the member function the plain signature that .run takes. The six rows using it differ in
// .item and .arg alone, and .arg is the sort order: 0 for the video number, 2 for the category, 5
// for the year. A new order needs a value that Short_Listing knows as well as a row here.
void short_listing(Collection_Form_Base &form, int order)
{
    video(form).Short_Listing(order);
}

// The "Reports" items the report-menu table drives; wish list, notes and the
// front page are the editor's pattern.
using A = Report_Action;
// Rows with A::Own carry their own function in .run; the others name a built-in action and leave
// .run out. The two A::Individual rows share one action and are told apart by .arg, 0 without the
// background and 1 with it. The lambdas capture nothing, which lets them become plain function
// pointers and the table stay constexpr; they ignore their int because their listings take no
// order. Designated initialisers must follow the order of the members' declaration, so keep the
// sequence .item, .action, .arg, .run when adding a row.
constexpr Report_Item k_report_items[] = {
    // The short listings, in menu order.
    {.item = "mnu_LongNo",
     .action = A::Own,
     .arg = 0,
     .run = short_listing,
     .report_kind = "Video",
     .uses_options = true},
    {.item = "mnu_LongName",
     .action = A::Own,
     .arg = 1,
     .run = short_listing,
     .report_kind = "Video",
     .uses_options = true},
    {.item = "mnu_LongCat",
     .action = A::Own,
     .arg = 2,
     .run = short_listing,
     .report_kind = "Video",
     .uses_options = true},
    {.item = "mnu_LongRate",
     .action = A::Own,
     .arg = 3,
     .run = short_listing,
     .report_kind = "Video",
     .uses_options = true},
    {.item = "mnu_Ref",
     .action = A::Own,
     .arg = 4,
     .run = short_listing,
     .report_kind = "Video",
     .uses_options = true},
    {.item = "mnu_LongYear",
     .action = A::Own,
     .arg = 5,
     .run = short_listing,
     .report_kind = "Video",
     .uses_options = true},
    {.item = "mnu_Comp",
     .action = A::Own,
     .run = [](Collection_Form_Base &f, int) { video(f).Comprehensive_Listing(); },
     .report_kind = "LongList"},
    {.item = "mnu_Music",
     .action = A::Own,
     .run = [](Collection_Form_Base &f, int) { video(f).Music_Details(); },
     .report_kind = "Music"},
    {.item = "mnu_Watch",
     .action = A::Own,
     .run = [](Collection_Form_Base &f, int) { video(f).Watch_List(); },
     .report_kind = "Video"},
    {.item = "mnu_Review",
     .action = A::Own,
     .run = [](Collection_Form_Base &f, int) { video(f).Short_Review(); },
     .report_kind = "Review",
     .uses_options = true},
    {.item = "mnu_Cat_Print",
     .action = A::Own,
     .run = [](Collection_Form_Base &f, int) { video(f).Print_Catalog(); },
     .uses_options = true,
     .uses_catalogue = true},
    {.item = "mnu_indWOut", .action = A::Individual, .arg = 0},
    {.item = "mnu_ind", .action = A::Individual, .arg = 1},
    {.item = "mnu_insurance", .action = A::Current_Values},
    {.item = "mnu_InsVal", .action = A::Insured_Value},
    {.item = "mnu_InsCo", .action = A::Insured_By},
    {.item = "mnu_CurrentT", .action = A::Current_Transactions},
    {.item = "mnu_AllT", .action = A::All_Transactions},
    {.item = "mnu_InventSumm", .action = A::Inventory_Summary},
    {.item = "mnu_OnLoan", .action = A::On_Loan},
    {.item = "mnu_Overdue", .action = A::Overdue_Loans},
    {.item = "mnu_Gallery", .action = A::Gallery},
    {.item = "mnu_GlobalFind", .action = A::Global_Search},
    {.item = "pr", .action = A::Label_Printing},
};

// What the shared report actions need to know about this kind beside the rows: the wording for
// titles and loans, and the layout for individual reports. There is a single layout name, so the
// reports with and without background both start from "Video_Individual".
constexpr Report_Menu_Spec k_report_menu{
    .items = k_report_items,
    .all_transactions_title = "All Video Transactions",
    .loans_word = "Videos",
    .individual_layout = "Video_Individual",
};

// Five of these names are repeated in k_pictures, as scan_item, add_item, delete_item, edit_item
// and refresh_item, and the two tables must agree. There is no wallpaper entry in this menu, which
// is why wallpaper_item is a null pointer there. The import_item, mnu_ImportDir, belongs to
// k_import and not to this menu.
constexpr Menu_Row k_picture[] = {
    {"", "mnu_Pic", "Picture"},
    {"mnu_Pic", "mnu_scan", "Scan Picture"},
    {"mnu_Pic", "mnu_Add_pic", "Add Picture"},
    {"mnu_Pic", "mnu_del_pic", "Delete picture"},
    {"mnu_Pic", "mnuMedia", "Add/Delete Media"},
    {"mnu_Pic", "mnu_Edit", "Edit Picture"},
    {"mnu_Pic", "mnu_Refresh", "Refresh Edited Picture"},
    {"mnu_Pic", "mnu_Slideshow", "Slideshow"},
    {"mnu_Pic", "mnu_PicPrint", "Print Picture Only"},
};

// Left to right: Accounts, Music, Play Media, Details, then the pattern's.
constexpr int k_button_left = 192;
// The step equals button_width in k_video, so neighbouring buttons touch without a gap or an
// overlap. The thirteenth button starts at 192 + 12 * 1392 = 16896 and ends at 18288. Change the
// width and the step together, or the row falls apart.
constexpr int k_button_step = 1392;
// The first number is the button's index, not its place: button 9, "Play Media", stands third, at
// 192 + 2 * 1392 = 2976. The indices 0 to 12 occur once each, and the table's order is the order
// on screen. The letters marked with & are T, M, E, A, N, S, D, F and Q, no two alike; a new
// caption should keep them distinct.
constexpr Row_Button k_row[] = {
    {12, "Accoun&ts", k_button_left + 0 * k_button_step},
    {10, "&Music", k_button_left + 1 * k_button_step},
    {9, "Play M&edia", k_button_left + 2 * k_button_step},
    {11, "Det&ails", k_button_left + 3 * k_button_step},
    {2, "&New", k_button_left + 4 * k_button_step},
    {3, "&Save All", k_button_left + 5 * k_button_step},
    {4, "&Delete", k_button_left + 6 * k_button_step},
    {0, "33", k_button_left + 7 * k_button_step},
    {1, "3", k_button_left + 8 * k_button_step},
    {7, "&Find", k_button_left + 9 * k_button_step},
    {5, "4", k_button_left + 10 * k_button_step},
    {6, "44", k_button_left + 11 * k_button_step},
    {8, "&Quit", k_button_left + 12 * k_button_step},
};

// The view is hidden while a toggle switches it; names of three characters
// or fewer show no picture.
constexpr Five_Picture_Spec k_pictures{
    .large_size = 8000,
    .hide_while_switching = true,
    .report_switch_errors = false,
    .scan_without_choice = Five_Picture_Spec::Scan_Without_Choice::Ask,
    .refresh_rule = Five_Picture_Spec::Refresh_Rule::Store_First,
    .wide_guard_on_print = true,
    .import_kind = "V",
    .add_item = "mnu_Add_pic",
    .refresh_item = "mnu_Refresh",
    .import_item = "mnu_ImportDir",
    .caption_label = 15,
    .caption_left = 9300,
    .caption_top = 11010,
    .toggle_left = {11055, 12585, 14070, 15570, 17085},
    .toggle_top = {10965, 10965, 10965, 10965, 10965},
    .number_label = {16, 17, 18, 19, 14},
    .number_left = {10755, 12285, 13770, 15270, 16785},
    .number_top = {11010, 11010, 11010, 11010, 11010},
    .large_height = 7500,
    .shortest_name = 4,
    .scan_item = "mnu_scan",
    .delete_item = "mnu_del_pic",
    .edit_item = "mnu_Edit",
    .wallpaper_item = nullptr,
    .toggle_up_after_delete = true,
};

// The first eleven names follow k_fields from top to bottom, built from control and index: the
// Reference row is F::Text with index 6, hence "Text1(6)", and Category is F::Combo with index 1,
// hence "Combo1". After them come the controls outside that table, with one ZELToggle1 for each of
// the five toggle places in k_pictures, and the zoom from k_zooms last. A changed index in
// k_fields must be changed here too.
constexpr const char *k_tab_order[] = {
    "Text1(6)",      "Text1(1)",      "Text1(0)",      "Combo1",        "Text1(4)",
    "Text1(7)",      "Text1(2)",      "Text1(8)",      "Text1(3)",      "Combo2",
    "Combo3",        "ZELToggle2",    "RText1",        "ZELToggle1(0)", "ZELToggle1(1)",
    "ZELToggle1(2)", "ZELToggle1(3)", "ZELToggle1(4)", "My_Zoom1"};

} // namespace

// A constexpr variable at namespace scope has internal linkage by default. Declaring it extern
// first gives the definition below external linkage, so that other source files can refer to
// k_video; without this line their references would not link.
extern const Kind_Definition k_video;
// Gathers the tables above into one definition. They are constants at namespace scope, so the
// pointers to k_pictures and k_report_menu stay valid for the whole run. Both sort keys are 7, the
// slot of "Film / CD Name" in k_fields, and the focus after New goes to that field's box,
// Text1(1). button_left stays empty because k_row already carries a place for each button. The
// make function returns the new form as a base pointer, and video() depends on it being a Video.
constexpr Kind_Definition k_video{
    .form =
        {
            .form_name = "Video",
            .code = "V",
            .sets_kind = true,
            .reads_schema = false,
            .sets_sel_last = true,
            .title = "The Video Vantrel",
            .fields = k_fields,
            .sort_key1 = 7,
            .sort_key2 = 7,
            .zooms = k_zooms,
            .record_box = 5,
            .record_label = 6,
            .button_top = 13400,
            .button_width = 1392,
            .button_height = 336,
            .previous_width = 1392,
            .button_left = {},
            .keys_page = 47,
            .import_menu = k_import,
            .picture_menu = k_picture,
            .global_search_item = "mnu_GlobalFind",
            .comprehensive_item = "mnu_Comp",
            .comprehensive_first = false,
            .pick_lists = k_lists,
            .tab_order = k_tab_order,
            .reports_menu = k_reports,
            .own_button_row = k_row,
        },
    .buttons =
        {
            .find = {},
            .focus_after_new = "Text1(1)",
            .details_form = "Comment",
        },
    .five_pictures = &k_pictures,
    .report_menu = &k_report_menu,
    .menu_button = Menu_Button::Videos,
    .make = [](const Kind_Definition &kind) -> Collection_Form_Base * { return new Video(kind); },
};
