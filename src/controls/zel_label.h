#pragma once

#include "controls/zel_control.h"

#include <QRectF>
#include <QTextOption>

// The text label with a drop shadow of nearly every form. It sizes itself to
// its text on one line (AutoSize) or wraps its text inside its own size; a
// word too long for a line (a path) is broken rather than cut off.
// Shadow directions are the reverse of ZelButton's: 1 and 2 go left and up.
class ZelLabel : public Zel_Control {
    Q_OBJECT

public:
    explicit ZelLabel(QWidget *parent = nullptr);

    QString Class_Name() const override { return QStringLiteral("Tavro5.ZelLabel"); }
    void Read_Properties(const Property_Bag &bag) override;
    void Write_Properties(Property_Bag &bag) const override;

    // 0 left, 1 right, 2 centred.
    int Alignment() const { return alignment_; }
    void Set_Alignment(int value);
    quint32 ShadowColor() const { return shadow_colour_; }
    void Set_ShadowColor(quint32 colour);
    QString Caption() const { return caption_; }
    void Set_Caption(const QString &text);
    QFont Font() const { return caption_font_; }
    void Set_Font(const QFont &font);
    bool FontBold() const { return caption_font_.bold(); }
    void Set_FontBold(bool on);
    bool FontItalic() const { return caption_font_.italic(); }
    void Set_FontItalic(bool on);
    QString FontName() const { return caption_font_.family(); }
    void Set_FontName(const QString &name);
    float FontSize() const { return float(caption_font_.pointSizeF()); }
    void Set_FontSize(float points);
    quint32 ForeColor() const { return fore_colour_; }
    void Set_ForeColor(quint32 colour);
    // 0 none; 1, 2 pixels left and up; 3, 4 pixels right and down.
    int ShadowType() const { return shadow_type_; }
    void Set_ShadowType(int value);
    bool AutoSize() const { return auto_size_; }
    void Set_AutoSize(bool on);

    // What is on show, in twips: the caption's and the shadow's boxes.
    QRectF Caption_Rect() const { return caption_rect_; }
    QRectF Shadow_Rect() const { return shadow_rect_; }
    bool Shadow_Shown() const { return shadow_shown_; }
    bool Word_Wrap() const { return word_wrap_; }
    // The text as it is drawn: the caption, or "Caption" before one is given.
    QString Shown_Text() const { return shown_text_; }
    // The height, in twips, a wrapping label of the given width needs to show
    // its whole caption.
    double Height_For_Width(double width_twips) const;

Q_SIGNALS:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void lay_out();
    void place_shadow();
    QSizeF text_size() const;
    QTextOption text_option() const;

    QString caption_;
    QString shown_text_ = QStringLiteral("Caption");
    int shadow_type_ = 0;
    bool auto_size_ = false;
    bool layout_pending_ = false;
    bool word_wrap_ = false;
    int alignment_ = 0;
    quint32 fore_colour_ = k_window_text;
    quint32 shadow_colour_ = 0x0080FFFF;
    QFont caption_font_, shadow_font_;
    QRectF caption_rect_{36, 36, 876, 288};
    QRectF shadow_rect_{36, 36, 876, 288};
    bool shadow_shown_ = true;
    bool pressed_ = false;
};
