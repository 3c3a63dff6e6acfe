/*
 * Works out the printed line's width in twips: 12240 gives 9360, while 8000 gives 9024.
 */
#include "platform/printer_width.h"

namespace {

constexpr int k_margin = 1440;
constexpr int k_narrowest = 6000;
constexpr int k_fallback = 9024;

} // namespace

int Printer_Line_Width(int paper_twips)
{
    const int width = paper_twips - 2 * k_margin;
    return width < k_narrowest ? k_fallback : width;
}
