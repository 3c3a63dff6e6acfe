/*
 * Looks up what a colour scheme number selects, from a constant table of 24 rows. Scheme turns any
 * number into a row, and the dark test and both caption colours go through it, so they agree for
 * numbers outside the table too. Skin_Is_Light uses button skin numbers, which are separate from
 * scheme numbers.
 */
#include "dressing/schemes.h"

namespace {

// Most schemes share one of these three rows. The two light ones differ only in separator and
// front picture.
constexpr Scheme_Row light_w{false, 2, "SepW", "WFrame", "GBU", "GBD", "GBDis", 2};
constexpr Scheme_Row light_g{false, 2, "SepG", "WFrame", "GBU", "GBD", "GBDis", 3};
constexpr Scheme_Row dark_b{true, 3, "SepB", "BFrame", "BBU", "BBD", "BBDis", 1};

// Scheme n sits at index n - 1, so the order of the rows matters.
constexpr Scheme_Row k_rows[24] = {
    light_w,                                                // 1
    dark_b,                                                 // 2
    dark_b,                                                 // 3
    light_g,                                                // 4
    {false, 2, "SepG", "WFrame", "BBU", "BBD", "BBDis", 3}, // 5: grey separator, dark faces
    light_w,                                                // 6
    light_w,                                                // 7
    dark_b,                                                 // 8
    dark_b,                                                 // 9
    light_w,                                                // 10
    dark_b,                                                 // 11
    dark_b,                                                 // 12
    dark_b,                                                 // 13
    light_g,                                                // 14
    light_g,                                                // 15
    light_g,                                                // 16
    light_g,                                                // 17
    light_w,                                                // 18
    light_w,                                                // 19
    light_w,                                                // 20
    light_w,                                                // 21
    light_w,                                                // 22
    dark_b,                                                 // 23
    {false, 2, "SepB", "BFrame", "BBU", "BBD", "BBDis", 1}, // 24: light captions, dark menu
};

} // namespace

Scheme_Row Scheme(int n)
{
    // Scheme 24 itself has light captions, so its row is copied and the copy made dark, with the
    // toggle face of the other dark rows. Scheme 25 is therefore dark while 24 is not.
    if (n > 24) {
        Scheme_Row r = k_rows[23];
        r.dark = true;
        r.toggle_on_face = 3;
        return r;
    }
    return k_rows[n < 1 ? 0 : n - 1];
}

bool Scheme_Is_Dark(int n)
{
    return Scheme(n).dark;
}

// Red is the low byte: 0xD0FFFF is full red and green with blue at D0. Code expecting 0xRRGGBB
// must swap the two ends.
quint32 Scheme_Fore(int n)
{
    return Scheme_Is_Dark(n) ? k_caption_dark_fore : 0x000000;
}

quint32 Scheme_Shadow(int n)
{
    return Scheme_Is_Dark(n) ? 0x000000 : 0xFFFFFF;
}

// A number outside the listed skins, 0 and negatives included, counts as not light.
bool Skin_Is_Light(int style)
{
    return (style >= 1 && style <= 12) || style == 16 || style == 25 || style == 27;
}
