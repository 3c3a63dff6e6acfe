#include "controls/zel_art.h"

#include "controls/zel_button.h"
#include "controls/zel_toggle.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Zel_Art {

QPixmap Button_Face(Face face, QSize size, QColor base)
{
    QPixmap pm(size.expandedTo(QSize(4, 4)));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor top = base.lighter(150), bottom = base.darker(130);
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

} // namespace Zel_Art
