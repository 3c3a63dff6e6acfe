/*
 * Reads and changes the colours of menus and menu bars through the palettes QApplication keeps for
 * each widget class. get() packs one palette role into a number; set() unpacks the number, edits
 * copies of both palettes and hands them back to QApplication, without which nothing would change.
 */
#include "platform/sys_colours.h"

#include <QApplication>
#include <QPalette>

namespace {

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is ignored.
QColor from_bgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 to_bgr(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

const char *k_menu = "QMenu";
const char *k_bar = "QMenuBar";

} // namespace

namespace sysColours {

quint32 get(Element element)
{
    const QPalette menu = QApplication::palette(k_menu);
    const QPalette bar = QApplication::palette(k_bar);
    switch (element) {
    case MenuBar:
        return to_bgr(bar.color(QPalette::Window));
    case Menu:
        return to_bgr(menu.color(QPalette::Window));
    case MenuText:
        return to_bgr(menu.color(QPalette::Active, QPalette::WindowText));
    case MenuHilight:
        return to_bgr(menu.color(QPalette::Active, QPalette::Highlight));
    case HighlightText:
        return to_bgr(menu.color(QPalette::Active, QPalette::HighlightedText));
    case BtnFace:
        return to_bgr(menu.color(QPalette::Button));
    case GrayText:
        return to_bgr(menu.color(QPalette::Disabled, QPalette::WindowText));
    }
    // Reached only by a value outside the enum, which reads as black.
    return 0;
}

void set(Element element, quint32 bgr)
{
    const QColor c = from_bgr(bgr);
    QPalette menu = QApplication::palette(k_menu);
    QPalette bar = QApplication::palette(k_bar);
    // The Disabled group is left out, so that setting MenuText or a highlight colour does not
    // overwrite what GrayText set.
    auto both_groups = [&c](QPalette &p, QPalette::ColorRole role) {
        p.setColor(QPalette::Active, role, c);
        p.setColor(QPalette::Inactive, role, c);
    };
    switch (element) {
    case MenuBar:
        // setColor without a group writes the Active, Inactive and Disabled groups alike.
        bar.setColor(QPalette::Window, c);
        bar.setColor(QPalette::Button, c);
        break;
    case Menu:
        menu.setColor(QPalette::Window, c);
        menu.setColor(QPalette::Base, c);
        break;
    case MenuText:
        // Text and ButtonText follow WindowText, the one get() reads back, so the item text is the
        // same whichever of these roles it is drawn with.
        for (QPalette *p : {&menu, &bar}) {
            both_groups(*p, QPalette::WindowText);
            both_groups(*p, QPalette::Text);
            both_groups(*p, QPalette::ButtonText);
        }
        break;
    case MenuHilight:
        both_groups(menu, QPalette::Highlight);
        both_groups(bar, QPalette::Highlight);
        break;
    case HighlightText:
        both_groups(menu, QPalette::HighlightedText);
        both_groups(bar, QPalette::HighlightedText);
        break;
    case BtnFace:
        menu.setColor(QPalette::Button, c);
        break;
    case GrayText:
        for (QPalette *p : {&menu, &bar}) {
            p->setColor(QPalette::Disabled, QPalette::WindowText, c);
            p->setColor(QPalette::Disabled, QPalette::Text, c);
            p->setColor(QPalette::Disabled, QPalette::ButtonText, c);
        }
        break;
    }
    QApplication::setPalette(menu, k_menu);
    QApplication::setPalette(bar, k_bar);
}

} // namespace sysColours
