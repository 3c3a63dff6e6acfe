/*
 * Swaps the system's menu colours for those of the current scheme and back. Save_SysColors copies
 * the present colours into globals, and Set_SysColors either applies a table row or writes those
 * globals back. The save must therefore come before the first apply, or the originals are lost.
 */
#include "dressing/menu_colours.h"

#include "platform/sys_colours.h"
#include "store/state/dressing_state.h"
#include "store/state/shell_state.h"

namespace {

struct Menu_Row {
    quint32 colour;
    bool light_text;
};

constexpr Menu_Row k_menus[24] = {
    {0xB1F9FF, false}, {0x606060, true},  {0xD00700, true},  {0xD0E0F0, false}, {0xFFC789, false},
    {0xFFFFFF, false}, {0xE8FFFC, false}, {0x176C90, true},  {0xA03101, true},  {0xFFFFFF, false},
    {0x040404, true},  {0x507030, true},  {0x406040, true},  {0xC0C0C0, false}, {0xDAC4C0, false},
    {0xD18E60, false}, {0xADC03C, false}, {0xFFFFFF, false}, {0xF0F0F0, false}, {0xFFDAFF, false},
    {0xFFD8FF, false}, {0x60E4FF, false}, {0x20589A, true},  {0x14B8E8, false},
};

} // namespace

long long Scheme_Menu_Colour(int n)
{
    // Row n - 1 belongs to scheme n. The result is wider than the 32-bit colour, so -1 can't be
    // mistaken for one, while black, 0, stays a valid colour.
    return n >= 1 && n <= 24 ? (long long)k_menus[n - 1].colour : -1;
}

bool Scheme_Menu_Light_Text(int n)
{
    return n >= 1 && n <= 24 ? k_menus[n - 1].light_text : true;
}

void Save_SysColors()
{
    using namespace sysColours;
    G_Col_MenuBar = get(MenuBar);
    G_Col_Menu = get(Menu);
    G_Col_MenuText = get(MenuText);
    G_Col_MenuHi = get(MenuHilight);
    G_Col_HiText = get(HighlightText);
    G_Col_BtnFace = get(BtnFace);
}

void Set_SysColors(bool apply)
{
    using namespace sysColours;
    if (apply) {
        const long long colour = Scheme_Menu_Colour(G_Schema);
        // Without a colour of its own a scheme leaves Menu and MenuBar as they are, but the text,
        // highlight and button colours below are still set.
        if (colour >= 0) {
            set(Menu, quint32(colour));
            set(MenuBar, quint32(colour));
        }
        // The highlight is the reverse of the text: light menus text is white, and a chosen entry
        // is black on white.
        const bool light = Scheme_Menu_Light_Text(G_Schema);
        set(MenuText, light ? 0xFFFFFF : 0x000000);
        set(HighlightText, light ? 0x000000 : 0xFFFFFF);
        set(MenuHilight, light ? 0xFFFFFF : 0x000000);
        set(BtnFace, 0xF0F0F0);
        return;
    }
    set(MenuBar, G_Col_MenuBar);
    set(Menu, G_Col_Menu);
    set(MenuText, G_Col_MenuText);
    set(HighlightText, G_Col_HiText);
    set(MenuHilight, G_Col_MenuHi);
    set(BtnFace, G_Col_BtnFace);
}

void Restore_SysColors()
{
    // Only GrayText changes in the system here, and Set_SysColors(false) does not undo it. The
    // other values wait in the globals for that call.
    sysColours::set(sysColours::GrayText, 0xC0C0C0);
    G_Col_MenuBar = 0xE0E0E0;
    G_Col_Menu = 0xFFFFFF;
    G_Col_MenuText = 0;
    G_Col_HiText = 0xFFFFFF;
    G_Col_MenuHi = 0;
    G_Col_BtnFace = 0xE0E0E0;
}
