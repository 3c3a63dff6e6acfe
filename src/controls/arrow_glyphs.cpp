#include "controls/arrow_glyphs.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

enum class Arrow { None, First, Previous, Next, Last };

Arrow arrow_of(const QString &caption)
{
    if (caption == QLatin1String("33"))
        return Arrow::First;
    if (caption == QLatin1String("3"))
        return Arrow::Previous;
    if (caption == QLatin1String("4"))
        return Arrow::Next;
    if (caption == QLatin1String("44"))
        return Arrow::Last;
    return Arrow::None;
}

// The measures of the art at a font: triangle height and depth, bar width.
struct Measures {
    double height, depth, bar, line;
};

Measures measures(const QFont &font)
{
    const QFontMetricsF fm(font);
    const double h = qMax(5.0, std::nearbyint(fm.ascent() * 0.7));
    return {h, std::nearbyint(h * 0.8), qMax(2.0, std::nearbyint(h * 0.2)), fm.height()};
}

double width_of(Arrow a, const Measures &m)
{
    switch (a) {
    case Arrow::Previous:
    case Arrow::Next:
        return m.depth;
    case Arrow::First:
    case Arrow::Last:
        return m.bar + 1 + 2 * m.depth;
    case Arrow::None:
        break;
    }
    return 0;
}

void triangle(QPainterPath &path, double x, double top, const Measures &m, bool left)
{
    const double tip = left ? x : x + m.depth, base = left ? x + m.depth : x;
    path.moveTo(tip, top + m.height / 2);
    path.lineTo(base, top);
    path.lineTo(base, top + m.height);
    path.closeSubpath();
}

// Relative luminance as the web's contrast rule reckons it.
double luminance(const QColor &c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

bool Is_Arrow_Glyph(const QString &font_family, const QString &caption)
{
    return font_family.compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0 &&
           arrow_of(caption) != Arrow::None;
}

QSizeF Arrow_Glyph_Size(const QString &caption, const QFont &font)
{
    const Measures m = measures(font);
    const Arrow a = arrow_of(caption);
    return a == Arrow::None ? QSizeF() : QSizeF(width_of(a, m), m.line);
}

QPainterPath Arrow_Glyph_Path(const QString &caption, const QFont &font, const QRectF &box)
{
    QPainterPath path;
    const Arrow a = arrow_of(caption);
    if (a == Arrow::None)
        return path;
    const Measures m = measures(font);
    // Whole pixels keep the edges crisp.
    const double x = std::nearbyint(box.center().x() - width_of(a, m) / 2);
    const double top = std::nearbyint(box.center().y() - m.height / 2);
    switch (a) {
    case Arrow::Previous:
        triangle(path, x, top, m, true);
        break;
    case Arrow::Next:
        triangle(path, x, top, m, false);
        break;
    case Arrow::First:
        path.addRect(x, top, m.bar, m.height);
        triangle(path, x + m.bar + 1, top, m, true);
        triangle(path, x + m.bar + 1 + m.depth, top, m, true);
        break;
    case Arrow::Last:
        triangle(path, x, top, m, false);
        triangle(path, x + m.depth, top, m, false);
        path.addRect(x + 2 * m.depth + 1, top, m.bar, m.height);
        break;
    case Arrow::None:
        break;
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

QColor Legible_Arrow_Colour(const QColor &wanted, const QColor &ground)
{
    const double apart = std::hypot(wanted.red() - ground.red(), wanted.green() - ground.green(),
                                    wanted.blue() - ground.blue());
    if (apart >= 180 || contrast(wanted, ground) >= 3)
        return wanted;
    return contrast(Qt::black, ground) >= contrast(Qt::white, ground) ? QColor(Qt::black)
                                                                      : QColor(Qt::white);
}
