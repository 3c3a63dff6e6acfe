// The dialog frame designs and the input borders: ring artwork drawn on a
// transparent ground, then laid on black and on white to make the two
// pictures of each pair (the ground is where the frame lets the form show).

#include "dressing/artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace artwork {

namespace {

enum class Corner { None, Stud, Rosette, Diamond, Circle, Leaf, Knot };

// A band of the ring between two depths, as fractions of the cut, measured
// from the picture's outer edge.
struct Layer {
    double from, to;
    QRgb colour;
    bool bevel; // lighter upper-left, darker lower-right
};

struct Frame_Design {
    int size;     // pixels
    int cut;      // pixels
    double round; // corner rounding of the ring, fraction of the cut
    Layer layers[4];
    int layer_count;
    Corner corner;
    QRgb corner_colour;
};

constexpr QRgb gold = qRgb(212, 170, 60), gold_lt = qRgb(246, 220, 130),
               gold_dk = qRgb(140, 100, 24);

const Frame_Design k_frames[18] = {
    // 1 gold double rule, studs
    {200, 20, 0, {{0.2, 0.45, gold, true}, {0.65, 0.9, gold_dk, true}}, 2, Corner::Stud, gold},
    // 2 walnut moulding with rosettes
    {200,
     53,
     0.1,
     {{0.05, 0.35, qRgb(92, 58, 30), true},
      {0.35, 0.5, gold, true},
      {0.5, 0.85, qRgb(130, 86, 46), true},
      {0.85, 0.95, gold_dk, false}},
     4,
     Corner::Rosette,
     gold_lt},
    // 3 fine silver double line
    {200,
     20,
     0,
     {{0.25, 0.4, qRgb(150, 154, 162), false}, {0.65, 0.8, qRgb(96, 100, 110), false}},
     2,
     Corner::None,
     0},
    // 4 navy rule with diamonds
    {200, 17, 0, {{0.3, 0.75, qRgb(30, 50, 110), true}}, 1, Corner::Diamond, qRgb(200, 60, 60)},
    // 5 bronze rule with round corners
    {200,
     17,
     0,
     {{0.15, 0.55, qRgb(170, 110, 50), true}, {0.7, 0.85, qRgb(110, 70, 30), false}},
     2,
     Corner::Circle,
     qRgb(200, 140, 70)},
    // 6 jade rule with leaves
    {200, 20, 0, {{0.3, 0.7, qRgb(40, 140, 100), true}}, 1, Corner::Leaf, qRgb(30, 110, 70)},
    // 7 burgundy velvet, gold lip, full bleed
    {505,
     133,
     0.5,
     {{0.0, 0.7, qRgb(110, 20, 40), true}, {0.7, 0.85, gold, true}, {0.85, 0.95, gold_dk, false}},
     3,
     Corner::None,
     0},
    // 8 oak with a gold bead, full bleed
    {540,
     58,
     0.4,
     {{0.0, 0.55, qRgb(170, 120, 70), true},
      {0.55, 0.75, gold_lt, true},
      {0.75, 1.0, qRgb(120, 80, 40), true}},
     3,
     Corner::None,
     0},
    // 9 pewter with a black line, full bleed
    {520,
     47,
     0.5,
     {{0.0, 0.7, qRgb(140, 146, 150), true}, {0.75, 0.95, qRgb(30, 30, 34), false}},
     2,
     Corner::None,
     0},
    // 10 ornate gold with rosettes
    {620,
     68,
     0,
     {{0.05, 0.3, gold_dk, true}, {0.3, 0.7, gold, true}, {0.7, 0.9, gold_lt, true}},
     3,
     Corner::Rosette,
     qRgb(180, 40, 50)},
    // 11 teal enamel with gold edges, diamonds
    {620,
     105,
     0.15,
     {{0.1, 0.2, gold, true}, {0.2, 0.8, qRgb(20, 120, 130), true}, {0.8, 0.9, gold, true}},
     3,
     Corner::Diamond,
     gold_lt},
    // 12 rose gold with circles
    {480, 67, 0, {{0.15, 0.85, qRgb(220, 150, 130), true}}, 1, Corner::Circle, qRgb(250, 220, 210)},
    // 13 ebony and silver with studs
    {620,
     80,
     0,
     {{0.05, 0.6, qRgb(30, 28, 32), true},
      {0.6, 0.75, qRgb(200, 204, 210), true},
      {0.75, 0.9, qRgb(60, 60, 66), false}},
     3,
     Corner::Stud,
     qRgb(200, 204, 210)},
    // 14 porcelain blue with knots
    {620,
     81,
     0.2,
     {{0.1, 0.9, qRgb(90, 140, 210), true}, {0.4, 0.6, qRgb(235, 242, 252), false}},
     2,
     Corner::Knot,
     qRgb(30, 60, 140)},
    // 15 copper with leaves
    {480,
     67,
     0,
     {{0.1, 0.5, qRgb(190, 100, 50), true}, {0.5, 0.8, qRgb(230, 150, 90), true}},
     2,
     Corner::Leaf,
     qRgb(60, 120, 60)},
    // 16 cream mat with gold lines
    {200,
     53,
     0,
     {{0.0, 0.9, qRgb(246, 238, 214), false}, {0.1, 0.15, gold, false}, {0.8, 0.86, gold, false}},
     3,
     Corner::None,
     0},
    // 17 green marble with studs
    {660,
     80,
     0.1,
     {{0.1, 0.85, qRgb(60, 120, 90), true}, {0.85, 0.95, gold, false}},
     2,
     Corner::Stud,
     gold_lt},
    // 18 black and gold hairlines
    {170,
     23,
     0,
     {{0.3, 0.5, qRgb(24, 24, 24), false}, {0.6, 0.75, gold, false}},
     2,
     Corner::None,
     0},
};

// One ring band between depths a and b pixels from the outer edge.
void ring(QPainter &p, int size, double a, double b, double round, const QColor &fill, bool bevel,
          bool green_marble)
{
    QPainterPath outer, inner;
    const double ra = std::max(0.0, round - a), rb = std::max(0.0, round - b);
    outer.addRoundedRect(QRectF(a, a, size - 2 * a, size - 2 * a), ra, ra);
    inner.addRoundedRect(QRectF(b, b, size - 2 * b, size - 2 * b), rb, rb);
    const QPainterPath band = outer.subtracted(inner);
    p.fillPath(band, fill);
    if (green_marble) {
        p.save();
        p.setClipPath(band);
        for (int i = -size; i < size; i += 7)
            p.fillRect(QRectF(i, 0, 2, size).translated(0, 0),
                       QColor(255, 255, 255, int(50 * Noise(i / 9.0, 1, 5))));
        p.restore();
    }
    if (bevel) {
        // Upper-left half lighter, lower-right half darker.
        QPainterPath ul;
        ul.moveTo(0, 0);
        ul.lineTo(size, 0);
        ul.lineTo(0, size);
        ul.closeSubpath();
        QPainterPath lr;
        lr.moveTo(size, 0);
        lr.lineTo(size, size);
        lr.lineTo(0, size);
        lr.closeSubpath();
        p.save();
        p.setClipPath(band);
        p.fillPath(ul, QColor(255, 255, 255, 60));
        p.fillPath(lr, QColor(0, 0, 0, 55));
        p.restore();
        // A fine highlight on the outer edge of the band.
        p.setPen(QPen(fill.lighter(150), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outer);
    }
}

void corner_ornament(QPainter &p, Corner kind, const QRectF &box, const QColor &c)
{
    const QPointF m = box.center();
    const double r = box.width() * 0.38;
    p.setPen(QPen(c.darker(160), std::max(1.0, r / 8)));
    QRadialGradient g(m - QPointF(r / 3, r / 3), r * 1.4);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c.darker(130));
    p.setBrush(g);
    switch (kind) {
    case Corner::None:
        break;
    case Corner::Stud:
        p.drawRect(QRectF(m.x() - r, m.y() - r, 2 * r, 2 * r));
        p.drawRect(QRectF(m.x() - r / 2.5, m.y() - r / 2.5, r / 1.25, r / 1.25));
        break;
    case Corner::Rosette:
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            p.drawEllipse(m + QPointF(std::cos(a), std::sin(a)) * r * 0.55, r * 0.42, r * 0.42);
        }
        p.drawEllipse(m, r * 0.45, r * 0.45);
        break;
    case Corner::Diamond: {
        QPolygonF d;
        d << QPointF(m.x(), m.y() - r * 1.1) << QPointF(m.x() + r * 1.1, m.y())
          << QPointF(m.x(), m.y() + r * 1.1) << QPointF(m.x() - r * 1.1, m.y());
        p.drawPolygon(d);
        break;
    }
    case Corner::Circle:
        p.drawEllipse(m, r, r);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(m, r * 0.55, r * 0.55);
        break;
    case Corner::Leaf: {
        QPainterPath leaf;
        leaf.moveTo(m + QPointF(-r, r));
        leaf.quadTo(m + QPointF(-r, -r), m + QPointF(r, -r));
        leaf.quadTo(m + QPointF(r, r), m + QPointF(-r, r));
        p.drawPath(leaf);
        p.drawLine(m + QPointF(-r, r), m + QPointF(r * 0.6, -r * 0.6));
        break;
    }
    case Corner::Knot:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(m, r, r);
        p.drawEllipse(m + QPointF(r / 2, 0), r / 2, r / 2);
        p.drawEllipse(m - QPointF(r / 2, 0), r / 2, r / 2);
        p.drawEllipse(m + QPointF(0, r / 2), r / 2, r / 2);
        p.drawEllipse(m - QPointF(0, r / 2), r / 2, r / 2);
        break;
    }
}

