#include "platform/form_scroll_bar.h"

FormScrollBar::FormScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
    setTracking(false);
    apply_range();
    connect(this, &QAbstractSlider::valueChanged, this, [this](int) {
        if (!quiet_)
            emit change(rangeValue());
    });
    connect(this, &QAbstractSlider::sliderMoved, this,
            [this](int position) { emit scroll(sign() * position); });
}

// A bar whose Max lies below its Min is kept as an ordinary bar over the
// negated values, so the thumb, the arrows and the track all move toward Max
// when they move right or down.
void FormScrollBar::apply_range()
{
    const int kept = rangeValue();
    quiet_ = true;
    if (sign() > 0)
        setRange(min_, max_);
    else
        setRange(-min_, -max_);
    quiet_ = false;
    const int now = rangeValue();
    if (now != kept)
        emit change(now);
}

void FormScrollBar::setMin(int value)
{
    min_ = value;
    apply_range();
}

void FormScrollBar::setMax(int value)
{
    max_ = value;
    apply_range();
}

int FormScrollBar::rangeValue() const
{
    return sign() * value();
}

void FormScrollBar::setRangeValue(int value)
{
    setValue(sign() * value);
}
