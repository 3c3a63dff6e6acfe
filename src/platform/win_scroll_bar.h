#pragma once

#include <QScrollBar>

// A scroll bar as the old toolkit had it: Min may lie above Max (the bar then
// runs from Min at the left or top down to Max), LargeChange and SmallChange
// are positive steps toward Max, and the value changes when the thumb is let
// go. change() reports every new value (arrows, track clicks, the released
// thumb, a value set by code); scroll() reports the thumb while it is dragged.
class WinScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit WinScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    int min() const { return min_; }
    int max() const { return max_; }
    void setMin(int value);
    void setMax(int value);
    int vbValue() const;
    void setVbValue(int value);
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
