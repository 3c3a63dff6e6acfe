#pragma once

#include "controls/zel_control.h"

#include <QPixmap>
#include <QRectF>

// The push button of every form: an up, a down and a disabled face picture,
// an icon and a caption with a shadow caption. The host dresses it through its
// properties and treats MouseUp as the click (Space and Enter raise it too).
// Sizes and places are twips, colours &HBBGGRR.
class ZelButton : public Zel_Control {
    Q_OBJECT

public:
    enum Face { Face_Up, Face_Down, Face_Disabled };

    explicit ZelButton(QWidget *parent = nullptr);

    QString Class_Name() const override { return QStringLiteral("Tavro5.ZelButton"); }
    void Read_Properties(const Property_Bag &bag) override;
    void Write_Properties(Property_Bag &bag) const override;

    // None of the parts takes the focus, so there is never an inner one.
    QWidget *ActiveControl() const { return nullptr; }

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

    bool Disabled() const { return disabled_; }
    void Set_Disabled(bool on);
    int iconWidth() const { return icon_width_; }
    void Set_iconWidth(int twips);
    int iconHeight() const { return icon_height_; }
    void Set_iconHeight(int twips);

    // The hover test: the up face's border goes on inside a margin of 90
    // twips from every edge, off outside it. Does nothing while Disabled.
    void Check(int button, int shift, float x, float y);

    QPixmap UpPicture() const { return up_picture_; }
    void Set_UpPicture(const QPixmap &picture);
    QPixmap DownPicture() const { return down_picture_; }
    void Set_DownPicture(const QPixmap &picture);
    QPixmap DisPicture() const { return dis_picture_; }
    void Set_DisPicture(const QPixmap &picture);
    QPixmap IconPicture() const { return icon_picture_; }
    void Set_IconPicture(const QPixmap &picture);

    // Refreshes captions, icon and shadow (not the faces, not the caption's place).
    void Showw();

    QVariant TType() const { return ttype_; }
    void Set_TType(const QVariant &value);
    int Border() const { return border_; }
    void Set_Border(int style);
    // Crossed as the stored designs have them: TAlignH places the caption
    // vertically, TAlignV horizontally. A number or decimal text ("0.9").
    QVariant TAlignH() const { return talign_h_; }
    void Set_TAlignH(const QVariant &value);
    QVariant TAlignV() const { return talign_v_; }
    void Set_TAlignV(const QVariant &value);
    // 0 none; 1, 2 pixels right and down; 3, 4 pixels left and up.
    int TextShadow() const { return text_shadow_; }
    void Set_TextShadow(int value);
    QString Text() const { return text_; }
    void Set_Text(const QString &text);
    quint32 ForeColor() const { return fore_color_; }
    void Set_ForeColor(quint32 colour);
    quint32 ShadowColor() const { return shadow_color_; }
    void Set_ShadowColor(quint32 colour);
    int IconTop() const { return icon_top_; }
    void Set_IconTop(int twips);
    bool IconVisible() const { return icon_visible_; }
    void Set_IconVisible(bool on);
    bool TextVisible() const { return text_visible_; }
    void Set_TextVisible(bool on);

    // What is on show, for hosts and tests: the face, and the parts' places
    // in twips.
    Face Face_Shown() const;
    QRectF Caption_Rect() const;
    QRectF Shadow_Rect() const;
    QRectF Icon_Rect() const;
    bool Caption_Shown() const { return caption_shown_; }
    bool Shadow_Shown() const { return shadow_shown_; }
    bool Icon_Shown() const { return icon_shown_; }
    quint32 Shadow_Caption_Colour() const { return shadow_label_colour_; }

Q_SIGNALS:
    // Declared for hosts that bind by name; the button never raises them.
    void Click();
    void Hide();
    // Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt; X and Y
    // twips (0, 0 when the press or release was on a part).
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void Show();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum Part { Part_Surface, Part_Caption, Part_Shadow, Part_Icon, Part_Up, Part_Down };

    double width_twips() const;
    double height_twips() const;
    QSizeF caption_size(const QFont &font) const;
    void layout_step(bool size_faces);
    void apply_disabled_look();
    void place_shadow(double dx, double dy);
    Part part_at(QPointF twips) const;
    QRectF part_rect(Part part) const;

    // Pictures and their parts.
    QPixmap up_picture_, down_picture_, dis_picture_, icon_picture_;
    bool up_shown_ = true, down_shown_ = false, dis_shown_ = false;
    bool icon_shown_ = false, caption_shown_ = true, shadow_shown_ = false;
    QRectF faces_;
    QPointF caption_pos_, shadow_pos_;
    double icon_left_ = 0, icon_top_place_ = 0, icon_w_ = 0, icon_h_ = 0;
    QFont caption_font_, shadow_font_;
    quint32 shadow_label_colour_ = 0xFFFFFF;

    // Stored values.
    QString text_ = QStringLiteral("Text");
    quint32 fore_color_ = 0;
    quint32 shadow_color_ = 0xFFFFFF;
    int text_shadow_ = 0;
    bool text_visible_ = true;
    QVariant talign_h_ = 0.5, talign_v_ = 0.5;
    int icon_width_ = 0, icon_height_ = 0;
    int icon_top_ = 0;
    bool icon_visible_ = false;
    bool disabled_ = false;
    QVariant ttype_ = 0;
    int border_ = 0;

    Part pressed_part_ = Part_Surface;
    bool pressing_ = false;
};
