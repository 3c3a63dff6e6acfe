#include "platform/win_scroll_bar.h"

WinScrollBar::WinScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
    setTracking(false);
    apply_range();
    connect(this, &QAbstractSlider::valueChanged, this, [this](int) {
        if (!quiet_)
            emit change(vbValue());
    });
    connect(this, &QAbstractSlider::sliderMoved, this,
            [this](int position) { emit scroll(sign() * position); });
}

// A bar whose Max lies below its Min is kept as an ordinary bar over the
// negated values, so the thumb, the arrows and the track all move toward Max
// when they move right or down.
void WinScrollBar::apply_range()
{
    const int kept = vbValue();
    quiet_ = true;
    if (sign() > 0)
        setRange(min_, max_);
    else
        setRange(-min_, -max_);
    quiet_ = false;
    const int now = vbValue();
    if (now != kept)
        emit change(now);
}

void WinScrollBar::setMin(int value)
{
    min_ = value;
    apply_range();
}

void WinScrollBar::setMax(int value)
{
    max_ = value;
    apply_range();
}

int WinScrollBar::vbValue() const
{
    return sign() * value();
}

void WinScrollBar::setVbValue(int value)
{
    setValue(sign() * value);
}
