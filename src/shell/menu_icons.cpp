/*
 * Draws the menu icons with vector shapes and keeps each finished image for later calls. Menu_Icon
 * uses its index to pick a function from k_painters, runs it once on a transparent square, and
 * afterwards hands out the stored image. Each drawing function gets a fresh painter, sets its own
 * pens and brushes, and uses fixed coordinates on the 96-pixel square, where later shapes cover
 * earlier ones. Since one icon draws text, a QGuiApplication must exist before it is first
 * requested.
 */
#include "shell/menu_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace {

constexpr int k_size = 96;

// Every icon is drawn on a 96-pixel square in one palette: a dark outline
// over warm fills, so they read on light and dark button skins alike.
const QColor k_ink(40, 32, 24);
const QColor k_gold(226, 178, 60);
const QColor k_paper(250, 244, 226);
const QColor k_blue(70, 120, 190);
const QColor k_red(190, 60, 50);
const QColor k_green(70, 150, 90);

// Round caps and joins keep thick outlines from ending in spikes at sharp corners. Icons with
// finer detail pass a width of 3.
QPen ink(double width = 4)
{
    return QPen(k_ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void help(QPainter &p)
{
    p.setPen(ink());
    p.setBrush(k_blue);
    p.drawEllipse(QRectF(8, 8, 80, 80));
    QFont f(QStringLiteral("DejaVu Serif"));
    // A size in pixels keeps the glyph in proportion to the circle whatever the screen resolution;
    // a size in points would vary with it.
    f.setPixelSize(64);
    f.setBold(true);
    p.setFont(f);
    // Text is drawn with the pen, not the brush, so the pen has to change from the outline colour
    // to white.
    p.setPen(Qt::white);
    p.drawText(QRectF(8, 8, 80, 80), Qt::AlignCenter, QStringLiteral("?"));
}

void set_up(QPainter &p)
{
    QPainterPath gear;
    const QPointF c(48, 48);
    // Sixteen points, 22.5 degrees apart, alternate between radius 42 and 30 and make eight teeth:
    // i = 0 gives (90, 48), and i = 1 gives about (75.7, 59.5).
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = (i % 2) ? 30 : 42;
        const QPointF q = c + QPointF(r * std::cos(a), r * std::sin(a));
        i ? gear.lineTo(q) : gear.moveTo(q);
    }
    gear.closeSubpath();
    // The path's default odd-even filling turns this inner circle into a see-through hole.
    gear.addEllipse(c, 12, 12);
    p.setPen(ink());
    p.setBrush(QColor(150, 150, 160));
    p.drawPath(gear);
}

void contacts(QPainter &p)
{
    p.setPen(ink());
    p.setBrush(k_paper);
    p.drawRoundedRect(QRectF(10, 14, 76, 68), 8, 8);
    p.setBrush(k_blue);
    p.drawEllipse(QRectF(20, 26, 26, 26));
    // Qt counts these angles in sixteenths of a degree, so 180 * 16 is a half turn. It gives the
    // upper half of the ellipse, the shoulders below the head.
    p.drawChord(QRectF(14, 52, 38, 40), 0, 180 * 16);
    p.drawLine(QPointF(56, 34), QPointF(78, 34));
    p.drawLine(QPointF(56, 48), QPointF(78, 48));
    p.drawLine(QPointF(56, 62), QPointF(72, 62));
}

void antiques(QPainter &p)
{
    // An urn.
    QPainterPath urn;
    // The outline is symmetrical about x = 48: matching left and right x values add up to 96, as
    // in 34 and 62 or 16 and 80. Change them in pairs to keep the urn even.
    urn.moveTo(34, 12);
    urn.lineTo(62, 12);
    urn.cubicTo(62, 24, 84, 34, 80, 56);
    urn.cubicTo(76, 74, 60, 76, 58, 80);
    urn.lineTo(66, 88);
    urn.lineTo(30, 88);
    urn.lineTo(38, 80);
    urn.cubicTo(36, 76, 20, 74, 16, 56);
    urn.cubicTo(12, 34, 34, 24, 34, 12);
    p.setPen(ink());
    p.setBrush(QColor(170, 110, 60));
    p.drawPath(urn);
    p.setPen(QPen(k_gold, 4));
    p.drawLine(QPointF(22, 50), QPointF(74, 50));
}

void art(QPainter &p)
{
    QPainterPath palette;
    palette.addEllipse(QRectF(8, 16, 80, 64));
    palette.addEllipse(QRectF(54, 52, 14, 14));
    // The small ellipse lies inside the large one, so odd-even filling leaves it open as the thumb
    // hole.
    palette.setFillRule(Qt::OddEvenFill);
    p.setPen(ink());
    p.setBrush(QColor(214, 170, 110));
    p.drawPath(palette);
    const std::array<QColor, 4> dabs{k_red, k_blue, k_green, k_gold};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dabs[size_t(i)]);
        // The centres run through x = 24, 37, 50, 63, with y switching between 36 and 46.
        p.drawEllipse(QPointF(24 + i * 13, 36 + (i % 2) * 10), 6, 6);
    }
}

