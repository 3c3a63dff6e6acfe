#include "platform/ole_color.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The system colours by their index, taken from the desktop's palette where it
// has a counterpart. The rest have no palette role to follow, so each is a
// fixed colour, the same on every desktop, that a design naming it looks right
// with.
struct System_Colour {
    int role;    // a QPalette::ColorRole, or -1 for the fixed colour
    QRgb colour; // used when role is -1
};

constexpr int k_fixed = -1;

constexpr System_Colour k_system_colours[] = {
    {k_fixed, qRgb(212, 208, 200)}, // 0 scroll bar
    {k_fixed, qRgb(58, 110, 165)},  // 1 desktop
    {QPalette::Highlight, 0},       // 2 active caption
    {k_fixed, qRgb(128, 128, 128)}, // 3 inactive caption
    {QPalette::Window, 0},          // 4 menu
    {QPalette::Base, 0},            // 5 window
    {k_fixed, qRgb(0, 0, 0)},       // 6 window frame
    {QPalette::WindowText, 0},      // 7 menu text
    {QPalette::Text, 0},            // 8 window text
    {QPalette::HighlightedText, 0}, // 9 caption text
    {QPalette::Window, 0},          // 10 active border
    {QPalette::Window, 0},          // 11 inactive border
    {QPalette::Dark, 0},            // 12 application workspace
    {QPalette::Highlight, 0},       // 13 highlight
    {QPalette::HighlightedText, 0}, // 14 highlighted text
    {QPalette::Button, 0},          // 15 button face
    {QPalette::Dark, 0},            // 16 button shadow
    {QPalette::PlaceholderText, 0}, // 17 grey text
    {QPalette::ButtonText, 0},      // 18 button text
    {k_fixed, qRgb(212, 208, 200)}, // 19 inactive caption text
    {QPalette::Light, 0},           // 20 button highlight
    {QPalette::Shadow, 0},          // 21 dark 3-D shadow
    {QPalette::Midlight, 0},        // 22 3-D light
    {QPalette::ToolTipText, 0},     // 23 tool tip text
    {QPalette::ToolTipBase, 0},     // 24 tool tip back
    {k_fixed, qRgb(192, 192, 192)}, // 25 unused
    {QPalette::Link, 0},            // 26 hot-tracked item
    {k_fixed, qRgb(166, 202, 240)}, // 27 active caption gradient
    {k_fixed, qRgb(192, 192, 192)}, // 28 inactive caption gradient
    {QPalette::Highlight, 0},       // 29 menu highlight
    {QPalette::Window, 0},          // 30 menu bar
};

} // namespace

QColor translateOleColor(quint32 ole)
{
    if ((ole & 0xFF000000u) == 0x80000000u) {
        const quint32 index = ole & 0x00FFFFFFu;
        if (index >= std::size(k_system_colours))
            return QColor(Qt::black);
        const System_Colour &c = k_system_colours[index];
        if (c.role == k_fixed)
            return QColor(c.colour);
        return QGuiApplication::palette().color(QPalette::ColorRole(c.role));
    }
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

quint32 oleColorFromColor(const QColor &colour)
{
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}
