#include "platform/window_owner.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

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

} // namespace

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
