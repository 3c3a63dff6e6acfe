#include "shell/open_forms.h"

#include "platform/window_owner.h"
#include "store/state/menu_state.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// A window a user could be working in: shown, not a popup, tool tip or
// splash.
bool is_form(const QWidget *w)
{
    if (!w || !w->isWindow() || !w->isVisible())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

// Closes w; true when it went (its Quit may hide it and delete it later).
bool close_one(QWidget *w)
{
    QPointer<QWidget> form = w;
    form->close();
    return !form || !form->isVisible();
}

} // namespace

QWidget *Owner_Window(const QWidget *w)
{
    if (w->parentWidget())
        return w->parentWidget()->window();
    const QWindow *handle = w->windowHandle();
    const QWindow *owner = handle ? handle->transientParent() : nullptr;
    if (!owner)
        return nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowHandle() == owner)
            return top;
    return nullptr;
}

void Take_Owner(QWidget *window, QWidget *owner)
{
    QWidget *const top = owner ? owner->window() : nullptr;
    // Native windows on both sides, so that one can own the other and take
    // its place in the stacking before it is first shown.
    window->winId();
    if (top && top != window)
        top->winId();
    QWindow *const over = top && top != window ? top->windowHandle() : nullptr;
    if (QWindow *handle = window->windowHandle()) {
        handle->setTransientParent(over);
        // Qt tells the window manager of the owner of a dialog only.
        if (window->windowType() == Qt::Window)
            Mark_Window_Owner(handle, over);
    }
    window->raise();
}

bool Close_Owned_Windows(QWidget *owner)
{
    QList<QPointer<QWidget>> owned;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != owner && is_form(w) && Owner_Window(w) == owner)
            owned << w;
    for (const QPointer<QWidget> &w : std::as_const(owned))
        if (w && is_form(w) && !close_one(w))
            return false;
    return true;
}

bool Close_Open_Forms(QWidget *keep)
{
    QWidget *const menu = G_Main_Menu.data();
    QWidget *const kept = keep ? keep->window() : nullptr;
    // The forms opened from the main menu or on their own; those owned by one
    // of them go with it.
    QList<QPointer<QWidget>> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == menu || w == kept || !is_form(w))
            continue;
        const QWidget *owner = Owner_Window(w);
        if (!owner || owner == menu)
            open << w;
    }
    for (const QPointer<QWidget> &w : std::as_const(open)) {
        if (!w || !is_form(w))
            continue;
        if (!Close_Owned_Windows(w) || !close_one(w))
            return false;
    }
    return true;
}
