// The free-form collection: five pictures a record, nine of its thirteen
// fields named by the user (collections/my_collection.cpp).

#include "collections/kinds/kind_definition.h"
#include "collections/kinds/report_menus.h"
#include "collections/my_collection.h"

namespace {

using F = Field_Control;

// Caption, its label and place; the control, its place, the record slot, the
// pick list and what a new record shows. Every label stands at 132, beside
// its field; the user fields' captions come from the settings at load.
// clang-format off
constexpr Field_Spec k_fields[] = {
    {.caption = "Title", .label_index = 0, .label_left = 8268, .label_top = 12828,
     .control = F::Text, .index = 0, .left = 9150, .top = 12876, .width = 9255, .height = 270,
     .slot = 7},
    {.caption = "Reference", .label_index = 13, .label_left = 132, .label_top = 2868,
     .control = F::Text, .index = 7, .left = 1875, .top = 2868, .width = 6000, .height = 270,
     .slot = 0},
    {.caption = "Collection", .label_index = 12, .label_left = 132, .label_top = 3792,
     .control = F::Combo, .index = 1, .left = 1872, .top = 3792, .width = 6000, .height = 276,
     .slot = 11, .pick_list = "My_Col.zel", .blank_entry = "None"},
    {.caption = "Location", .label_index = 1, .label_left = 132, .label_top = 4704,
     .control = F::Combo, .index = 5, .left = 1872, .top = 4704, .width = 6000, .height = 276,
     .slot = 13, .pick_list = "My_Loc.zel", .blank_entry = "None"},
    {.caption = "Label 1", .label_index = 11, .label_left = 132, .label_top = 5616,
     .control = F::Combo, .index = 2, .left = 1872, .top = 5616, .width = 6000, .height = 276,
     .slot = 9, .blank_entry = "None"},
    {.caption = "Label 2", .label_index = 10, .label_left = 132, .label_top = 6528,
     .control = F::Combo, .index = 3, .left = 1872, .top = 6528, .width = 6000, .height = 276,
     .slot = 10, .blank_entry = "None"},
    {.caption = "Label 3", .label_index = 9, .label_left = 132, .label_top = 7452,
     .control = F::Combo, .index = 4, .left = 1872, .top = 7452, .width = 6000, .height = 276,
     .slot = 15, .blank_entry = "None"},
    {.caption = "Label 4", .label_index = 8, .label_left = 132, .label_top = 8364,
     .control = F::Combo, .index = 6, .left = 1872, .top = 8364, .width = 6000, .height = 276,
     .slot = 20, .blank_entry = "None"},
    {.caption = "Label 5", .label_index = 7, .label_left = 132, .label_top = 9264,
     .control = F::Text, .index = 4, .left = 1875, .top = 9264, .width = 6000, .height = 270,
     .slot = 12},
    {.caption = "Label 6", .label_index = 6, .label_left = 132, .label_top = 10188,
     .control = F::Text, .index = 6, .left = 1875, .top = 10188, .width = 6000, .height = 270,
     .slot = 14},
    {.caption = "Label 7", .label_index = 4, .label_left = 132, .label_top = 11100,
     .control = F::Text, .index = 2, .left = 1875, .top = 11100, .width = 6000, .height = 270,
     .slot = 18},
    {.caption = "Label 8", .label_index = 3, .label_left = 132, .label_top = 12012,
     .control = F::Text, .index = 8, .left = 1875, .top = 12012, .width = 6000, .height = 270,
     .slot = 17},
    {.caption = "Label 9", .label_index = 2, .label_left = 132, .label_top = 12864,
     .control = F::Text, .index = 3, .left = 1875, .top = 12864, .width = 6000, .height = 270,
     .slot = 16},
};
// clang-format on

constexpr Zoom_Spec k_zooms[] = {
    {.name = "My_Zoom1",
     .max_width = 11000,
     .max_width_axis = Axis::X,
     .max_height = 12100,
     .max_height_axis = Axis::Y,
     .center_x = 13600,
     .center_y = 7000},
};

// The two fixed lists, then the four named after the captions of
// ZelLabel1(11), (10), (9) and (8) at the icon's release.
// clang-format off
constexpr Pick_List_Row k_lists[] = {
    {.combo = 1, .tag = 301, .icon = 3, .icon_left = 8148, .icon_top = 3696, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Collections", .word = "Collection",
     .front_on_pick = false, .store = Pick_Store::Press},
    {.combo = 5, .tag = 302, .icon = 6, .icon_left = 8148, .icon_top = 4632, .icon_width = 552,
     .icon_height = 552, .heading = "Currently Defined Locations", .word = "Location",
     .front_on_pick = false, .store = Pick_Store::Press},
    {.combo = 2, .tag = 303, .icon = 5, .icon_left = 8148, .icon_top = 5532, .icon_width = 552,
     .icon_height = 552, .heading = "", .word = "", .front_on_pick = false,
     .store = Pick_Store::Release_First, .caption_label = 11},
    {.combo = 3, .tag = 304, .icon = 2, .icon_left = 8148, .icon_top = 6444, .icon_width = 552,
     .icon_height = 552, .heading = "", .word = "", .front_on_pick = false,
     .store = Pick_Store::Press, .caption_label = 10},
    {.combo = 4, .tag = 305, .icon = 4, .icon_left = 8148, .icon_top = 7368, .icon_width = 552,
     .icon_height = 552, .heading = "", .word = "", .front_on_pick = false,
     .store = Pick_Store::Press, .caption_label = 9},
    {.combo = 6, .tag = 306, .icon = 7, .icon_left = 8148, .icon_top = 8292, .icon_width = 552,
     .icon_height = 552, .heading = "", .word = "", .front_on_pick = false,
     .store = Pick_Store::Press, .caption_label = 8, .heading_ending = "s"},
};
// clang-format on

// "Import/Export": the two picture imports, then the record exchange.
constexpr Menu_Row k_import[] = {
    {.parent = "", .name = "mnu_R", .caption = "Import/Export"},
    {.parent = "mnu_R",
     .name = "mnu_ImportDir",
     .caption = "Import Directory - or All from Camera"},
    {.parent = "mnu_R",
     .name = "mnu_ICamera",
     .caption = "Import Selected Pictures  from Camera     ."},
    {.parent = "mnu_R", .name = "mnu_ImportRecord", .caption = "Import Record from Contact"},
    {.parent = "mnu_R", .name = "mnu_Mail", .caption = "e-mail Record to Contact"},
    {.parent = "mnu_R", .name = "mnuQuote", .caption = "Send Quote to Contact"},
};

// The pictures as on the art form; the import item has its own name.
constexpr Five_Picture_Spec k_pictures{
    .large_size = 8000,
    .hide_while_switching = true,
    .report_switch_errors = false,
    .scan_without_choice = Five_Picture_Spec::Scan_Without_Choice::Ask,
    .refresh_rule = Five_Picture_Spec::Refresh_Rule::Store_First,
    .wide_guard_on_print = true,
    .import_kind = nullptr,
    .add_item = "frontA",
    .refresh_item = "mnu_refresh_Pic",
    .import_item = "mnu_ImportDir",
    .caption_label = 5,
    .caption_left = 8268,
    .caption_top = 12192,
    .toggle_left = {10992, 12168, 13356, 14628, 15780},
    .toggle_top = {12156, 12156, 12156, 12156, 12156},
    .number_label = {18, 17, 16, 15, 19},
    .number_left = {10632, 11772, 13068, 14280, 15456},
    .number_top = {12240, 12240, 12240, 12240, 12240},
};
// Worked out at compile time from k_pictures, which must therefore stand above this line and stay
// constexpr. The definition below also hands the form a pointer to the same k_pictures, so the
// menu and the five-picture selector start from one description, and a change to an item name
// belongs there and not in a second list. The import item is the exception to watch: k_pictures
// calls it "mnu_ImportDir", and its row is written by hand in k_import, so these two spellings
// have to be kept equal.
constexpr auto k_picture_rows = Five_Picture_Menu(k_pictures);

// The thirteen fields come first, in the same order as the rows of k_fields: Title, which stands
// low on the right, then the left column from Reference at 2868 down to Label 9 at 12864. The
// picture and the five toggles follow, nineteen names in all. Control numbers do not show the
// order, as Combo5 comes before Combo2 and the toggles run 1, 2, 4, 3, 0, so the list must not be
// sorted. A field added to k_fields needs its name added here by hand, at the matching place; the
// compiler can't check these strings.
constexpr const char *k_tab_order[] = {
    "Text1(0)",      "Text1(7)",      "Combo1",        "Combo5",       "Combo2",
    "Combo3",        "Combo4",        "Combo6",        "Text1(4)",     "Text1(6)",
    "Text1(2)",      "Text1(8)",      "Text1(3)",      "My_Zoom1",     "ZELToggle1(1)",
    "ZELToggle1(2)", "ZELToggle1(4)", "ZELToggle1(3)", "ZELToggle1(0)"};

// The free-form collection's words come from its name at each request.
constexpr Report_Menu_Spec k_report_menu =
    report_menus::Second_Pattern(report_menus::k_find_items, nullptr, nullptr,
                                 {false, false, false, report_menus::k_outstanding}, true);

} // namespace

