// The field blocks and detail sections of the photo and map sheets. The
// photo block starts at 55 and has one section, the story; the map prints
// the antiques' six sections with a memo in place of the remarks.

#include "reports/sheet_rows.h"

namespace {

constexpr Item_Sheet_Row k_photo_rows[] = {
    {.caption = "Reference", .field = 0, .dy = 2},
    {.caption = "Date", .field = 3, .dy = 6},
    {.caption = "Time", .field = 11, .columns = k_sheet_right, .dy = 6},
    {.caption = "Category", .field = 10, .dy = 8},
    {.caption = "Location", .field = 13, .columns = k_sheet_right, .dy = 8},
    {.caption = "Speed", .field = 12, .dy = 10},
    {.caption = "Apperture", .field = 17, .columns = k_sheet_right, .dy = 10},
};

constexpr Item_Sheet_Row k_map_rows[] = {
    {.caption = "Reference", .field = 0, .dy = 0, .lines = 2},
    {.caption = "Category", .field = 7, .dy = 4},
    {.caption = "Period", .field = 17, .columns = k_sheet_right, .dy = 4},
    {.caption = "Style", .field = 11, .dy = 6},
    {.caption = "Maker", .field = 12, .columns = k_sheet_right, .dy = 6},
    {.caption = "Size", .field = 9, .dy = 8},
    {.caption = "Scale", .field = 13, .columns = k_sheet_right, .dy = 8},
    {.caption = "Condition", .field = 14, .dy = 10},
    {.caption = "Location", .field = 15, .columns = k_sheet_full, .dy = 12},
};

constexpr Sheet_Section k_photo_sections[] = {
    {"Story : ", 5, "End of Story"},
};

constexpr Sheet_Section k_map_sections[] = {
    {"Description : ", 42, "End of Description"},
    {"Marks : ", 4, "End of Marks"},
    {"Materials : ", 3, "End of Materials"},
    {"Provenance : ", 6, "End of Provenance"},
    {"Memo : ", 5, "End of Memo"},
    {"History", 19, "End of History"},
};

constexpr Item_Sheet_Block k_blocks[] = {
    {"P", k_photo_rows, k_photo_sections},
    {"M", k_map_rows, k_map_sections},
};

} // namespace

std::span<const Item_Sheet_Block> Photo_Sheet_Blocks()
{
    return k_blocks;
}
