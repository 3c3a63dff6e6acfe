// The field blocks and detail sections of the stamp, coin and currency
// sheets. The three kinds share a slot layout and differ in captions, rows
// and places: the stamp block starts 2 higher, the note's reference may take
// two lines and its condition lives in Fields(3).

#include "reports/sheet_rows.h"

namespace {

using D = Sheet_Decoding;

// Every dy counts from Sheet_X(6), which is 53, so this block runs from y 51 (dy -2) to 69 (dy 16)
// and ends above the value block's top at 72. Two rows share a dy where one takes the left columns
// and the other k_sheet_right; a row with k_sheet_full needs the line to itself. "Hinged" repeats
// field 0, but its decoding takes the word from Kind_Flag1, not from the reference.
constexpr Item_Sheet_Row k_stamp_rows[] = {
    {.caption = "Reference", .field = 0, .dy = -2},
    {.caption = "Country", .field = 7, .dy = 0},
    {.caption = "Value", .field = 10, .columns = k_sheet_right, .dy = 0},
    {.caption = "Type", .field = 9, .dy = 2},
    {.caption = "Issue date", .field = 11, .columns = k_sheet_right, .dy = 2},
    {.caption = "Condition", .field = 15, .dy = 4},
    {.caption = "Grade", .field = 13, .columns = k_sheet_right, .dy = 4},
    {.caption = "Design", .field = 12, .columns = k_sheet_full, .dy = 6},
    {.caption = "Variety", .field = 14, .dy = 8},
    {.caption = "Perforations", .field = 16, .dy = 10},
    {.caption = "Watermark", .field = 17, .columns = k_sheet_right, .dy = 10},
    {.caption = "Location", .field = 6, .dy = 12},
    {.caption = "Gum Condition", .field = 5, .columns = k_sheet_right, .dy = 12},
    {.caption = "Post Mark Date", .field = 27, .dy = 14},
    {.caption = "Post Mark Place", .field = 29, .columns = k_sheet_right, .dy = 14},
    {.caption = "Post Mark Type", .field = 28, .dy = 16},
    {.caption = "Hinged", .field = 0, .decoding = D::Hinged, .columns = k_sheet_right, .dy = 16},
};

// A member's meaning depends on the kind: Fields(16) is the mint here, the perforations on a stamp
// and the printer on a note, so a caption and its field index must be changed together. Rows stand
// 2 percent apart, and the last, at dy 14, lands on y 67.
constexpr Item_Sheet_Row k_coin_rows[] = {
    {.caption = "Reference", .field = 0, .dy = 0},
    {.caption = "Country", .field = 7, .dy = 2},
    {.caption = "Value", .field = 10, .columns = k_sheet_right, .dy = 2},
    {.caption = "Type", .field = 9, .dy = 4},
    {.caption = "Issue Date", .field = 11, .columns = k_sheet_right, .dy = 4},
    {.caption = "Condition", .field = 15, .dy = 6},
    {.caption = "Location", .field = 6, .columns = k_sheet_right, .dy = 6},
    {.caption = "Variety", .field = 14, .columns = k_sheet_full, .dy = 8},
    {.caption = "Design", .field = 12, .columns = k_sheet_full, .dy = 10},
    {.caption = "Mint", .field = 16, .dy = 12},
    {.caption = "Mint Mark", .field = 17, .columns = k_sheet_right, .dy = 12},
    {.caption = "Mintage", .field = 13, .dy = 14},
    {.caption = "Coinage Metal", .field = 5, .columns = k_sheet_right, .dy = 14},
};

// The reference's second line needs the room at dy 2, so "Country" starts at dy 4; moving it up
// would print it over a long reference. The last row, at dy 16, lands on y 69, one step short of
// the value block at 72.
constexpr Item_Sheet_Row k_note_rows[] = {
    {.caption = "Reference", .field = 0, .dy = 0, .lines = 2},
    {.caption = "Country", .field = 7, .dy = 4},
    {.caption = "Denomination", .field = 10, .columns = k_sheet_right, .dy = 4},
    {.caption = "Type", .field = 9, .dy = 6},
    {.caption = "Condition", .field = 3, .columns = k_sheet_right, .dy = 6},
    {.caption = "Issue Date", .field = 11, .dy = 8},
    {.caption = "Location", .field = 6, .columns = k_sheet_right, .dy = 8},
    {.caption = "Variety", .field = 14, .columns = k_sheet_full, .dy = 10},
    {.caption = "Design", .field = 12, .columns = k_sheet_full, .dy = 12},
    {.caption = "Printer", .field = 16, .dy = 14},
    {.caption = "Watermark", .field = 17, .columns = k_sheet_right, .dy = 14},
    {.caption = "Serial No", .field = 5, .dy = 16},
    {.caption = "No Printed", .field = 13, .columns = k_sheet_right, .dy = 16},
};

// "Defects :" has no blank after its colon, "Memo : " has one.
constexpr Sheet_Section k_sections[] = {
    {"Defects :", 19, "End of Defects"},
    {"Memo : ", 18, "End of Memo"},
};

// Each entry gives kind code, rows and sections by position. The members left out keep their
// defaults: the value block is printed, and there is no variant, no drawing before the rows and no
// extra pages.
constexpr Item_Sheet_Block k_blocks[] = {
    {"S", k_stamp_rows, k_sections},
    {"C", k_coin_rows, k_sections},
    {"N", k_note_rows, k_sections},
};

} // namespace

// The span points into a constant table with static storage, so it stays valid for the whole run
// and nobody has to free it.
std::span<const Item_Sheet_Block> Coin_Sheet_Blocks()
{
    return k_blocks;
}
