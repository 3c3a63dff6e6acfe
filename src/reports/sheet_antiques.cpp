// The field blocks and detail sections of the antiques and art sheets. Both
// print six sections of the same members; art shares its list with the
// free-form collection (sheet_books.cpp).

#include "reports/sheet_rows.h"

namespace {

// The reference may take three lines; "Location" is printed before
// "Condition" but stands below it.
constexpr Item_Sheet_Row k_antique_rows[] = {
    {.caption = "Reference", .field = 0, .dy = 0, .lines = 3},
    {.caption = "Category", .field = 7, .dy = 4},
    {.caption = "Period", .field = 17, .columns = k_sheet_right, .dy = 4},
    {.caption = "Style", .field = 11, .dy = 6},
    {.caption = "Maker", .field = 12, .columns = k_sheet_right, .dy = 6},
    {.caption = "Size", .field = 9, .dy = 8},
    {.caption = "Function", .field = 13, .columns = k_sheet_right, .dy = 8},
    {.caption = "Location", .field = 15, .columns = k_sheet_full, .dy = 12},
    {.caption = "Condition", .field = 14, .columns = k_sheet_full, .dy = 10},
};

constexpr Item_Sheet_Row k_art_rows[] = {
    {.caption = "Reference", .field = 0, .dy = 0, .lines = 2},
    {.caption = "Collection", .field = 11, .dy = 4},
    {.caption = "Artist", .field = 9, .columns = k_sheet_right, .dy = 4},
    {.caption = "Style", .field = 10, .dy = 6},
    {.caption = "Condition", .field = 15, .columns = k_sheet_right, .dy = 6},
    {.caption = "Medium", .field = 20, .dy = 8},
    {.caption = "Size", .field = 12, .columns = k_sheet_right, .dy = 8},
    {.caption = "Function", .field = 14, .dy = 10},
    {.caption = "Location", .field = 13, .columns = k_sheet_right, .dy = 10},
    {.caption = "Created Place", .field = 17, .dy = 12},
    {.caption = "Crated Date", .field = 16, .columns = k_sheet_right, .dy = 12},
    {.caption = "Signature", .field = 18, .dy = 14},
};

// The last caption is the bare word "History".
constexpr Sheet_Section k_sections[] = {
    {"Description : ", 42, "End of Description"}, {"Marks : ", 4, "End of Marks"},
    {"Materials : ", 3, "End of Materials"},      {"Provenance : ", 6, "End of Provenance"},
    {"Remarks : ", 5, "End of Remarks"},          {"History", 19, "End of History"},
};

constexpr Item_Sheet_Block k_blocks[] = {
    {"A", k_antique_rows, k_sections},
    {"R", k_art_rows, k_sections},
};

} // namespace

std::span<const Sheet_Section> Art_Sheet_Sections()
{
    return k_sections;
}

std::span<const Item_Sheet_Block> Antique_Sheet_Blocks()
{
    return k_blocks;
}
