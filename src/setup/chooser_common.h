#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QImage;
class QRectF;

// What the set-up choosers share.

// Disables the form that opened a chooser while the chooser is up and enables
// it again however the chooser ends. The chooser is not a child widget of that
// form (a disabled parent would disable it too); it takes the form as the
// owner of its window instead (Take_Owner), so it still comes up over it.
class Opener_Lock {
public:
    explicit Opener_Lock(QWidget *opener);
    ~Opener_Lock();
    void release();

private:
    QPointer<QWidget> opener_;
};

// A colour as the system writes it, &H00BBGGRR.
QColor Bgr_Colour(quint32 bgr);

// The modifiers of a key without the keypad flag.
Qt::KeyboardModifiers Key_Shift(const QKeyEvent *key);

// True when the key event is meant for `form` (it or one of its controls).
bool Key_For(const QWidget *form, const QObject *watched);
