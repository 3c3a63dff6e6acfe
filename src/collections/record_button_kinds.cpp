#include "collections/record_button_kinds.h"

namespace {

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
     false,
     {{301, 3, 6}, {302, 5, 1}, {303, 2, 3}, {304, 1, 5}, {305, 4, 4}, {306, 6, 7}, {307, 7, 8}}},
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
     false,
     {{301, 1, 3}, {302, 2, 4}, {303, 3, 6}, {304, 4, 1}, {305, 5, 5}, {306, 6, 7}}},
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
     true,
     {{301, 1, 1}, {302, 2, 3}, {303, 3, 4}, {304, 4, 6}, {305, 5, 5}}},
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
     false,
     {{301, 1, 2}, {302, 2, 4}, {303, 3, 7}, {304, 4, 5}, {305, 7, 8}, {306, 5, 6}}},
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
     false,
     {{301, 1, 3}, {302, 2, 2}, {303, 3, 4}, {304, 5, 6}, {305, 4, 5}}},
};

} // namespace

const Record_Button_Kind *Find_Record_Button_Kind(const QString &code)
{
    for (const Record_Button_Kind &k : k_rows)
        if (code == QLatin1String(k.code))
            return &k;
    return nullptr;
}
