// The field blocks of the ceramics and carnival glass sheets and their one
// list of detail sections: description, notes, condition, the three kinds
// of marks and three reference-book citations. The ceramics block prints no
// reference, the carnival glass block no date code and no condition row.

#include "reports/sheet_rows.h"

namespace {

using D = Sheet_Decoding;

constexpr Item_Sheet_Row k_ceramic_rows[] = {
    {.caption = "Category", .field = 3, .dy = 0},
    {.caption = "Item", .field = 4, .columns = k_sheet_right, .dy = 0},
    {.caption = "Body", .field = 24, .dy = 2},
    {.caption = "Shape", .field = 6, .columns = k_sheet_right, .dy = 2},
    {.caption = "Date Code", .field = 0, .dy = 4},
    {.caption = "Color", .field = 5, .columns = k_sheet_right, .dy = 4},
    {.caption = "Artist", .field = 21, .dy = 6},
    {.caption = "Designer", .field = 7, .columns = k_sheet_right, .dy = 6},
    {.caption = "Manufact.", .field = 9, .dy = 8},
    {.caption = "Year", .field = 20, .columns = k_sheet_right, .dy = 8},
    {.caption = "Size", .field = 17, .decoding = D::Size_Line, .columns = k_sheet_full, .dy = 10},
    {.caption = "Location", .field = 12, .columns = k_sheet_full, .dy = 12},
    {.caption = "Condition", .field = 11, .decoding = D::Plain_Text, .dy = 14},
    {.caption = "Glaze/Deco", .field = 26, .columns = k_sheet_full, .dy = 16},
};

constexpr Item_Sheet_Row k_glass_rows[] = {
    {.caption = "Reference", .field = 26, .dy = 0},
    {.caption = "Country", .field = 7, .columns = k_sheet_right, .dy = 0},
    {.caption = "Logo", .field = 4, .dy = 2},
    {.caption = "Pattern", .field = 24, .columns = k_sheet_right, .dy = 2},
    {.caption = "Year", .field = 21, .dy = 4},
    {.caption = "Function", .field = 20, .columns = k_sheet_right, .dy = 4},
    {.caption = "Manufact.", .field = 9, .dy = 6},
    {.caption = "Creator", .field = 3, .columns = k_sheet_right, .dy = 6},
    {.caption = "Color", .field = 5, .dy = 8},
    {.caption = "Shape", .field = 6, .columns = k_sheet_right, .dy = 8},
    {.caption = "Size", .field = 17, .decoding = D::Size_Line, .columns = k_sheet_full, .dy = 10},
    {.caption = "Location", .field = 12, .columns = k_sheet_full, .dy = 12},
};

// "End of Condition " keeps its trailing blank.
constexpr Sheet_Section k_sections[] = {
    {"Description : ", 42, "End of Description"},
    {"Notes : ", 13, "End of Notes"},
    {"Condition : ", 11, "End of Condition "},
    {"Marks - Impressed : ", 14, "End of Marks - Impressed"},
    {"Marks - Printed : ", 15, "End of Marks - Printed"},
    {"Marks - Other : ", 16, "End of Marks - Other"},
    {"Reference 1 : ", -1, "End of Reference 1", 1},
    {"Reference 2 : ", -1, "End of Reference 2", 2},
    {"Reference 3 : ", -1, "End of Reference 3", 3},
};

constexpr Item_Sheet_Block k_blocks[] = {
    {"E", k_ceramic_rows, k_sections},
    {"K", k_glass_rows, k_sections},
};

} // namespace

std::span<const Item_Sheet_Block> Ceramic_Sheet_Blocks()
{
    return k_blocks;
}
