#pragma once

#include "controls/zel_control.h"

#include <QImage>
#include <QPixmap>
#include <QStringList>

class ZELSlider;

// The system's drop-down list. A one-row box shows the chosen text with an
// arrow picture at its right; opened, the control grows downwards over its
// sibling controls into a list with a black highlight bar and a ZELSlider as
// its scroll bar. Entries come from AddItem or from the pick-list file named
// in FileName. A mouse pick raises MouseDown; keyboard picks are handed to the
// hosting form's Form_KeyDown (key 40 after Space, MyTag's number on Enter).
// Sizes are twips.
class ZelCombo : public Zel_Control {
    Q_OBJECT

public:
    explicit ZelCombo(QWidget *parent = nullptr);

    QString Class_Name() const override { return QStringLiteral("Tavro5.ZelCombo"); }
    void Read_Properties(const Property_Bag &bag) override;
    void Write_Properties(Property_Bag &bag) const override;

    QPixmap Image() const { return image_; }
    void Set_Image(const QPixmap &picture);
    bool Stretch() const { return stretch_; }
    void Set_Stretch(bool on);
    QString Text() const { return text_; }
    void Set_Text(const QString &text);
    QString FileName() const { return file_name_; }
    void Set_FileName(const QString &path);
    void draw();
    int Align() const { return align_; }
    void Set_Align(int value);
    int ShowItems() const { return show_items_; }
    void Set_ShowItems(int value);
    int ListItems() const { return item_count_; }
    void Clear();
    void AddItem(const QString &F_AddedItem);
    QString AddedItem() const { return added_item_; }
    void Set_AddedItem(const QString &text);
    bool Enabled() const { return isEnabled(); }
    void Set_Enabled(bool on);
    quint32 BackColor() const { return back_color_; }
    void Set_BackColor(quint32 colour);
    quint32 ForeColor() const { return fore_color_; }
    void Set_ForeColor(quint32 colour);
    QFont Font() const { return font_; }
    void Set_Font(const QFont &font);
    QString FontName() const { return font_.family(); }
    void Set_FontName(const QString &name);
    float FontSize() const { return float(font_.pointSizeF()); }
    void Set_FontSize(float points);
    bool FontBold() const { return font_.bold(); }
    void Set_FontBold(bool on);
    bool FontItalic() const { return font_.italic(); }
    void Set_FontItalic(bool on);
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
    QPixmap BackPic() const;
    void Set_BackPic(const QPixmap &picture);
    int slider_Width() const;
    void Set_slider_Width(int twips);
    // The picture behind the text row and the list, stretched over the whole
    // surface.
    QPixmap BackGround() const { return background_; }
    void Set_BackGround(const QPixmap &picture);
    int DisHeight() const { return dis_height_; }
    void Set_DisHeight(int twips);
    QString MyTag() const { return my_tag_; }
    void Set_MyTag(const QString &tag);

    // The state behind the picture, for hosts and tests.
    ZELSlider *Slider1() const { return slider_; }
    QString Item(int index) const; // 0 the shown text, 1.. the entries
    int Cur_Item() const { return cur_item_; }
    int Row_Height() const { return row_height_; }
    bool List_Closed() const { return list_closed_; }
    bool List_Open() const { return height() > Row_Pixels(); }
    int Row_Pixels() const;
    // The arrow's place (twips); a press there opens or closes the list.
    QRectF Arrow_Rect() const;
    // What the surface shows, as last drawn.
    const QImage &Canvas() const { return canvas_; }

Q_SIGNALS:
    // A mouse pick: the entry under the pointer is the Text and the list has
    // closed. Button and Shift as ZelButton's; X, Y twips on the control.
    void MouseDown(int Button, int Shift, float X, float Y);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    double w_twips() const;
    double h_twips() const;
    int hy_height() const;
    void set_height_twips(double twips);
    void arrow_press();
    void read_list(const QString &path);
    void set_slider_range();
    void copy_current();
    void scroll_to(int value);
    int val() const;
    void outline(double x1, double y1, double x2, double y2, quint32 colour);
    void call_form_keydown(int key_code, int shift);
    double text_left(const QString &text, int align_zero) const;

    ZELSlider *slider_ = nullptr;
    QImage canvas_;
    QStringList items_{QString()};
    int item_count_ = 0;
    int cur_item_ = 0;
    int row_height_ = 0;
    bool list_closed_ = true;
    bool has_focus_ = false;
    QString text_;
    QString file_name_;
    int show_items_ = 10;
    int align_ = 0;
    int dis_height_ = 0;
    QString added_item_;
    QString my_tag_ = QStringLiteral("0");
    QPixmap image_, background_;
    bool stretch_ = false;
    quint32 back_color_ = 0x80FF80;
    quint32 fore_color_ = 0;
    QFont font_;
};
