/*
 * Paints plain pictures for buttons, toggles, sliders and combo boxes and hands them to the
 * controls through their picture setters. Button_Face is the base: arrow_face and thumb_face draw
 * a triangle or grip lines on top of it, and Dress_Combo builds on Dress_Slider and an arrow face.
 * Sizes are read from the control when a Dress function runs, so the control needs its size
 * beforehand.
 */
#include "controls/zel_art.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_slider.h"
#include "platform/twips.h"
#include "controls/zel_toggle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Zel_Art {

QPixmap Button_Face(Face face, QSize size, QColor base)
{
    // A size of zero or below still gives a 4 by 4 picture, since a painter cannot work on an
    // empty pixmap.
    QPixmap pm(size.expandedTo(QSize(4, 4)));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor top = base.lighter(150), bottom = base.darker(130);
    // Light falls from above on a raised face; turning the gradient round makes it look pushed in.
    if (face == Face::Down)
        std::swap(top, bottom);
    if (face == Face::Disabled) {
        const int g = qGray(base.rgb());
        top = QColor(g, g, g).lighter(160);
        bottom = QColor(g, g, g).lighter(115);
    }
    QLinearGradient grad(0, 0, 0, pm.height());
    grad.setColorAt(0, top);
    grad.setColorAt(1, bottom);
    // The half pixel puts the one pixel outline on pixel centres, so smoothing does not spread it
    // over two rows: a height of 20 runs from 0.5 to 19.5.
    const QRectF r = QRectF(pm.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = qMin(r.height(), r.width()) * 0.18;
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, grad);
    // A thin light line along the top edge gives the face its relief.
    p.setPen(QPen(face == Face::Down ? bottom.darker(120) : top.lighter(120), 1));
    p.drawLine(QPointF(r.left() + radius, r.top() + 1.5),
               QPointF(r.right() - radius, r.top() + 1.5));
    p.setPen(QPen(base.darker(170), 1));
    p.drawPath(path);
    return pm;
}

void Dress_Button(ZelButton &button, QColor base)
{
    // One pixel less than the button, as the button keeps its faces 15 twips short of its own
    // size. A later resize stretches these pictures until the button is dressed again.
    const QSize s(qMax(4, button.width() - 1), qMax(4, button.height() - 1));
    button.Set_UpPicture(Button_Face(Face::Up, s, base));
    button.Set_DownPicture(Button_Face(Face::Down, s, base));
    button.Set_DisPicture(Button_Face(Face::Disabled, s, base));
}