QImage on_ground(const QImage &art, bool white_ground)
{
    QImage out(art.size(), QImage::Format_RGB32);
    out.fill(white_ground ? Qt::white : Qt::black);
    QPainter p(&out);
    p.drawImage(0, 0, art);
    return out;
}

QImage frame_art(int design)
{
    const Frame_Design &f = k_frames[design - 1];
    QImage art(f.size, f.size, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    const double round = f.round * f.cut;
    for (int i = 0; i < f.layer_count; ++i) {
        const Layer &l = f.layers[i];
        ring(p, f.size, l.from * f.cut, l.to * f.cut, round, QColor(l.colour), l.bevel,
             design == 17 && i == 0);
    }
    if (f.corner != Corner::None) {
        const double c = f.cut;
        const QRectF corners[4] = {{0, 0, c, c},
                                   {f.size - c, 0, c, c},
                                   {0, f.size - c, c, c},
                                   {f.size - c, f.size - c, c, c}};
        for (const QRectF &box : corners)
            corner_ornament(p, f.corner, box, QColor(f.corner_colour));
    }
    return art;
}

// The input borders: art in the inner part of the band, next to the box.
QImage border_art(int style)
{
    constexpr int size = 160;
    constexpr int cuts[6] = {23, 40, 33, 17, 17, 27};
    const double c = cuts[style - 1];
    QImage art(size, size, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    switch (style) {
    case 1: { // sunken bevel
        ring(p, size, c * 0.45, c, 0, QColor(170, 170, 176), false, false);
        QPainterPath outer, inner;
        outer.addRect(QRectF(c * 0.45, c * 0.45, size - c * 0.9, size - c * 0.9));
        inner.addRect(QRectF(c, c, size - 2 * c, size - 2 * c));
        QPainterPath ul;
        ul.moveTo(0, 0);
        ul.lineTo(size, 0);
        ul.lineTo(0, size);
        ul.closeSubpath();
        p.setClipPath(outer.subtracted(inner));
        p.fillPath(ul, QColor(96, 96, 104));
        break;
    }
    case 2: // a soft blue glow that deepens towards the box
        for (int i = 0; i < 5; ++i) {
            const double a = c * (0.3 + i * 0.14);
            ring(p, size, a, c, c * 0.6, QColor(214 - i * 30, 226 - i * 24, 246 - i * 14), false,
                 false);
        }
        break;
    case 3: // two fine lines with a pale fill
        ring(p, size, c * 0.35, c, c * 0.3, QColor(236, 240, 248), false, false);
        ring(p, size, c * 0.35, c * 0.5, c * 0.3, QColor(70, 90, 130), false, false);
        ring(p, size, c * 0.85, c, 0, QColor(120, 130, 150), false, false);
        break;
    case 4: // a single dark rule
        ring(p, size, c * 0.7, c, 0, QColor(50, 50, 56), false, false);
        break;
    case 5: { // raised bevel
        ring(p, size, c * 0.35, c, 0, QColor(150, 150, 156), false, false);
        QPainterPath outer, inner;
        outer.addRect(QRectF(c * 0.35, c * 0.35, size - c * 0.7, size - c * 0.7));
        inner.addRect(QRectF(c, c, size - 2 * c, size - 2 * c));
        QPainterPath ul;
        ul.moveTo(0, 0);
        ul.lineTo(size, 0);
        ul.lineTo(0, size);
        ul.closeSubpath();
        p.setClipPath(outer.subtracted(inner));
        p.fillPath(ul, QColor(236, 236, 240));
        break;
    }
    case 6: // a rounded gold rule
        ring(p, size, c * 0.4, c * 0.9, c * 0.7, QColor(gold), true, false);
        break;
    }
    return art;
}

} // namespace

QImage Dialog_Frame(int design, bool white_ground)
{
    if (design < 1 || design > 18)
        return {};
    static QImage cache[18];
    if (cache[design - 1].isNull())
        cache[design - 1] = frame_art(design);
    return on_ground(cache[design - 1], white_ground);
}

QImage Input_Border(int style, bool white_ground)
{
    if (style < 1 || style > 6)
        return {};
    return on_ground(border_art(style), white_ground);
}

} // namespace artwork
