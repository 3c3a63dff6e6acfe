/*
 * Finds, by kind code, the constant row that holds the record picker's columns, the control
 * focused after a new record and the details form's name.
 */
#include "collections/record_button_kinds.h"

namespace {

// In a column, {"Cat & No", 15, 4, 130} makes find_record join Fields[15], a blank and Fields[4],
// placed at 130 times G_Scale_X.
constexpr Record_Button_Kind k_rows[] = {
    {"S",
     {{"Cat No", 4, -1, 100},
      {"Country", 7, -1, 2500},
      {"Denomination", 10, -1, 5000},
      {"Date", 11, -1, 7500},
      {"Type", 9, -1, 10000}},
     "Text1(0)",
     "Comment",
     true,
     false,
     false,
     false},
    {"C",
     {{"Cat No", 4, -1, 130},
      {"Country", 7, -1, 1900},
      {"Denomination", 10, -1, 5100},
      {"Date", 11, -1, 8300},
      {"Type", 9, -1, 10200}},
     "Combo1",
     "Comment",
     false,
     false,
     true,
     false},
    {"N",
     {{"Cat & No", 15, 4, 130},
      {"Country", 7, -1, 2800},
      {"Denomination", 10, -1, 5500},
      {"Date", 11, -1, 8300},
      {"Type", 9, -1, 10200}},
     "Text1(0)",
     "Comment",
     false,
     false,
     false,
     true},
    {"K",
     {{"Title", 10, -1, 130},
      {"Pattern", 24, -1, 4200},
      {"Creator", 3, -1, 5700},
      {"Logo", 4, -1, 7700},
      {"Year", 21, -1, 9900}},
     "Text1(1)",
     "Comment2",
     false,
     true,
     false,
     false},
    {"A",
     {{"Caption", 10, -1, 130},
      {"Reference", 0, -1, 4200},
      {"Category", 7, -1, 5700},
      {"Style", 11, -1, 7700},
      {"Size", 9, -1, 9900}},
     "Text1(0)",
     "Comment",
     false,
     false,
     false,
     false},
};

} // namespace

// The comparison is case-sensitive, so "s" does not find "S". The row returned is static and not
// the caller's to delete.
const Record_Button_Kind *Find_Record_Button_Kind(const QString &code)
{
    for (const Record_Button_Kind &k : k_rows)
        if (code == QLatin1String(k.code))
            return &k;
    // A code without a row, such as "P", ends here, so callers must test the result.
    return nullptr;
}