// Gives the constant external linkage ahead of its definition, so that the list of kinds in
// another source file can point at it. Declaring it const here and constexpr below is allowed,
// since constexpr implies const and the type stays the same. The constexpr also means the object
// is filled in before any code runs at start-up, so a pointer to it held by another static table
// never meets a half-built definition, whatever order the source files are initialised in.
extern const Kind_Definition k_my_collection;
// Columns over user-named fields carry a heading_label in place of a fixed heading, and the number
// is the field's label_index in k_fields, not its slot. Label 1, for instance, has slot 9 and
// label 11, so its column reads slot 9 and takes its heading from label 11; Label 5 pairs slot 12
// with label 7. Mixing up the two numbers would put one field's name over another's data. Both
// sort keys are 7, the number of the Title slot. Here five_pictures is set and the outer
// picture_menu stays null, while the form's own picture_menu still receives the menu rows.
constexpr Kind_Definition k_my_collection{
    .form =
        {
            .form_name = "MyCollection",
            .code = "MY",
            .sets_kind = false, // the main menu has set it
            .reads_schema = true,
            .sets_sel_last = true,
            .title = nullptr, // the user's, drawn by set_schema
            .fields = k_fields,
            .sort_key1 = 7,
            .sort_key2 = 7,
            .zooms = k_zooms,
            .record_box = 1,
            .record_label = 14,
            .button_top = 13440,
            .button_width = 1392,
            .button_height = 336,
            .previous_width = 1392,
            .button_left = {1776, 3180, 4596, 6000, 7416, 8820, 10236, 11640, 13056, 14460, 15876},
            .keys_page = 29,
            .import_menu = k_import,
            .picture_menu = k_picture_rows,
            .global_search_item = "mnu_GlobalFind",
            .comprehensive_item = "mnu_Comprehensive",
            .comprehensive_first = false,
            .pick_lists = k_lists,
            .tab_order = k_tab_order,
            // A field hidden for its blank caption leaves no border behind.
            .dressing = {.disabled_boxes_bordered = false, .low_text_borders = true},
        },
    .buttons =
        {
            .find = {{.heading = "Title", .slot = 7, .place = 130},
                     {.heading = "", .slot = 9, .place = 3200, .heading_label = 11},
                     {.heading = "Collection", .slot = 11, .place = 5700},
                     {.heading = "", .slot = 10, .place = 8300, .heading_label = 10},
                     {.heading = "", .slot = 12, .place = 10200, .heading_label = 7}},
            .focus_after_new = "Text1(0)",
            .details_form = "Comment",
            .save_face = "&Save",
        },
    .five_pictures = &k_pictures,
    .report_menu = &k_report_menu,
    .menu_button = Menu_Button::My_Collection,
    .make = [](const Kind_Definition &kind) -> Collection_Form_Base * {
        // Each call allocates a new form and hands it back as a bare pointer to the base class;
        // nothing here keeps or deletes it, so its lifetime is in the caller's hands. The
        // conversion needs MyCollection to stay publicly derived from Collection_Form_Base. The
        // definition arrives as a parameter because the lambda must capture nothing to fit the
        // plain function pointer in Kind_Definition.
        return new MyCollection(kind);
    },
};
