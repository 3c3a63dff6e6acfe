#include "collections/collection_kinds.h"

#include <cstring>

namespace {

constexpr Zoom_Spec k_stamp_zooms[] = {
    {"My_Zoom1", 13000, Axis::X, 13000, Axis::Y, 4700, 6600},
};
constexpr Zoom_Spec k_coin_zooms[] = {
    {"My_Zoom1", 10000, Axis::X, 10000, Axis::X, 3700, 8600},
    {"My_Zoom2", 10000, Axis::X, 10000, Axis::X, 7700, 8600},
};
constexpr Zoom_Spec k_note_zooms[] = {
    {"My_Zoom1", 12000, Axis::X, 10000, Axis::X, 5400, 8900},
    {"My_Zoom2", 12000, Axis::X, 10000, Axis::X, 14000, 8900},
};
constexpr Zoom_Spec k_carnival_zooms[] = {
    {"My_Zoom1", 12100, Axis::X, 12100, Axis::X, 13200, 7000},
};
constexpr Zoom_Spec k_antik_zooms[] = {
    {"My_Zoom1", 12100, Axis::X, 12100, Axis::Y, 13200, 7000},
};

constexpr Focus_Row k_stamp_focus[] = {
    {"My_Zoom1", true, "My_Zoom1", {}},
    {"My_Zoom1", false, nullptr, {"My_Zoom1"}},
    {"Text1", true, nullptr, {"Combo3", "Combo5", "Text1(3)"}},
    {"Combo1", true, "Combo1", {"Combo3", "Combo5", "Text1(3)"}},
    {"Combo2", true, "Combo2", {"Combo3", "Combo5", "Text1(3)"}},
    {"Combo3", true, "Combo3", {"Combo5", "Text1(3)"}},
    {"Combo4", true, "Combo4", {"Combo5", "Text1(3)"}},
    {"Combo5", true, "Combo5", {"Combo3", "Text1(3)"}},
};
constexpr Focus_Row k_coin_focus[] = {
    {"My_Zoom1",
     true,
     "My_Zoom1",
     {"My_Zoom2", "Text1(2)", "Text1(3)", "Combo1", "Combo2", "Combo3", "Combo4"}},
    {"My_Zoom2",
     true,
     "My_Zoom2",
     {"My_Zoom1", "Text1(2)", "Text1(3)", "Combo1", "Combo2", "Combo3", "Combo4"}},
    {"Text1", true, nullptr, {"Text1(2)", "Text1(3)", "Combo2", "Combo3", "Combo4"}},
    {"Combo1", true, "Combo1", {"Text1(2)", "Text1(3)", "Combo2", "Combo3", "Combo4"}},
    {"Combo2", true, "Combo2", {"Text1(2)", "Text1(3)", "Combo3", "Combo4"}},
    {"Combo3", true, "Combo3", {"Text1(2)", "Text1(3)", "Combo2", "Combo4"}},
    {"Combo4", true, "Combo4", {"Text1(2)", "Text1(3)", "Combo2", "Combo3"}},
};
constexpr Focus_Row k_note_focus[] = {
    {"My_Zoom1",
     true,
     "My_Zoom1",
     {"My_Zoom2", "Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "Combo4"}},
    {"My_Zoom2",
     true,
     "My_Zoom2",
     {"My_Zoom1", "Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "Combo4"}},
    {"Text1", true, nullptr, {"Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "Combo4"}},
    {"Combo1", true, "Combo1", {"Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "Combo4"}},
    {"Combo2", true, "Combo2", {"Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "Combo4"}},
    {"Combo3", true, "Combo3", {"Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "Combo4"}},
    {"Combo4", true, "Combo4", {"Text1(4)", "Text1(6)", "Text1(7)", "Text1(8)", "My_Zoom1"}},
};

// The pick lists of each kind: list, key code, edit icon and its place, the
// editor's heading and entry word.
constexpr Pick_List_Row k_stamp_lists[] = {
    {1, 304, 5, 17205, 5385, 555, 495, "Currently Defined Grades", "Grade", true},
    {2, 303, 3, 17172, 3972, 552, 552, "Currently Defined Types", "Type", true},
    {3, 301, 6, 7836, 10224, 576, 576, "Currently Defined Catalogs", "Catalog", true},
    {4, 305, 4, 17208, 6072, 552, 540, "Currently Defined Conditions", "Condition", true},
    {5, 302, 1, 17136, 2580, 552, 552, "Currently Defined Countries", "Country", true},
    {6, 306, 7, 17208, 8172, 552, 552, "Currently Defined Locations", "Location", false},
    {7, 307, 8, 17208, 8892, 552, 516, "Currently Defined Gum Conditions", "Gum Condition", false},
};
constexpr Pick_List_Row k_coin_lists[] = {
    {1, 301, 3, 8304, 3708, 552, 552, "Currently Defined Countries", "Country", false},
    {2, 302, 4, 8304, 5100, 552, 552, "Currently Defined Types", "Type", false},
    {3, 303, 6, 8268, 11520, 552, 552, "Currently Defined Catalogs", "Catalog", false},
    {4, 304, 1, 18276, 3000, 552, 552, "Currently Defined Conditions", "Condition", false},
    {5, 305, 5, 18276, 3900, 552, 552, "Currently Defined Locations", "Location", false},
    {6, 306, 7, 18276, 8400, 552, 552, "Currently Defined Coinage Metals", "Coinage Metal", false},
};
constexpr Pick_List_Row k_note_lists[] = {
    {1, 301, 1, 8568, 3300, 552, 552, "Currently Defined Countries", "Country", false},
    {2, 302, 3, 8568, 3996, 552, 552, "Currently Defined Types", "Type", false},
    {3, 303, 4, 8568, 4704, 552, 552, "Currently Defined Conditions", "Condition", false},
    {4, 304, 6, 18300, 3300, 552, 552, "Currently Defined Catalogs", "Catalog", false},
    {5, 305, 5, 18300, 11916, 552, 552, "Currently Defined Locations", "Location", false},
};
constexpr Pick_List_Row k_carnival_lists[] = {
    {1, 301, 2, 6792, 3696, 552, 552, "Currently Defined Countries", "Country", false},
    {2, 302, 4, 6792, 4644, 552, 552, "Currently Defined Logos", "Logo", false},
    {3, 303, 7, 6792, 5568, 552, 552, "Currently Defined Functions", "Function", false},
    {4, 304, 5, 6792, 6528, 552, 552, "Currently Defined Patterns", "Pattern", false},
    {7, 305, 8, 6792, 7464, 552, 552, "Currently Defined Manufacturers", "Manufacturer", false},
    {5, 306, 6, 6792, 9480, 552, 552, "Currently Defined Locations", "Location", false},
};
constexpr Pick_List_Row k_antik_lists[] = {
    {1, 301, 3, 7050, 4125, 555, 555, "Currently Defined Categories", "Category", false},
    {2, 302, 2, 7050, 5340, 555, 555, "Currently Defined Periods", "Period", false},
    {3, 303, 4, 7050, 6555, 555, 555, "Currently Defined Styles", "Style", false},
    {5, 304, 6, 7056, 10188, 552, 552, "Currently Defined Locations", "Location", false},
    {4, 305, 5, 7050, 11400, 555, 555, "Currently Defined Conditions", "Condition", false},
};

// "Import/Export": the two picture imports, then the record exchange.
constexpr Menu_Row k_stamp_import[] = {
    {"", "mnu_Sys", "Import/Export"},
    {"mnu_Sys", "mnu_ImportDir", "Import Directory  or All from Camera"},
    {"mnu_Sys", "mnu_ICamera", "Import Selected Picture  from Camera"},
    {"mnu_Sys", "mnu_ImportRecord", "Import from Contact"},
    {"mnu_Sys", "mnu_Mail", "e-mail to Contact"},
    {"mnu_Sys", "mnu_Quote", "Send Quote to Contact"},
};
constexpr Menu_Row k_coin_import[] = {
    {"", "Mnu_R1", "Import/Export"},
    {"Mnu_R1", "mnu_ImportAversDir", "Import Directory  - or All from Camera     ."},
    {"Mnu_R1", "mnu_ICameraR", "Import Selected Picture from Camera"},
    {"Mnu_R1", "mnu_Import", "Import from Contact"},
    {"Mnu_R1", "mnu_Mail", "E-mail to Contact"},
    {"Mnu_R1", "mnu_Quote", "Send Quote to Contact"},
};
constexpr Menu_Row k_note_import[] = {
    {"", "mnu_Rec", "Import/Export"},
    {"mnu_Rec", "mnu_importAversDir", "Import Directory - All from Camera"},
    {"mnu_Rec", "mnu_ICameraR", "Import Selected Picture from Camera     ."},
    {"mnu_Rec", "mnu_ImportRecord", "Import from Contact"},
    {"mnu_Rec", "mnu_Mail", "E-mail to Contact"},
    {"mnu_Rec", "mnu_Quote", "Send Quote to Contact"},
};
constexpr Menu_Row k_carnival_import[] = {
    {"", "mnu_R", "Import/Export"},
    {"mnu_R", "mnu_ImportDir", "Import Directory - or All from Camera     ."},
    {"mnu_R", "mnu_ICamera", "Import Selected Picture  from Camera"},
    {"mnu_R", "mnu_ImportRecord", "Import from Contact"},
    {"mnu_R", "mnu_Mail", "e-mail to Contact"},
    {"mnu_R", "mnu_Quote", "Send Quote to Contact"},
};
constexpr Menu_Row k_antik_import[] = {
    {"", "mnu_R", "Import/Export"},
    {"mnu_R", "nmu_ImportDir", "Import Directory - or All from Camera     ."},
    {"mnu_R", "mnu_ICamera", "Import Selected Picture  from Camera"},
    {"mnu_R", "mnu_ImportRecord", "Import from Contact"},
    {"mnu_R", "mnu_Mail", "e-mail Record to Contact"},
    {"mnu_R", "mnu_Quote", "Send Quote to Contact"},
};

constexpr Menu_Row k_stamp_pictures[] = {
    {"", "pi", "Pictures"},
    {"pi", "sc", "Scan"},
    {"pi", "frontA", "Add Picture"},
    {"pi", "Del_pic", "Delete Picture"},
    {"pi", "mnu_Edit_Pic", "Edit Picture"},
    {"pi", "mnu_refresh_Pic", "Refresh Edited Picture"},
    {"pi", "mnu_Slideshow", "Slideshow"},
    {"pi", "mnu_PicPrint", "Print Picture Only"},
    {"pi", "mnu_Wall", "Set as Wallpaper"},
};
// The coin and the currency forms name one reverse item differently.
#define TAVRO_TWO_SIDED_PICTURES(avers, edit_reverse)                                              \
    {"", "pi", "Pictures"}, {"pi", avers, "Avers Picture"}, {avers, "sc", "Scan"},                 \
        {avers, "frontA", "Add Picture"}, {avers, "Del_pic", "Delete Picture"},                    \
        {avers, "mnu_Edit_Pic", "Edit Picture"},                                                   \
        {avers, "mnu_refresh_Pic", "Refresh Edited Picture"},                                      \
        {avers, "mnu_Wall_A", "Set as Wallpaper"}, {avers, "mnu_PicPrintA", "Print Picture Only"}, \
        {"pi", "mnu_R", "Reverse Picture"}, {"mnu_R", "mnu_SCR", "Scan"},                          \
        {"mnu_R", "mnu_revers", "Add Picture"}, {"mnu_R", "mnu_delR", "Delete Picture"},           \
        {"mnu_R", edit_reverse, "Edit Picture"},                                                   \
        {"mnu_R", "mnu_refreshR", "Refresh Edited Picture"},                                       \
        {"mnu_R", "mnu_Wall_R", "Set as Wallpaper"},                                               \
        {"mnu_R", "mnu_PicPrintR", "Print Picture Only"},                                          \
    {                                                                                              \
        "pi", "mnu_Slideshow", "Slideshow"                                                         \
    }
constexpr Menu_Row k_coin_pictures[] = {TAVRO_TWO_SIDED_PICTURES("mnu_A", "mnu_edi_R")};
constexpr Menu_Row k_note_pictures[] = {TAVRO_TWO_SIDED_PICTURES("mnu_a", "mnu_editR")};
#undef TAVRO_TWO_SIDED_PICTURES
#define TAVRO_FIVE_PICTURES(add)                                                                   \
    {"", "pi", "Pictures"}, {"pi", "sc", "Scan"}, {"pi", add, "Add Picture"},                      \
        {"pi", "Del_pic", "Delete Picture"}, {"pi", "mnu_Edit_Pic", "Edit Picture"},               \
        {"pi", "mnu_refresh", "Refresh Edited Picture"}, {"pi", "mnu_Wall", "Set as Wallpaper"},   \
        {"pi", "mnu_Slideshow", "Slideshow"},                                                      \
    {                                                                                              \
        "pi", "mnu_PicPrint", "Print Picture Only"                                                 \
    }
constexpr Menu_Row k_carnival_pictures[] = {TAVRO_FIVE_PICTURES("frontA")};
constexpr Menu_Row k_antik_pictures[] = {TAVRO_FIVE_PICTURES("front_2")};
#undef TAVRO_FIVE_PICTURES

constexpr Collection_Form_Kind k_forms[] = {
    {"Stamp",
     "S",
     false,
     true,
     true,
     "The Stamp Vantrel",
     "Stamps.zel",
     "Stamps.ZEL",
     7,
     10,
     k_stamp_zooms,
     5,
     20,
     13464,
     1392,
     336,
     1404,
     {1740, 3180, 4620, 6060, 7500, 8940, 10380, 11808, 13236, 14652, 16080},
     50,
     k_stamp_focus,
     k_stamp_import,
     k_stamp_pictures,
     "mnu_GlobalSearch",
     "mnu_Comprehensive",
     false,
     k_stamp_lists},
    {"Coin",
     "C",
     false,
     false,
     true,
     "The Coin Vantrel",
     "Coins.zel",
     "Coins.ZEL",
     4,
     3,
     k_coin_zooms,
     5,
     20,
     13400,
     1395,
     330,
     1395,
     {1830, 3240, 4665, 6090, 7515, 8940, 10365, 11790, 13215, 14625, 16050},
     49,
     k_coin_focus,
     k_coin_import,
     k_coin_pictures,
     "mnu_GlobalFind",
     "mnu_Comprehensive",
     false,
     k_coin_lists},
    {"Note",
     "N",
     true,
     true,
     true,
     "The Currency Vantrel",
     "Notes.zel",
     "Notes.ZEL",
     7,
     10,
     k_note_zooms,
     5,
     20,
     13400,
     1395,
     330,
     1395,
     {1770, 3195, 4620, 6045, 7470, 8895, 10320, 11745, 13170, 14595, 16020},
     30,
     k_note_focus,
     k_note_import,
     k_note_pictures,
     "mnu_GlobalFind",
     "mnu_Comprehensive",
     false,
     k_note_lists},
    {"Carnival",
     "K",
     true,
     true,
     false,
     "The Carnival Glass Vantrel",
     "K.zel",
     "K.ZEL",
     10,
     10,
     k_carnival_zooms,
     8,
     0, // "Record" is ZelLabel1(0); 20 is a field caption here
     13400,
     1395,
     330,
     1395,
     {1770, 3180, 4590, 6000, 7410, 8820, 10230, 11640, 13050, 14460, 15870},
     8,
     {},
     k_carnival_import,
     k_carnival_pictures,
     "mnuGlobalFind",
     "mnu_Comprhensive",
     false,
     k_carnival_lists},
    {"Antik",
     "A",
     true,
     true,
     false,
     "The Antiques Vantrel",
     "Antik.zel",
     "Antik.ZEL",
     10,
     10,
     k_antik_zooms,
     8,
     0,
     13400,
     1395,
     360,
     1395,
     {1950, 3345, 4740, 6135, 7530, 8925, 10320, 11715, 13110, 14505, 15900},
     3,
     {},
     k_antik_import,
     k_antik_pictures,
     "mnuGlobalFind",
     "mnu_Comprhensive",
     true,
     k_antik_lists},
};

} // namespace

const Collection_Form_Kind *Find_Form_Kind(const char *code)
{
    for (const Collection_Form_Kind &k : k_forms)
        if (std::strcmp(k.code, code) == 0)
            return &k;
    return nullptr;
}

QList<Menu_Row> Menu_Rows(const Collection_Form_Kind &kind)
{
    QList<Menu_Row> rows(kind.import_menu.begin(), kind.import_menu.end());
    const Menu_Row review{"mnuLists", "mnu_Review", "Short Review"};
    const Menu_Row comprehensive{"mnuLists", kind.comprehensive_item, "Comprehensive Lists"};
    rows << Menu_Row{"", "mnuLists", "Reports"} << Menu_Row{"mnuLists", "mnu_Gallery", "Gallery"}
         << Menu_Row{"mnuLists", kind.global_search_item, "Global Text Search"};
    if (kind.comprehensive_first)
        rows << comprehensive << review;
    else
        rows << review << comprehensive;
    static constexpr Menu_Row k_rest_of_reports[] = {
        {"mnuLists", "mnu_CG", "Catalog"},
        {"mnu_CG", "mnu_Cat_Front", "Create Front Page"},
        {"mnu_CG", "mnu_Cat_Print", "Print Catalog"},
        {"mnuLists", "mnuI", "Individual Reports :"},
        {"mnuI", "mnu_ind", "Without Background"},
        {"mnuI", "mnu_W_Back", "With Background"},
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
        {"mnu_L", "mnu_OverDue", "Overdue Loans"},
        {"mnuLists", "mnu_wishlist", "Wish List"},
        {"mnuLists", "mnu_Notes", "Notes"},
        {"mnuLists", "mnu_Bugs", "Send Feedback, Suggestions or Bug Report"},
    };
    rows.append(QList<Menu_Row>(std::begin(k_rest_of_reports), std::end(k_rest_of_reports)));
    rows.append(QList<Menu_Row>(kind.picture_menu.begin(), kind.picture_menu.end()));
    return rows;
}