QPixmap Toggle_Picture(bool on, QSize size)
{
    QPixmap pm(size.expandedTo(QSize(8, 8)));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pm.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient grad(0, 0, 0, pm.height());
    grad.setColorAt(0, QColor(0xFD, 0xFD, 0xFB));
    grad.setColorAt(1, QColor(0xD8, 0xDE, 0xE6));
    p.setBrush(grad);
    p.setPen(QPen(QColor(0x45, 0x55, 0x6E), 1.2));
    p.drawRoundedRect(r, r.width() * 0.15, r.height() * 0.15);
    if (on) {
        QPainterPath tick;
        tick.moveTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52);
        tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.74);
        tick.lineTo(r.left() + r.width() * 0.80, r.top() + r.height() * 0.26);
        // The stroke gets no thinner than 2: a box 16 wide leaves 13 inside, and 13 * 0.12 = 1.56
        // is raised.
        p.setPen(QPen(QColor(0x1E, 0x7B, 0x34), qMax(2.0, r.width() * 0.12), Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    return pm;
}

void Dress_Toggle(ZELToggle &toggle)
{
    toggle.Set_Stretch(true);
    toggle.Set_Up_picture(Toggle_Picture(false, toggle.size()));
    toggle.Set_Down_Picture(Toggle_Picture(true, toggle.size()));
}

namespace {

// A face with a filled triangle pointing up (0), down (1), left (2), right (3).
QPixmap arrow_face(Face face, QSize size, int direction)
{
    QPixmap pm = Button_Face(face, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(pm.rect()).center();
    // The tip lies r from the centre and the base 0.6 r on the other side, which keeps the
    // triangle's weight near the middle. A 20 by 16 face gives r = 4.48.
    const double r = qMin(pm.width(), pm.height()) * 0.28;
    QPolygonF tri;
    switch (direction) {
    case 0:
        tri << QPointF(c.x(), c.y() - r) << QPointF(c.x() + r, c.y() + r * 0.6)
            << QPointF(c.x() - r, c.y() + r * 0.6);
        break;
    case 1:
        tri << QPointF(c.x(), c.y() + r) << QPointF(c.x() + r, c.y() - r * 0.6)
            << QPointF(c.x() - r, c.y() - r * 0.6);
        break;
    case 2:
        tri << QPointF(c.x() - r, c.y()) << QPointF(c.x() + r * 0.6, c.y() - r)
            << QPointF(c.x() + r * 0.6, c.y() + r);
        break;
    default:
        tri << QPointF(c.x() + r, c.y()) << QPointF(c.x() - r * 0.6, c.y() - r)
            << QPointF(c.x() - r * 0.6, c.y() + r);
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF4, 0xF6, 0xFA));
    p.drawPolygon(tri);
    return pm;
}

QPixmap thumb_face(Face face, QSize size, bool vertical)
{
    QPixmap pm = Button_Face(face, size);
    QPainter p(&pm);
    p.setPen(QPen(QColor(0xF4, 0xF6, 0xFA, 170), 1));
    const QPointF c = QRectF(pm.rect()).center();
    // Three grip lines, 3 pixels apart, lie across the direction the thumb travels.
    for (int i = -1; i <= 1; ++i) {
        if (vertical)
            p.drawLine(QPointF(c.x() - 3, c.y() + i * 3), QPointF(c.x() + 3, c.y() + i * 3));
        else
            p.drawLine(QPointF(c.x() + i * 3, c.y() - 3), QPointF(c.x() + i * 3, c.y() + 3));
    }
    return pm;
}

} // namespace

void Dress_Slider(ZELSlider &slider)
{
    // Sized from the slider itself: its buttons are laid out only once it
    // has been shown.
    const bool v = slider.Alignment();
    const int across = (v ? slider.width() : slider.height()) - 1;
    // slider_Width is in twips: 255 less 15 is 240, which at 15 twips a pixel is 16, and one more
    // off leaves 15. This is the length along the slider, shared by both arrows and the thumb.
    const int along = Twips_To_Pixels(slider.slider_Width() - 15) - 1;
    const QSize s1 = v ? QSize(across, along) : QSize(along, across), s2 = s1, s3 = s1;
    slider.Set_UpperUpPic(arrow_face(Face::Up, s1, v ? 0 : 2));
    slider.Set_UpperDownPic(arrow_face(Face::Down, s1, v ? 0 : 2));
    slider.Set_LowerUpPic(arrow_face(Face::Up, s2, v ? 1 : 3));
    slider.Set_LowerDownPic(arrow_face(Face::Down, s2, v ? 1 : 3));
    slider.Set_SliderUpPic(thumb_face(Face::Up, s3, v));
    slider.Set_SliderDownPic(thumb_face(Face::Down, s3, v));
    slider.Set_ForeColor(0xFFFFFF);
}

QPixmap Combo_Arrow(QSize size)
{
    return arrow_face(Face::Up, size.expandedTo(QSize(6, 6)), 1);
}

void Dress_Combo(ZelCombo &combo)
{
    Dress_Slider(*combo.Slider1());
    combo.Set_Stretch(true);
    combo.Set_Image(Combo_Arrow(QSize(combo.Slider1()->width(), combo.Row_Pixels())));
}

} // namespace Zel_Art
