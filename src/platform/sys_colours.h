#pragma once

#include <QtGlobal>

// The colours the program's own menus are drawn in, addressed like the
// desktop's system colours (values 0x00BBGGRR). Setting one changes the
// palettes of the program's menu bars and menus only, never the desktop's.
namespace sysColours {

enum Element {
    MenuBar,       // the menu bar's ground
    Menu,          // a drop-down menu's ground
    MenuText,      // menu item text
    MenuHilight,   // the selected item's ground
    HighlightText, // the selected item's text
    BtnFace,       // button faces inside menus
    GrayText       // disabled item text
};

quint32 get(Element element);
void set(Element element, quint32 bgr);

} // namespace sysColours
