#pragma once

#include "controls/zel_control.h"

#include <QPixmap>
#include <QRectF>
#include <QTimer>
#include <array>

class ZelButton;

// The system's scroll bar: two arrow buttons and a thumb (three ZelButtons)
// on a stretched track picture. Every assignment to Val raises Change, also
// when the value stays. Arrows step by SmallChange and the track by
// LargeChange, repeating while held (first after Timer2's delay, then at
// Timer1's rate); the thumb drags in whole values. Vertical by default.
class ZELSlider : public Zel_Control {
    Q_OBJECT

public:
    explicit ZELSlider(QWidget *parent = nullptr);

    QString Class_Name() const override { return QStringLiteral("Tavro5.ZELSlider"); }
    void Read_Properties(const Property_Bag &bag) override;
    void Write_Properties(Property_Bag &bag) const override;

    int Border() const { return border_; }
    void Set_Border(int style);
    float CurrentX() const { return current_x_; }
    void Set_CurrentX(float x);
    float CurrentY() const { return current_y_; }
    void Set_CurrentY(float y);
    QFont Font() const;
    void Set_Font(const QFont &font);
    bool FontBold() const;
    void Set_FontBold(bool on);
    bool FontItalic() const;
    void Set_FontItalic(bool on);
    QString FontName() const;
    void Set_FontName(const QString &name);
    float FontSize() const;
    void Set_FontSize(float points);
    QPixmap UpperUpPic() const;
    void Set_UpperUpPic(const QPixmap &picture);
    QPixmap UpperDownPic() const;
    void Set_UpperDownPic(const QPixmap &picture);
    QPixmap LowerUpPic() const;
    void Set_LowerUpPic(const QPixmap &picture);
    QPixmap LowerDownPic() const;
    void Set_LowerDownPic(const QPixmap &picture);
    QPixmap SliderUpPic() const;
    void Set_SliderUpPic(const QPixmap &picture);
    QPixmap SliderDownPic() const;
    void Set_SliderDownPic(const QPixmap &picture);
    QPixmap BackPic() const { return back_pic_; }
    void Set_BackPic(const QPixmap &picture);
    int MaxVal() const { return max_val_; }
    void Set_MaxVal(int value);
    int MinVal() const { return min_val_; }
    void Set_MinVal(int value);
    // Places the thumb by Val.
    void Position();
    int Val() const { return m_val_; }
    void Set_Val(int value);
    // True vertical, False horizontal.
    bool Alignment() const { return alignment_; }
    void Set_Alignment(bool vertical);
    quint32 ForeColor() const;
    void Set_ForeColor(quint32 colour);
    quint32 ShadowColor() const;
    void Set_ShadowColor(quint32 colour);
    int TextShadow() const;
    void Set_TextShadow(int value);
    quint32 BackColor() const { return back_color_; }
    void Set_BackColor(quint32 colour);
    bool ShowValue() const { return show_value_; }
    void Set_ShowValue(bool on);
    int LargeChange() const { return large_change_; }
    void Set_LargeChange(int value);
    int SmallChange() const { return small_change_; }
    void Set_SmallChange(int value);
    bool Enabled() const { return isEnabled(); }
    void Set_Enabled(bool on);
    int slider_Width() const { return slider_width_; }
    void Set_slider_Width(int twips);
    bool Buttons_Visible() const { return buttons_visible_; }
    void Set_Buttons_Visible(bool on);

    // The parts, for hosts that dress them and for tests.
    ZelButton *MBX1() const { return mbx_[0]; }
    ZelButton *MBX2() const { return mbx_[1]; }
    ZelButton *MBX3() const { return mbx_[2]; }
    // The thumb's leading edge along the axis and the step per unit, twips.
    float Thumb_Lead() const { return thumb_lead_; }
    float Unit_Step() const { return unit_step_; }
    // The auto-repeat: Timer2 the first delay, Timer1 the steady rate.
    const QTimer &Timer1() const { return timer1_; }
    const QTimer &Timer2() const { return timer2_; }
    void Set_Repeat_Times(int first_ms, int step_ms);

public Q_SLOTS:
    void Timer1_Timer();
    void Timer2_Timer();

Q_SIGNALS:
    void Change();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double length_twips() const;
    double scale_step() const;
    void lay_out_buttons();
    void apply_thumb();
    void upper_press(bool from_timer);
    void lower_press(bool from_timer);
    void track_press(bool from_timer);
    void start_repeat();
    void stop_repeat();
    void set_captions();
    void drag_thumb(double along);
    QRectF button_rect(int i) const { return rects_[size_t(i)]; }
    double button_length(int i) const;
    double button_lead(int i) const;

    std::array<ZelButton *, 3> mbx_{};
    std::array<QRectF, 3> rects_{}; // twips
    QTimer timer1_, timer2_;
    QPixmap back_pic_;

    int m_val_ = 1;
    int min_val_ = 0, max_val_ = 10;
    int small_change_ = 1, large_change_ = 10;
    int slider_width_ = 600;
    bool alignment_ = true;
    bool show_value_ = false;
    bool buttons_visible_ = true;
    float unit_step_ = 0;
    float grip_x_ = 0, grip_y_ = 0;
    bool track_held_ = false, upper_held_ = false, lower_held_ = false;
    int across_size_ = 0, along_size_ = 0;
    float thumb_lead_ = 0;
    int border_ = 0;
    float current_x_ = 0, current_y_ = 0;
    quint32 back_color_ = 0;
    bool dragging_ = false;
};
