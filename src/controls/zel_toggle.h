#pragma once

#include "controls/zel_control.h"

#include <QPixmap>

// The two-picture switch: Down_Picture while Value is 1, Up_picture
// otherwise. A click flips Value and raises Click; the host reads Value there.
class ZELToggle : public Zel_Control {
    Q_OBJECT

public:
    explicit ZELToggle(QWidget *parent = nullptr);

    QString Class_Name() const override { return QStringLiteral("Tavro5.ZELToggle"); }
    void Read_Properties(const Property_Bag &bag) override;
    void Write_Properties(Property_Bag &bag) const override;

    bool Enabled() const { return isEnabled(); }
    void Set_Enabled(bool on);
    bool Stretch() const { return stretch_; }
    void Set_Stretch(bool on);
    QPixmap Up_picture() const { return up_picture_; }
    void Set_Up_picture(const QPixmap &picture);
    QPixmap Down_Picture() const { return down_picture_; }
    void Set_Down_Picture(const QPixmap &picture);
    // 1 on, 0 off; any other value set by code is kept and shows Up_picture.
    int Value() const { return value_; }
    void Set_Value(int value);
    // Makes the picture of the current Value the visible one.
    void Show();

    // Which picture is on show: true for Down_Picture.
    bool Down_Shown() const { return down_shown_; }
    bool Up_Shown() const { return up_shown_; }

Q_SIGNALS:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QPixmap up_picture_, down_picture_;
    int value_ = 0;
    bool stretch_ = false;
    bool up_shown_ = true, down_shown_ = false;
    bool framed_ = false;
    bool pressed_ = false;
};
