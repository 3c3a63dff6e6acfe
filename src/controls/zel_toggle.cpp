#include "controls/zel_toggle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ZELToggle::ZELToggle(QWidget *parent) : Zel_Control(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    Show();
}

void ZELToggle::Set_Enabled(bool on)
{
    setEnabled(on);
    Mark_Changed(QStringLiteral("Enabled"));
}

void ZELToggle::Set_Stretch(bool on)
{
    stretch_ = on;
    Mark_Changed(QStringLiteral("Stretch"));
    update();
}

void ZELToggle::Set_Up_picture(const QPixmap &picture)
{
    up_picture_ = picture;
    Mark_Changed(QStringLiteral("Up_picture"));
    update();
}

void ZELToggle::Set_Down_Picture(const QPixmap &picture)
{
    down_picture_ = picture;
    Mark_Changed(QStringLiteral("Down_Picture"));
    update();
}

void ZELToggle::Set_Value(int value)
{
    value_ = value;
    Show();
}

void ZELToggle::Show()
{
    down_shown_ = value_ == 1;
    up_shown_ = !down_shown_;
    update();
}

void ZELToggle::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    pressed_ = event->button() == Qt::LeftButton;
}

// A click on the picture: the handler of Click reads the new Value while the
// old picture is still on show, and what it sets is shown afterwards.
void ZELToggle::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!pressed_ || event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    if (!rect().contains(event->position().toPoint()))
        return;
    value_ = value_ == 1 ? 0 : 1;
    Mark_Changed(QStringLiteral("Value"));
    Q_EMIT Click();
    Show();
}

// Space flips 0 and 1 (other values stay) and tells the host like a click,
// so a form keeps its choice the same from the keyboard.
void ZELToggle::keyPressEvent(QKeyEvent *event)
{
    if (event->text() != QLatin1String(" ")) {
        Zel_Control::keyPressEvent(event);
        return;
    }
    event->accept();
    if (value_ != 0 && value_ != 1)
        return;
    value_ = value_ == 1 ? 0 : 1;
    Mark_Changed(QStringLiteral("Value"));
    Q_EMIT Click();
    Show();
}

void ZELToggle::focusInEvent(QFocusEvent *event)
{
    framed_ = true;
    update();
    Zel_Control::focusInEvent(event);
}

void ZELToggle::focusOutEvent(QFocusEvent *event)
{
    framed_ = false;
    update();
    Zel_Control::focusOutEvent(event);
}

void ZELToggle::Read_Properties(const Property_Bag &bag)
{
    setEnabled(bag.read_bool(QStringLiteral("Enabled"), true));
    stretch_ = bag.read_bool(QStringLiteral("Stretch"), false);
    up_picture_ = bag.read_picture(QStringLiteral("Up_picture"));
    down_picture_ = bag.read_picture(QStringLiteral("Down_Picture"));
    value_ = bag.read_int(QStringLiteral("Value"), 0);
    Show();
}

// Value is never written: the host sets it from its data.
void ZELToggle::Write_Properties(Property_Bag &bag) const
{
    bag.write(QStringLiteral("Enabled"), isEnabled(), true);
    bag.write(QStringLiteral("Stretch"), stretch_, false);
    bag.write(QStringLiteral("Up_picture"), Picture_Value(up_picture_), QVariant());
    bag.write(QStringLiteral("Down_Picture"), Picture_Value(down_picture_), QVariant());
}

void ZELToggle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap &pm = down_shown_ ? down_picture_ : up_picture_;
    if (!pm.isNull()) {
        if (stretch_)
            p.drawPixmap(rect(), pm);
        else
            p.drawPixmap(0, 0, pm);
    }
    if (framed_) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
