/*
 * Works on Qt's stack of override cursors, pushing the wait cursor only when it is not already on
 * top.
 */
#include "platform/busy_pointer.h"

#include <QCursor>
#include <QGuiApplication>

void Busy_Pointer()
{
    if (!Pointer_Is_Busy())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void Normal_Pointer()
{
    // Empties the whole stack, so override cursors set elsewhere go too.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool Pointer_Is_Busy()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}
