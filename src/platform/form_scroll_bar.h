#pragma once

#include <QScrollBar>

// A form's scroll bar over a range that may run either way: Min may lie above
// Max (the bar then runs from Min at the left or top down to Max), LargeChange
// and SmallChange are positive steps toward Max, and the value changes when
// the thumb is let go. rangeValue() is the value on that range (value() is
// the bar's own, negated where Max lies below Min). change() reports every
// new value (arrows, track clicks, the released thumb, a value set by code);
// scroll() reports the thumb while it is dragged.
class FormScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit FormScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    int min() const { return min_; }
    int max() const { return max_; }
    void setMin(int value);
    void setMax(int value);
    int rangeValue() const;
    void setRangeValue(int value);
    int largeChange() const { return pageStep(); }
    int smallChange() const { return singleStep(); }
    void setLargeChange(int value) { setPageStep(value); }
    void setSmallChange(int value) { setSingleStep(value); }

signals:
    void change(int value);
    void scroll(int value);

private:
    int sign() const { return max_ < min_ ? -1 : 1; }
    void apply_range();

    int min_ = 0;
    int max_ = 32767;
    bool quiet_ = false;
};
