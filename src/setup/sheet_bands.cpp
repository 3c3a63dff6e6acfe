/*
 * Turns a click on a design sheet into a design number. Sheet_Design_At looks x up in a list of
 * column bands and y in a list of row bands, then joins the two indexes into one number. Numbers
 * run down a column before moving to the next, except in the single top row of mode 4. A click
 * between the bands ends in the fallback of the row that Sheet_Mode finds. Nothing is kept between
 * calls.
 */
#include "setup/sheet_bands.h"

#include <array>

namespace {

// The rows stand in mode order, because Sheet_Mode indexes them with mode - 1.
constexpr std::array<Sheet_Mode_Info, 5> k_modes = {{
    {19, "schema", "BackSel", "Please Click to Select the desired Background"},
    {13, "gpics1", "FrameSel",
     "Please Click to Select Frame. All Frames will be shown in equal width"},
    {3, "boxT", "BorderSel",
     "Please Click to Select a Border. All Borders will be shown in equal width"},
    {3, "dframe", "DiaSel", "Please Click to Select the Dialog Frame"},
    {25, "diabk", "DiaColSel", "Please Click to Select a Dialog Background."},
}};

struct Band {
    double low;
    double high;
};

// The index (from 0) of the first band holding v, after scaling its bounds by
// factor; -1 when none does.
template <size_t N> int band_of(const std::array<Band, N> &bands, double v, double factor)
{
    // The first match wins, and a value in a gap, such as 2400 between the first two background
    // columns, matches none.
    for (size_t i = 0; i < N; ++i)
        if (v >= bands[i].low * factor && v <= bands[i].high * factor)
            return int(i);
    return -1;
}

constexpr std::array<Band, 6> k_back_cols = {
    {{630, 2265}, {2625, 4275}, {4665, 6255}, {6660, 8235}, {8640, 10260}, {10665, 12255}}};
constexpr std::array<Band, 4> k_back_rows = {
    {{2550, 4140}, {4440, 6000}, {6360, 7950}, {8280, 9840}}};
constexpr std::array<Band, 6> k_frame_cols = {
    {{1005, 2400}, {2940, 4350}, {4875, 6255}, {6795, 8175}, {8730, 10095}, {10620, 12015}}};
constexpr std::array<Band, 4> k_frame_rows = {
    {{2685, 4080}, {4590, 6015}, {6510, 7905}, {8430, 9855}}};
constexpr std::array<Band, 2> k_border_cols = {{{3000, 6000}, {7000, 10000}}};
constexpr std::array<Band, 3> k_border_rows = {{{3500, 5000}, {5500, 7000}, {7500, 9000}}};
constexpr std::array<Band, 2> k_diaback_cols = {{{1800, 6200}, {6800, 12000}}};
constexpr std::array<Band, 3> k_diaback_rows = {{{2500, 5000}, {5100, 7590}, {7600, 11000}}};

std::array<Band, 6> dia_top_cols()
{
    std::array<Band, 6> b{};
    for (int d = 1; d <= 6; ++d)
        b[size_t(d - 1)] = {1850.0 * d - 750, 1850.0 * d + 786};
    return b;
}
std::array<Band, 4> dia_grid_cols()
{
    std::array<Band, 4> b{};
    for (int c = 0; c < 4; ++c)
        b[size_t(c)] = {1600.0 + 2816 * c, 1600.0 + 2816 * c + 1536}; // 1.28 x (1250 + 2200c)
    return b;
}
// r counts from 1, so the first row is 4352 to 5888, clear of the top row, which ends at 4036.
std::array<Band, 3> dia_grid_rows()
{
    std::array<Band, 3> b{};
    for (int r = 1; r <= 3; ++r)
        b[size_t(r - 1)] = {2560.0 + 1792 * r, 2560.0 + 1792 * r + 1536}; // 1.28 x (2000 + 1400r)
    return b;
}

} // namespace

const Sheet_Mode_Info *Sheet_Mode(int mode)
{
    if (mode < 1 || mode > 5)
        return nullptr;
    return &k_modes[size_t(mode - 1)];
}

int Sheet_Design_At(int mode, double x, double y, double scale_x, double scale_y, bool *missed)
{
    const Sheet_Mode_Info *info = Sheet_Mode(mode);
    if (missed)
        *missed = false;
    if (!info)
        return 0;
    int design = 0;
    switch (mode) {
    case 1: {
        // With factors of 1, x = 3000 and y = 5000 fall in column 1 and row 1, giving 1 * 4 + 1 +
        // 1 = 6.
        const int c = band_of(k_back_cols, x, scale_x), r = band_of(k_back_rows, y, scale_y);
        if (c >= 0 && r >= 0)
            design = c * 4 + r + 1;
        break;
    }
    case 2: {
        const int c = band_of(k_frame_cols, x, scale_x), r = band_of(k_frame_rows, y, scale_y);
        if (c >= 0 && r >= 0)
            design = c * 4 + r + 1;
        break;
    }
    case 3: {
        const int c = band_of(k_border_cols, x, scale_x), r = band_of(k_border_rows, y, scale_y);
        if (c >= 0 && r >= 0)
            design = 3 * c + r + 1;
        break;
    }
    case 4:
        // The top row is judged first, by its height alone (bounds excluded);
        // everything else by the grid.
        if (y > 2500 * scale_y && y < 4036 * scale_y) {
            const int c = band_of(dia_top_cols(), x, scale_x);
            if (c >= 0)
                design = c + 1;
        } else {
            // The top row holds designs 1 to 6, so the grid goes on from 7: column 1, row 1 gives
            // 3 + 2 + 6 = 11.
            const int c = band_of(dia_grid_cols(), x, scale_x);
            const int r = band_of(dia_grid_rows(), y, scale_y);
            if (c >= 0 && r >= 0)
                design = 3 * c + (r + 1) + 6;
        }
        break;
    case 5: {
        // This sheet divides the click by the factors instead.
        const int c = band_of(k_diaback_cols, x / scale_x, 1.0);
        const int r = band_of(k_diaback_rows, y / scale_y, 1.0);
        // Column 0, row 0 is design 25; column 1, row 2 is design 30.
        if (c >= 0 && r >= 0)
            design = 3 * c + r + 25;
        break;
    }
    }
    // Samples are numbered above 0, so 0 can mean no hit. In mode 5 the fallback 25 is also the
    // first sample, and only missed tells the two apart.
    if (design == 0) {
        if (missed)
            *missed = true;
        return info->fallback;
    }
    return design;
}
