/*
 * Paints the dialog's four signs and its progress bar in code instead of loading image files. Each
 * picture is drawn on first request, kept in a function-local static and handed out again from
 * there.
 */
#include "dressing/dialog_art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

namespace {

// Drawn at twice the designed size (1812 by 972 twips) so they stay crisp
// when a form is scaled up.
constexpr int k_sign_w = 242;
// At 15 twips a pixel, 1812 by 972 twips is about 121 by 65 pixels, doubled here to 242 by 130.
constexpr int k_sign_h = 130;

struct Sign_Look {
    QColor disc_light, disc_dark, bar_light, bar_dark;
    const char *glyph;
    bool script; // a handwritten-looking word rather than a mark
};

constexpr int k_signs = 4;

Sign_Look sign_look(int sign)
{
    const QColor violet_light(0xC8, 0x9C, 0xF0), violet_dark(0x6A, 0x2C, 0xA8);
    const QColor green_light(0x9C, 0xF0, 0x8C), green_dark(0x1E, 0x8A, 0x2A);
    switch (sign) {
    case 0:
        return {QColor(0xFF, 0x8C, 0xF0),
                QColor(0xB0, 0x10, 0xA0),
                QColor(0xE8, 0xE8, 0xE8),
                QColor(0x70, 0x70, 0x78),
                "Stop",
                true};
    case 1:
        return {green_light, green_dark, violet_light, violet_dark, "!", false};
    case 2:
        return {green_light, green_dark, violet_light, violet_dark, "?", false};
    // Stands for sign 3, since Dialog_Sign_Picture turns away numbers outside 0 to 3 before
    // drawing.
    default:
        return {green_light, green_dark, violet_light, violet_dark, "OK", true};
    }
}

QPixmap draw_sign(int sign)
{
    const Sign_Look look = sign_look(sign);
    QPixmap pm(k_sign_w, k_sign_h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Two horizontal bars the disc sits between.
    const qreal bar_h = k_sign_h * 0.16;
    // The bars span 39 to 59.8 and 70.2 to 91, mirrored about the middle line at 65. They are
    // painted first so that the disc covers their centres.
    for (const qreal y : {k_sign_h * 0.30, k_sign_h * 0.54}) {
        const QRectF bar(6, y, k_sign_w - 12, bar_h);
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0, look.bar_light);
        g.setColorAt(1, look.bar_dark);
        p.setPen(QPen(look.bar_dark.darker(130), 1.5));
        p.setBrush(g);
        p.drawRoundedRect(bar, bar_h / 2, bar_h / 2);
    }

    // The disc with a soft shadow and a glassy highlight.
    const qreal r = k_sign_h * 0.44;
    const QPointF c(k_sign_w / 2.0, k_sign_h / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(c + QPointF(4, 5), r, r);
    // The light spot lies up and to the left. The far rim is about 1.57 r away, beyond the
    // gradient's 1.5 r, so the lower right edge reaches the full dark colour.
    QRadialGradient disc(c - QPointF(r * 0.35, r * 0.45), r * 1.5);
    disc.setColorAt(0, look.disc_light);
    disc.setColorAt(1, look.disc_dark);
    p.setBrush(disc);
    p.setPen(QPen(look.disc_dark.darker(150), 2));
    p.drawEllipse(c, r, r);
    QLinearGradient shine(c - QPointF(0, r), c);
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    // The highlight ends just above the disc's centre, where its gradient has faded to nothing.
    p.drawEllipse(QRectF(c.x() - r * 0.7, c.y() - r * 0.92, r * 1.4, r * 0.9));

    // The sign itself in red.
    QFont f(look.script ? QStringLiteral("URW Chancery L") : QStringLiteral("DejaVu Sans"));
    f.setStyleHint(look.script ? QFont::Cursive : QFont::SansSerif);
    f.setItalic(look.script);
    f.setBold(true);
    // With r at 57.2, "Stop" gets 35 pixels, "OK" 48 and the single marks 74; the longer word
    // needs the smaller size to fit the disc.
    f.setPixelSize(int(look.script ? r * (sign == 0 ? 0.62 : 0.85) : r * 1.3));
    QPainterPath glyph;
    glyph.addText(0, 0, f, QString::fromLatin1(look.glyph));
    const QRectF box = glyph.boundingRect();
    // Centred by the outline's own bounds instead of font metrics, so the sign stays in the middle
    // even when a substitute font is used.
    glyph.translate(c - box.center());
    p.setPen(QPen(QColor(0x60, 0, 0), 1.2));
    p.setBrush(QColor(0xE0, 0x10, 0x10));
    p.drawPath(glyph);
    return pm;
}

} // namespace

QPixmap Dialog_Sign_Picture(int sign)
{
    // Filled on demand because a QPixmap needs the running GUI application and cannot be painted
    // during static start-up.
    static std::array<QPixmap, k_signs> drawn;
    if (sign < 0 || sign >= k_signs)
        return {};
    if (drawn[size_t(sign)].isNull())
        drawn[size_t(sign)] = draw_sign(sign);
    return drawn[size_t(sign)];
}

QPixmap Progress_Bar_Picture()
{
    static QPixmap drawn;
    if (drawn.isNull()) {
        QPixmap pm(400, 16);
        QPainter p(&pm);
        QLinearGradient g(0, 0, 0, pm.height());
        g.setColorAt(0.0, QColor(0xD8, 0xEC, 0xFF));
        g.setColorAt(0.45, QColor(0x4A, 0x90, 0xE8));
        g.setColorAt(0.55, QColor(0x1C, 0x5C, 0xC8));
        g.setColorAt(1.0, QColor(0x6C, 0xB0, 0xFF));
        // The shading runs from top to bottom only, so every column is alike and the label can
        // stretch the picture sideways without visible distortion.
        p.fillRect(pm.rect(), g);
        p.fillRect(QRect(0, 1, pm.width(), 3), QColor(255, 255, 255, 90));
        drawn = pm;
    }
    return drawn;
}
