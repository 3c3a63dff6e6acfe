#include "platform/virtual_keys.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QWidget>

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
// boxes that take text: line and text edits, spin boxes, editable lists).
bool takes_text(const QObject *o)
{
    return o->isWidgetType() &&
           static_cast<const QWidget *>(o)->testAttribute(Qt::WA_InputMethodEnabled);
}

// Empties the text a key event carries; its key, modifiers and the rest stay
// for every key table the event still passes.
struct Key_Text : QKeyEvent {
    static void clear(QKeyEvent *e) { (e->*(&Key_Text::m_text)).clear(); }
};

class Alt_Key_Guard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto *ke = static_cast<QKeyEvent *>(e);
        if (!alt_without_ctrl(ke))
            return false;
        if (is_dead_key(ke->key())) {
            // Where an input method composes accents (X's compose tables)
            // it has taken the dead key's press already and would put the
            // accent on the next key, or eat it: it forgets the key here.
            if (QInputMethod *im = QGuiApplication::inputMethod())
                im->reset();
            return true;
        }
        if (e->type() == QEvent::KeyPress && takes_text(watched) && !ke->text().isEmpty() &&
            ke->text().at(0).isPrint())
            Key_Text::clear(ke);
        return false;
    }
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
    app->installEventFilter(new Alt_Key_Guard(app));
}
