// The field blocks and detail sections of the book and free-form sheets.
// The book ends its block with a red line of three words (jacket, cover,
// edition); the free-form collection prints the captions the user gave its
// fields, leaving out a row whose caption is blank without closing the gap.

#include "reports/sheet_rows.h"

namespace {

using D = Sheet_Decoding;

// The word line's cells: no caption, the value 5 before the next stop.
constexpr Sheet_Columns k_word1{2, 2, 3, 0, -5};
constexpr Sheet_Columns k_word2{3, 3, 4, 0, -5};
constexpr Sheet_Columns k_word3{4, 4, 5, 0, -5};
constexpr quint32 k_red = 255;

constexpr Item_Sheet_Row k_book_rows[] = {
    {.caption = "ISBN", .field = 9, .dy = 0},
    {.caption = "Author", .field = 3, .columns = k_sheet_right, .dy = 4},
    {.caption = "Publisher", .field = 4, .dy = 4},
    {.caption = "Subject", .field = 5, .columns = k_sheet_right, .dy = 6},
    {.caption = "Genre", .field = 14, .dy = 6},
    {.caption = "Book Condition", .field = 21, .columns = k_sheet_right, .dy = 8},
    {.caption = "Cover Condition", .field = 17, .dy = 8},
    {.caption = "Location", .field = 6, .columns = k_sheet_right, .dy = 10},
    {.caption = "Series Info", .field = 10, .dy = 10},
    {.caption = "Published", .field = 11, .dy = 12},
    {.caption = "Signature", .field = 20, .columns = k_sheet_right, .dy = 12},
    {.caption = "Pages", .field = 24, .dy = 14},
    {.caption = "Edition", .field = 26, .columns = k_sheet_right, .dy = 14},
    {.caption = "Printing", .field = 31, .dy = 16},
    {.caption = "",
     .field = -1,
     .decoding = D::Jacket,
     .columns = k_word1,
     .dy = 18,
     .colour = k_red},
    {.caption = "",
     .field = 18,
     .decoding = D::Cover,
     .columns = k_word2,
     .dy = 18,
     .colour = k_red},
    {.caption = "",
     .field = -1,
     .decoding = D::Edition,
     .columns = k_word3,
     .dy = 18,
     .colour = k_red},
};

// User field 7 comes last, alone on its line.
constexpr Item_Sheet_Row k_free_rows[] = {
    {.caption = "Reference", .field = 0, .dy = 0, .lines = 2},
    {.caption = "Collection", .field = 11, .dy = 4},
    {.caption = "", .field = 9, .columns = k_sheet_right, .dy = 4, .user = 1},
    {.caption = "", .field = 10, .dy = 6, .user = 2},
    {.caption = "", .field = 15, .columns = k_sheet_right, .dy = 6, .user = 3},
    {.caption = "", .field = 20, .dy = 8, .user = 4},
    {.caption = "", .field = 12, .columns = k_sheet_right, .dy = 8, .user = 5},
    {.caption = "", .field = 14, .dy = 10, .user = 6},
    {.caption = "Location", .field = 13, .columns = k_sheet_right, .dy = 10},
    {.caption = "", .field = 17, .dy = 12, .user = 8},
    {.caption = "", .field = 16, .columns = k_sheet_right, .dy = 12, .user = 9},
    {.caption = "", .field = 18, .dy = 14, .user = 7},
};

// The book's "End of Condition" has no trailing blank; "History" no colon.
constexpr Sheet_Section k_book_sections[] = {
    {"Contents : ", 12, "End of Contents"},   {"Description : ", 13, "End of Description"},
    {"Condition : ", 15, "End of Condition"}, {"Memo : ", 16, "End of Memo"},
    {"History", 19, "End of History"},
};

} // namespace

std::span<const Item_Sheet_Block> Book_Sheet_Blocks()
{
    static const Item_Sheet_Block blocks[] = {
        {"B", k_book_rows, k_book_sections},
        {"MY", k_free_rows, Art_Sheet_Sections()},
    };
    return blocks;
}
