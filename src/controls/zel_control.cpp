/*
 * Helpers the controls share: the host's font, stored colours turned into a QColor, Qt's button
 * and modifier flags summed into one number (left with middle gives 5), and a walk up the parents.
 */
#include "controls/zel_control.h"

#include "platform/ole_color.h"

#include <QApplication>

Zel_Control::Zel_Control(QWidget *parent) : QWidget(parent)
{
}

QFont Zel_Control::Ambient_Font() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

QColor Ole_Colour(quint32 value)
{
    // One translation of stored colours for the whole program.
    return translateOleColor(value);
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

bool Inside_Zel_Control(const QWidget *w, const QWidget *form)
{
    // Starts at the parent, so a control placed directly on the form gives false though it is a
    // Zel_Control itself; a null w gives false too.
    for (const QWidget *p = w ? w->parentWidget() : nullptr; p && p != form; p = p->parentWidget())
        if (qobject_cast<const Zel_Control *>(p))
            return true;
    return false;
}
