#include "platform/window_owner.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <xcb/xcb.h>

namespace {

// Writes the owner of its window again each time the window is shown: Qt
// clears WM_TRANSIENT_FOR of a normal window as it shows it, so the owner is
// written once that show is done (a window manager follows the change).
class Owner_Mark : public QObject {
public:
    Owner_Mark(QWindow *window, xcb_connection_t *c) : QObject(window), window_(window), c_(c)
    {
        window->installEventFilter(this);
    }
    QPointer<QWindow> owner;

    void write() const
    {
        const auto w = xcb_window_t(window_->winId());
        if (owner) {
            const auto over = xcb_window_t(owner->winId());
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR,
                                XCB_ATOM_WINDOW, 32, 1, &over);
        } else {
            xcb_delete_property(c_, w, XCB_ATOM_WM_TRANSIENT_FOR);
        }
        xcb_flush(c_);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                this, [this] { write(); }, Qt::QueuedConnection);
        return false;
    }

private:
    QWindow *window_;
    xcb_connection_t *c_;
};

bool on_show(const QWindow *w)
{
    return w->isVisible() && !(w->windowStates() & Qt::WindowMinimized) &&
           (w->type() == Qt::Window || w->type() == Qt::Dialog);
}

// The window a window manager keeps on top of w: the last of its owned
// windows on show, and so on down the owners' line.
QWindow *top_of(QWindow *w)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (qsizetype depth = 0; depth < windows.size(); ++depth) {
        QWindow *owned = nullptr;
        for (QWindow *o : windows)
            if (o != w && o->transientParent() == w && on_show(o))
                owned = o;
        if (!owned)
            break;
        w = owned;
    }
    return w;
}

class Restored_Window_Keys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (!watched->isWindowType())
            return false;
        auto *w = static_cast<QWindow *>(watched);
        if (e->type() == QEvent::WindowStateChange) {
            const auto *change = static_cast<QWindowStateChangeEvent *>(e);
            if ((change->oldState() & Qt::WindowMinimized) && on_show(w))
                give_keys_to_top_of(w);
        } else if (e->type() == QEvent::Expose) {
            // A window on show that the window manager takes off the screen
            // (minimised, or on another desktop) and puts back is mapped
            // again. That is told even where its state change is not: a
            // program busy while the user minimised it and brought it back
            // reads the window's state only once it is back, as it was.
            if (!w->isExposed()) {
                if (w->isVisible() && !away_.contains(w))
                    away_ << w;
            } else if (away_.removeAll(w) > 0 && on_show(w)) {
                give_keys_to_top_of(w);
            }
            away_.removeAll(nullptr);
        }
        return false;
    }

private:
    // Asked for every time, whatever window Qt counts as active: Qt keeps a
    // minimised window as its focus window for a moment after the X server
    // took the keys from it, and the window manager's activation of the
    // owner may reach us only after this. The request answers the window
    // manager's un-minimise, so it takes it after the activation it made
    // with it. The windows of a line may come back in any order; the last
    // one asks for the top of the line.
    void give_keys_to_top_of(QWindow *w)
    {
        QMetaObject::invokeMethod(
            this,
            [w = QPointer<QWindow>(w)] {
                if (w && on_show(w))
                    top_of(w)->requestActivate();
            },
            Qt::QueuedConnection);
    }

    // Windows on show that are off the screen: their next expose is a return.
    QList<QPointer<QWindow>> away_;
};

} // namespace

void Install_Restored_Window_Keys()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    for (QObject *child : app->children())
        if (dynamic_cast<Restored_Window_Keys *>(child))
            return;
    app->installEventFilter(new Restored_Window_Keys(app));
}

void Mark_Window_Owner(QWindow *window, QWindow *owner)
{
    // Only the X platform plugin's connection is a display's (the headless
    // one may answer with none).
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    Owner_Mark *mark = nullptr;
    for (QObject *child : window->children())
        if (auto *m = dynamic_cast<Owner_Mark *>(child))
            mark = m;
    if (!mark)
        mark = new Owner_Mark(window, x11->connection());
    mark->owner = owner;
    mark->write();
}
