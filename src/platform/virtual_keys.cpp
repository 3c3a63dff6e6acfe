#include "platform/virtual_keys.h"

#include <QAbstractNativeEventFilter>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

struct Key_Code {
    int qt_key;
    int code;
};
constexpr Key_Code k_codes[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},    {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},  {Qt::Key_Left, 37},    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},  {Qt::Key_Insert, 45},  {Qt::Key_Delete, 46},
};

} // namespace

int Virtual_Key_Code(const QKeyEvent *e)
{
    const int k = e->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    for (const Key_Code &c : k_codes)
        if (c.qt_key == k)
            return c.code;
    return 0;
}

int Shift_State(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

namespace {

bool alt_without_ctrl(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    return (m & Qt::AltModifier) && !(m & Qt::ControlModifier);
}

bool is_dead_key(int key)
{
    return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
}

// A widget that types what a key event carries (Qt's own mark for the
// boxes that take text: line and text edits, spin boxes, editable lists), or
// picks an entry by it (a list that is not editable; a list box picks none
// with Alt).
bool takes_text(const QObject *o)
{
    return (o->isWidgetType() &&
            static_cast<const QWidget *>(o)->testAttribute(Qt::WA_InputMethodEnabled)) ||
           qobject_cast<const QComboBox *>(o);
}

// Empties the text a key event carries; its key, modifiers and the rest stay
// for every key table the event still passes.
struct Key_Text : QKeyEvent {
    static void clear(QKeyEvent *e) { (e->*(&Key_Text::m_text)).clear(); }
};

// A menu bar's titles as the program's style draws them, with the title the
// keyboard is on marked as an open one is: after Alt pressed and let go
// alone the bar has the keys, and a style that marks only an open title
// would show no sign of it.
class Menu_Bar_Keys_Style : public QProxyStyle {
public:
    explicit Menu_Bar_Keys_Style(QStyle *base) : QProxyStyle(base) {}

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() &&
            (item->state & State_Selected)) {
            QStyleOptionMenuItem marked = *item;
            marked.state |= State_Sunken;
            QProxyStyle::drawControl(element, &marked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

class Alt_Key_Guard : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    // Sees each key of the X server before X's compose tables do (they take a
    // dead key's press before any widget sees it, and would put its accent
    // on the next key even once Alt is let go): while a key comes with Alt,
    // boxes are said to take no input method, so the tables let the key
    // through to be stopped here.
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *e = static_cast<const xcb_generic_event_t *>(message);
        const int kind = e->response_type & ~0x80;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        const uint16_t state = reinterpret_cast<const xcb_key_press_event_t *>(e)->state;
        const bool alt = (state & XCB_MOD_MASK_1) && !(state & XCB_MOD_MASK_CONTROL);
        if (alt != alt_held_) {
            alt_held_ = alt;
            if (QInputMethod *im = QGuiApplication::inputMethod())
                im->update(Qt::ImEnabled);
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Polish)
            if (auto *bar = qobject_cast<QMenuBar *>(watched))
                mark_keyboard_title(bar);
        if (e->type() == QEvent::InputMethodQuery && alt_held_) {
            auto *query = static_cast<QInputMethodQueryEvent *>(e);
            if (query->queries() == Qt::ImEnabled) {
                query->setValue(Qt::ImEnabled, false);
                return true;
            }
            return false;
        }
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto *ke = static_cast<QKeyEvent *>(e);
        if (!alt_without_ctrl(ke))
            return false;
        if (is_dead_key(ke->key())) {
            // Where an input method composes accents and has taken the dead
            // key's press all the same (Alt held down before the program
            // had the keyboard) it forgets the key here.
            if (QInputMethod *im = QGuiApplication::inputMethod())
                im->reset();
            return true;
        }
        if (e->type() == QEvent::KeyPress && takes_text(watched) && !ke->text().isEmpty() &&
            ke->text().at(0).isPrint())
            Key_Text::clear(ke);
        return false;
    }

private:
    void mark_keyboard_title(QMenuBar *bar)
    {
        if (!style_) {
            QStyle *base = QStyleFactory::create(QApplication::style()->name());
            style_ = new Menu_Bar_Keys_Style(base);
            style_->setParent(this);
        }
        if (bar->style() != style_)
            bar->setStyle(style_);
    }

    bool alt_held_ = false;
    // One for every menu bar, made at the first.
    QPointer<QStyle> style_;
};

} // namespace

void Install_Alt_Key_Guard()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // Found by its C++ type: without a meta-object of its own, findChild
    // would take any child.
    for (QObject *child : app->children())
        if (dynamic_cast<Alt_Key_Guard *>(child))
            return;
    auto *guard = new Alt_Key_Guard(app);
    app->installEventFilter(guard);
    app->installNativeEventFilter(guard);
}
