#include "controls/zel_control.h"

#include <QApplication>
#include <QPalette>

Zel_Control::Zel_Control(QWidget *parent) : QWidget(parent)
{
}

QFont Zel_Control::Ambient_Font() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

QColor Ole_Colour(quint32 value)
{
    if (value & 0x80000000u) {
        // The system colours the forms use, taken from the application palette.
        const QPalette pal = QApplication::palette();
        switch (value & 0xFF) {
        case 5: // window background
            return pal.color(QPalette::Base);
        case 8:  // window text
        case 18: // button text
            return pal.color(QPalette::Text);
        case 15: // button face
            return pal.color(QPalette::Button);
        case 13: // highlight
            return pal.color(QPalette::Highlight);
        case 14: // highlighted text
            return pal.color(QPalette::HighlightedText);
        case 17: // grey text
            return pal.color(QPalette::Disabled, QPalette::Text);
        default:
            return pal.color(QPalette::Window);
        }
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

int Button_Code(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int Shift_Code(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}