void coin(QPainter &p, QPointF c, double r)
{
    p.setPen(ink(3));
    p.setBrush(k_gold);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    // The inner ring marks the rim: for a radius of 26 it is drawn at about 18.7.
    p.drawEllipse(c, r * 0.72, r * 0.72);
}

void coins(QPainter &p)
{
    coin(p, QPointF(34, 56), 26);
    coin(p, QPointF(62, 40), 26);
}

void currency(QPainter &p)
{
    p.setPen(ink(3));
    p.setBrush(QColor(150, 200, 150));
    p.drawRect(QRectF(14, 22, 72, 40));
    p.setBrush(QColor(120, 180, 120));
    // The front note covers most of the back one, which shows at the top and right. The circle at
    // (44, 54) is the centre of this front rectangle.
    p.drawRect(QRectF(8, 34, 72, 40));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(44, 54), 12, 12);
}

void stamps(QPainter &p)
{
    const QRectF s(18, 10, 60, 76);
    p.setPen(Qt::NoPen);
    p.setBrush(k_paper);
    p.drawRect(s);
    p.setBrush(Qt::white);
    // White dots centred on the paper's edge suggest the perforation. They start in a corner and
    // step by 8, so x runs from 18 to 74 and y from 10 to 82.
    for (double x = s.left(); x <= s.right(); x += 8) {
        p.drawEllipse(QPointF(x, s.top()), 3, 3);
        p.drawEllipse(QPointF(x, s.bottom()), 3, 3);
    }
    for (double y = s.top(); y <= s.bottom(); y += 8) {
        p.drawEllipse(QPointF(s.left(), y), 3, 3);
        p.drawEllipse(QPointF(s.right(), y), 3, 3);
    }
    p.setPen(ink(3));
    p.setBrush(k_red);
    p.drawRect(s.adjusted(8, 8, -8, -8));
    p.setBrush(k_paper);
    p.drawEllipse(QPointF(48, 44), 12, 14);
}

void books(QPainter &p)
{
    const std::array<QColor, 3> spines{k_red, k_blue, k_green};
    p.setPen(ink(3));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(spines[size_t(i)]);
        // The middle book starts 6 lower and is 6 shorter, so all three stand on the same line: 14
        // + 72 and 20 + 66 both give 86.
        p.drawRect(QRectF(12 + i * 22, 14 + (i == 1 ? 6 : 0), 20, 72 - (i == 1 ? 6 : 0)));
    }
    // The origin moves to the foot of the gold book, so the turn pivots there and the book leans
    // left over the green one. Restoring undoes the shift and the turn for anything drawn later.
    p.save();
    p.translate(78, 86);
    p.rotate(-12);
    p.setBrush(k_gold);
    p.drawRect(QRectF(-8, -72, 16, 72));
    p.restore();
}

void videos(QPainter &p)
{
    p.setPen(ink(3));
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(8, 22, 80, 52));
    p.setBrush(Qt::white);
    for (int i = 0; i < 7; ++i) {
        // The holes start at x = 12 and step by 11; the last covers 78 to 84, just inside the
        // strip's right edge at 88.
        p.drawRect(QRectF(12 + i * 11, 26, 6, 6));
        p.drawRect(QRectF(12 + i * 11, 64, 6, 6));
    }
    p.setBrush(k_gold);
    p.drawPolygon(QPolygonF({QPointF(40, 38), QPointF(60, 48), QPointF(40, 58)}));
}

void exit_door(QPainter &p)
{
    p.setPen(ink());
    p.setBrush(QColor(150, 100, 60));
    p.drawRect(QRectF(16, 10, 46, 78));
    p.setBrush(k_gold);
    p.drawEllipse(QPointF(54, 50), 4, 4);
    p.setPen(QPen(k_red, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(58, 30), QPointF(86, 30));
    // A polyline is not filled, so the gold brush still set from the door knob has no effect on
    // the arrow head.
    p.drawPolyline(QPolygonF({QPointF(76, 20), QPointF(86, 30), QPointF(76, 40)}));
}

void photos(QPainter &p)
{
    p.setPen(ink(3));
    p.setBrush(QColor(70, 70, 80));
    p.drawRoundedRect(QRectF(8, 26, 80, 56), 8, 8);
    p.drawRect(QRectF(30, 16, 28, 12));
    p.setBrush(k_blue);
    p.drawEllipse(QPointF(48, 54), 18, 18);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(42, 48), 5, 5);
}

void slide_show(QPainter &p)
{
    p.setPen(ink(3));
    p.setBrush(k_paper);
    p.drawRect(QRectF(10, 10, 76, 54));
    p.setBrush(k_blue);
    p.drawPolygon(QPolygonF(
        {QPointF(16, 58), QPointF(40, 28), QPointF(56, 50), QPointF(66, 40), QPointF(80, 58)}));
    p.setBrush(k_gold);
    p.drawEllipse(QPointF(68, 24), 6, 6);
    p.drawLine(QPointF(48, 64), QPointF(34, 88));
    p.drawLine(QPointF(48, 64), QPointF(62, 88));
}

