#include "controls/picture_art.h"

#include <QBitmap>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace {

QImage draw_no_picture(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, side);
    gradient.setColorAt(0, QColor(228, 240, 252));
    gradient.setColorAt(1, QColor(176, 204, 234));
    p.fillRect(image.rect(), gradient);

    // Bevel: light along the top and left, dark along the bottom and right.
    const int bevel = std::max(2, side / 45);
    for (int i = 0; i < bevel; ++i) {
        p.setPen(QColor(250, 252, 255));
        p.drawLine(i, i, side - 1 - i, i);
        p.drawLine(i, i, i, side - 1 - i);
        p.setPen(QColor(84, 112, 148));
        p.drawLine(i, side - 1 - i, side - 1 - i, side - 1 - i);
        p.drawLine(side - 1 - i, i, side - 1 - i, side - 1 - i);
    }

    const QStringList lines = {QStringLiteral("SORRY"), QStringLiteral("NO PICTURE"),
                               QStringLiteral("AVAILABLE")};
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    const int room = side - 4 * bevel - side / 8;
    int pixel_size = side / 6;
    for (; pixel_size > 6; --pixel_size) {
        font.setPixelSize(pixel_size);
        QFontMetrics fm(font);
        int widest = 0;
        for (const QString &l : lines)
            widest = std::max(widest, fm.horizontalAdvance(l));
        if (widest <= room && fm.height() * 4 <= room)
            break;
    }
    font.setPixelSize(pixel_size);
    p.setFont(font);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFontMetrics fm(font);
    const int line_height = fm.height() * 5 / 4;
    int y = (side - line_height * int(lines.size())) / 2;
    p.setPen(QColor(28, 40, 72));
    for (const QString &l : lines) {
        p.drawText(QRect(0, y, side, line_height), Qt::AlignCenter, l);
        y += line_height;
    }
    return image;
}

} // namespace

const QImage &No_Picture_Large()
{
    static const QImage image = draw_no_picture(273);
    return image;
}

const QImage &No_Picture_Small()
{
    static const QImage image = draw_no_picture(170);
    return image;
}

QCursor Zoom_Cursor()
{
    // Two colours: the bitmap is black where set; the mask says what shows.
    QBitmap shape(32, 32);
    QBitmap mask(32, 32);
    shape.clear();
    mask.clear();
    const QPointF lens(11.5, 10.5);
    {
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing, false);
        m.setPen(QPen(Qt::color1, 3));
        m.setBrush(Qt::NoBrush);
        m.drawEllipse(lens, 8, 8);
        m.setPen(QPen(Qt::color1, 6, Qt::SolidLine, Qt::RoundCap));
        m.drawLine(QPointF(18, 17), QPointF(28, 27));
    }
    {
        QPainter s(&shape);
        s.setRenderHint(QPainter::Antialiasing, false);
        // Black outline of the ring, white ring inside it (a clear pixel of
        // the shape under a set mask pixel shows white).
        s.setPen(QPen(Qt::color1, 1));
        s.setBrush(Qt::NoBrush);
        s.drawEllipse(lens, 9, 9);
        s.drawEllipse(lens, 7, 7);
        s.setPen(QPen(Qt::color1, 6, Qt::SolidLine, Qt::RoundCap));
        s.drawLine(QPointF(18, 17), QPointF(28, 27));
    }
    {
        QPainter m(&mask);
        m.setPen(QPen(Qt::color1, 1));
        m.drawEllipse(lens, 9, 9);
        m.drawEllipse(lens, 7, 7);
    }
    return QCursor(shape, mask, 9, 8);
}
