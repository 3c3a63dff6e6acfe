/*
 * Small helpers for dialogs: locking the form that opened one, turning colour numbers into QColor,
 * and testing a key's modifiers and window.
 */
#include "setup/chooser_common.h"

#include <QKeyEvent>

Opener_Lock::Opener_Lock(QWidget *opener) : opener_(opener)
{
    if (opener_)
        opener_->setEnabled(false);
}

Opener_Lock::~Opener_Lock()
{
    release();
}

void Opener_Lock::release()
{
    if (opener_)
        opener_->setEnabled(true);
    // Forgetting the form makes a second release, such as the destructor's, do nothing.
    opener_ = nullptr;
}

QColor Bgr_Colour(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

Qt::KeyboardModifiers Key_Shift(const QKeyEvent *key)
{
    return key->modifiers() & ~Qt::KeypadModifier;
}

bool Key_For(const QWidget *form, const QObject *watched)
{
    return watched->isWidgetType() && static_cast<const QWidget *>(watched)->window() == form;
}