void appointments(QPainter &p)
{
    p.setPen(ink(3));
    p.setBrush(k_paper);
    p.drawRect(QRectF(10, 16, 76, 70));
    p.setBrush(k_red);
    p.drawRect(QRectF(10, 16, 76, 18));
    p.setBrush(k_ink);
    // Columns start at x = 18, 35, 52 and 69, rows at y = 42, 56 and 70, so the last mark ends at
    // (77, 76), within the page.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(18 + col * 17, 42 + row * 14, 8, 6));
    p.setBrush(k_gold);
    p.drawEllipse(QPointF(28, 14), 4, 6);
    p.drawEllipse(QPointF(68, 14), 4, 6);
}

void maps(QPainter &p)
{
    // Top and bottom edges zigzag together, each bottom point 66 below its top point. The two fold
    // lines at x = 34 and 62 must follow if these corners move.
    QPolygonF folds({QPointF(8, 20), QPointF(34, 10), QPointF(62, 20), QPointF(88, 10),
                     QPointF(88, 76), QPointF(62, 86), QPointF(34, 76), QPointF(8, 86)});
    p.setPen(ink(3));
    p.setBrush(QColor(236, 220, 170));
    p.drawPolygon(folds);
    p.drawLine(QPointF(34, 10), QPointF(34, 76));
    p.drawLine(QPointF(62, 20), QPointF(62, 86));
    p.setPen(QPen(k_red, 3, Qt::DashLine));
    p.drawPolyline(QPolygonF({QPointF(16, 70), QPointF(40, 50), QPointF(58, 60), QPointF(80, 30)}));
}

void ceramics(QPainter &p)
{
    // A teapot.
    p.setPen(ink(3));
    p.setBrush(QColor(90, 140, 200));
    p.drawEllipse(QRectF(22, 32, 52, 46));
    p.drawRect(QRectF(36, 24, 24, 10));
    // The spout is an open path, and drawPath would fill it as if it were closed, so the brush is
    // switched off first.
    p.setBrush(Qt::NoBrush);
    // Starts at the bottom and runs half a turn counter-clockwise, which leaves the right half of
    // the ellipse as the handle.
    p.drawArc(QRectF(66, 40, 22, 26), -90 * 16, 180 * 16);
    QPainterPath spout;
    spout.moveTo(26, 50);
    spout.cubicTo(14, 46, 12, 36, 6, 30);
    p.drawPath(spout);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(48, 56), 8, 8);
}

void carnival_glass(QPainter &p)
{
    // An iridescent bowl on a foot.
    QLinearGradient sheen(10, 20, 86, 70);
    sheen.setColorAt(0, QColor(160, 70, 190));
    sheen.setColorAt(0.4, QColor(60, 150, 200));
    sheen.setColorAt(0.7, QColor(220, 170, 60));
    sheen.setColorAt(1, QColor(170, 60, 120));
    QPainterPath bowl;
    bowl.moveTo(8, 34);
    bowl.lineTo(88, 34);
    bowl.cubicTo(86, 62, 66, 70, 48, 70);
    bowl.cubicTo(30, 70, 10, 62, 8, 34);
    p.setPen(ink(3));
    // The gradient is laid out in icon coordinates, not per shape, so the colours run on from the
    // bowl into the foot.
    p.setBrush(sheen);
    p.drawPath(bowl);
    p.drawRect(QRectF(40, 70, 16, 8));
    p.drawRect(QRectF(28, 78, 40, 8));
}

void my_collection(QPainter &p)
{
    QPolygonF star;
    // Ten points, 36 degrees apart, alternate between radius 42 and 18, starting straight up at
    // (48, 10). The centre is at y = 52 because the lowest tips reach only about y = 86, which
    // leaves equal space above and below the star.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2) ? 18 : 42;
        star << QPointF(48 + r * std::cos(a), 52 + r * std::sin(a));
    }
    p.setPen(ink(3));
    p.setBrush(k_gold);
    p.drawPolygon(star);
}

using Painter = void (*)(QPainter &);
// The position in this table is the index that callers pass: help is 0, exit_door is 10 and
// my_collection is 17. Reordering changes which icon a caller gets, and the count must match the
// size of the cache in Menu_Icon.
constexpr std::array<Painter, 18> k_painters{
    help,   set_up,   contacts,       antiques,      art,    coins,      currency,
    stamps, books,    videos,         exit_door,     photos, slide_show, appointments,
    maps,   ceramics, carnival_glass, my_collection,
};

} // namespace

QImage Menu_Icon(int index)
{
    static std::array<QImage, 18> icons;
    // An index outside the table gives a null image and draws nothing.
    if (index < 0 || index >= int(icons.size()))
        return {};
    QImage &icon = icons[size_t(index)];
    // A null entry marks an icon that has not been drawn yet.
    if (icon.isNull()) {
        icon = QImage(k_size, k_size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage starts with undefined pixels, so it must be cleared before shapes are drawn
        // over it.
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        k_painters[size_t(index)](p);
    }
    // The copy shares its pixels with the cache until someone changes it; a caller that paints on
    // its copy leaves the stored icon as it was.
    return icon;
}
