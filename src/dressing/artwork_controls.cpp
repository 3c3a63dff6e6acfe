// Button skins, the main menu's pictures, toggle faces, list and slider
// pictures, and the emblem.

#include "dressing/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace artwork {

namespace {

// Paints the control pictures in code with QPainter, so none of them is loaded from disk. The
// helpers in the unnamed namespace draw from colours, sizes and flags; the exported functions
// after them turn a number or a key into those arguments. face() is the common base: button skins,
// arrows, thumbs and menu tiles all start from its shaded plate, and some then draw on top of it.
// Nothing is kept between calls, so each call paints a new image. The pictures with lettering need
// a running QGuiApplication, as Qt's fonts do.
enum class Shape { Pill, Rounded, Bevel, Capsule, Flat };

// The single colour is enough for both states of a button, because face() derives its highlights,
// shadows and outline from it.
struct Skin {
    QRgb colour;
    Shape shape;
};

// Skins 1 to 12, 16, 25 and 27 are light (black captions), the others dark
// (white captions); each has its own colour and shape.
constexpr Skin k_skins[27] = {
    {qRgb(214, 216, 222), Shape::Rounded}, // 1 silver
    {qRgb(170, 208, 246), Shape::Pill},    // 2 sky
    {qRgb(176, 230, 196), Shape::Rounded}, // 3 mint
    {qRgb(244, 224, 160), Shape::Bevel},   // 4 cream gold
    {qRgb(250, 200, 170), Shape::Pill},    // 5 peach
    {qRgb(214, 196, 240), Shape::Capsule}, // 6 lilac
    {qRgb(246, 246, 250), Shape::Rounded}, // 7 pearl
    {qRgb(250, 240, 140), Shape::Flat},    // 8 lemon
    {qRgb(160, 232, 236), Shape::Capsule}, // 9 aqua
    {qRgb(246, 190, 206), Shape::Rounded}, // 10 rose
    {qRgb(226, 206, 170), Shape::Bevel},   // 11 sand
    {qRgb(190, 210, 170), Shape::Flat},    // 12 sage
    {qRgb(34, 34, 38), Shape::Pill},       // 13 black glass
    {qRgb(26, 44, 110), Shape::Rounded},   // 14 navy
    {qRgb(120, 20, 40), Shape::Bevel},     // 15 burgundy
    {qRgb(200, 224, 246), Shape::Bevel},   // 16 ice chrome
    {qRgb(30, 96, 50), Shape::Capsule},    // 17 forest
    {qRgb(96, 60, 32), Shape::Rounded},    // 18 chocolate
    {qRgb(84, 40, 130), Shape::Pill},      // 19 purple
    {qRgb(16, 100, 110), Shape::Flat},     // 20 deep teal
    {qRgb(70, 72, 78), Shape::Bevel},      // 21 graphite
    {qRgb(30, 70, 190), Shape::Capsule},   // 22 royal blue
    {qRgb(176, 26, 36), Shape::Pill},      // 23 crimson
    {qRgb(100, 110, 30), Shape::Rounded},  // 24 olive
    {qRgb(252, 196, 130), Shape::Capsule}, // 25 apricot
    {qRgb(60, 80, 140), Shape::Flat},      // 26 slate blue
    {qRgb(200, 236, 120), Shape::Pill},    // 27 lime
};

// The pill radius follows the height of the rectangle passed in, so the same call serves the whole
// face and its shorter shine. A face 38 high gets radius 19, a shine 17 high gets 8.5. The other
// shapes use fixed radii, which Qt caps at half the side.
QPainterPath face_path(const QRectF &r, Shape shape)
{
    QPainterPath path;
    switch (shape) {
    case Shape::Pill:
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        break;
    case Shape::Rounded:
        path.addRoundedRect(r, 9, 9);
        break;
    case Shape::Capsule:
        path.addRoundedRect(r, 14, 14);
        break;
    // These two share an outline; face() tells them apart by adding edge lines to Bevel alone.
    case Shape::Bevel:
    case Shape::Flat:
        path.addRoundedRect(r, 3, 3);
        break;
    }
    return path;
}

// Light falls from above on a raised face and from below on a pressed one, which is what makes it
// look pushed in. The result is opaque, and its painter has ended by the time it returns, so
// callers may open their own on it.
QImage face(const QColor &base, Shape shape, bool pressed, QSize size = QSize(160, 40))
{
    QImage img(size, QImage::Format_RGB32);
    // The ground round the rounded face is the face's own colour darkened, so
    // a stretched face never shows a foreign corner.
    img.fill(base.darker(115));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // One pixel is kept free on each side because the outline is centred on this path and its 1.2
    // pen spills 0.6 outwards.
    const QRectF r = QRectF(img.rect()).adjusted(1, 1, -1, -1);
    const QPainterPath path = face_path(r, shape);
    QLinearGradient g(0, 0, 0, size.height());
    const QColor top = pressed ? base.darker(125) : base.lighter(135);
    const QColor low = pressed ? base.lighter(110) : base.darker(120);
    g.setColorAt(0, top);
    g.setColorAt(0.5, base);
    g.setColorAt(1, low);
    p.fillPath(path, g);
    // For the default 160 by 40 size, r is 158 by 38 and the shine runs from y 3 to y 20, the
    // middle of the face, where the gradient reaches the base colour.
    if (shape == Shape::Pill || shape == Shape::Capsule) {
        // A glassy shine over the upper half.
        QPainterPath shine = face_path(r.adjusted(4, 2, -4, -r.height() / 2), shape);
        p.fillPath(shine, QColor(255, 255, 255, pressed ? 30 : 80));
    }
    if (shape == Shape::Bevel) {
        // The light pair of edges and the dark pair trade places when pressed, in step with the
        // gradient.
        p.setPen(QPen(pressed ? base.darker(160) : base.lighter(170), 2));
        p.drawLine(r.topLeft() + QPointF(2, 2), r.topRight() + QPointF(-2, 2));
        p.drawLine(r.topLeft() + QPointF(2, 2), r.bottomLeft() + QPointF(2, -2));
        p.setPen(QPen(pressed ? base.lighter(170) : base.darker(160), 2));
        p.drawLine(r.bottomLeft() + QPointF(2, -2), r.bottomRight() + QPointF(-2, -2));
        p.drawLine(r.topRight() + QPointF(-2, 2), r.bottomRight() + QPointF(-2, -2));
    }
    // The outline comes last so that it covers the rims of the gradient, shine and bevel.
    p.setPen(QPen(base.darker(170), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    return img;
}

// Draws a plate through face(), then count triangles along the axis of dir, and a bar if asked
// for. The bar's place is worked out for left and right only.
QImage arrow(int dir, bool pressed, QSize size = QSize(32, 32), int count = 1, bool bar = false)
{
    // dir: 0 up, 1 down, 2 left, 3 right
    QImage img = face(QColor(120, 140, 176), Shape::Rounded, pressed, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? QColor(255, 240, 180) : QColor(250, 250, 255));
    const double w = size.width(), h = size.height();
    // s is the distance from a triangle's middle to its tip. On a 48 pixel plate a single arrow
    // gets 14.4 and a double one 10.56, so that two fit.
    const double s = std::min(w, h) * (count > 1 ? 0.22 : 0.3);
    for (int i = 0; i < count; ++i) {
        // The 0.5 balances exactly two triangles about the centre, at -0.65 s and +0.65 s. Each is
        // 1.7 s long and they stand 1.3 s apart, so they overlap a little.
        const double off = count > 1 ? (i - 0.5) * s * 1.3 : 0;
        QPointF m(w / 2, h / 2);
        if (dir >= 2)
            m.rx() += off;
        else
            m.ry() += off;
        QPolygonF tri;
        // The tip lies s from the middle and the base 0.7 s behind it. The cases differ only in
        // the axis and sign.
        switch (dir) {
        case 0:
            tri << m + QPointF(0, -s) << m + QPointF(s, s * 0.7) << m + QPointF(-s, s * 0.7);
            break;
        case 1:
            tri << m + QPointF(0, s) << m + QPointF(s, -s * 0.7) << m + QPointF(-s, -s * 0.7);
            break;
        case 2:
            tri << m + QPointF(-s, 0) << m + QPointF(s * 0.7, s) << m + QPointF(s * 0.7, -s);
            break;
        default:
            tri << m + QPointF(s, 0) << m + QPointF(-s * 0.7, s) << m + QPointF(-s * 0.7, -s);
            break;
        }
        p.drawPolygon(tri);
    }
    if (bar) {
        // The bar stands on the side the arrows point to: on a 48 pixel plate it starts at x 12
        // for left and 33.6 for right.
        const double x = dir == 2 ? w * 0.25 : w * 0.7;
        p.drawRect(QRectF(x, h * 0.28, w * 0.06, h * 0.44));
    }
    return img;
}

QImage track(bool vertical)
{
    const QSize size = vertical ? QSize(32, 200) : QSize(200, 32);
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    // The gradient runs across the thickness, so stretching the track along its length leaves the
    // shading unchanged.
    QLinearGradient g(0, 0, vertical ? size.width() : 0, vertical ? 0 : size.height());
    g.setColorAt(0, QColor(196, 204, 218));
    g.setColorAt(0.5, QColor(232, 236, 244));
    g.setColorAt(1, QColor(196, 204, 218));
    // This must cover the whole image, since a new QImage starts with uninitialised pixels.
    p.fillRect(img.rect(), g);
    p.setPen(QColor(150, 160, 180));
    // A one pixel pen draws the right and bottom edges one pixel beyond the rectangle, so without
    // the -1 those two edges would fall outside the picture.
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    return img;
}

// The short side is 32, the same as the thickness of track(), so the two fit together unscaled.
QImage thumb(bool vertical, bool pressed)
{
    const QSize size = vertical ? QSize(32, 64) : QSize(64, 32);
    QImage img = face(QColor(90, 110, 160), Shape::Capsule, pressed, size);
    QPainter p(&img);
    p.setPen(QPen(QColor(230, 236, 250), 1.5));
    for (int i = -1; i <= 1; ++i) {
        if (vertical)
            p.drawLine(10, 32 + i * 6, 22, 32 + i * 6);
        else
            p.drawLine(32 + i * 6, 10, 32 + i * 6, 22);
    }
    return img;
}

// Leaves its own pen and brush set on the painter, so a caller that goes on drawing must set them
// again.
void star(QPainter &p, const QPointF &m, double r, const QColor &c)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart. Since y grows downwards, starting at -90 degrees puts the
        // first point at the top.
        const double a = -M_PI / 2 + i * M_PI / 5;
        // Even corners are the tips and odd ones the notches: with r 11 the notches lie at 4.62.
        const double rr = i % 2 ? r * 0.42 : r;
        poly << m + QPointF(std::cos(a) * rr, std::sin(a) * rr);
    }
    p.setPen(QPen(c.darker(150), 1));
    QRadialGradient g(m - QPointF(r / 3, r / 3), r * 1.3);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.drawPolygon(poly);
}

QImage logo(bool on_white)
{
    QImage img(200, 140, QImage::Format_RGB32);
    img.fill(on_white ? Qt::white : QColor(30, 40, 80));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // If this font is not installed Qt substitutes another, so letter widths may change; the text
    // is placed by alignment and not by measured positions.
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setBold(true);
    f.setPixelSize(64);
    p.setFont(f);
    p.setPen(on_white ? QColor(120, 90, 20) : QColor(240, 210, 120));
    // Taking 20 off the bottom moves the centre up by 10, from 70 to 60, which leaves room for the
    // word that starts at y 90.
    p.drawText(img.rect().adjusted(0, 0, 0, -20), Qt::AlignCenter, QStringLiteral("T5"));
    f.setPixelSize(20);
    f.setBold(false);
    // The painter holds its own copy of the font, so changes to f take effect only when it is set
    // again.
    p.setFont(f);
    p.drawText(img.rect().adjusted(0, 90, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Tavro"));
    return img;
}

QImage menu_tile(bool dark, int state) // state 0 up, 1 down, 2 disabled
{
    QColor base = dark ? QColor(40, 44, 56) : QColor(236, 238, 244);
    // The disabled tile swaps in a neutral grey and is drawn raised, because only state 1 counts
    // as pressed.
    if (state == 2)
        base = dark ? QColor(80, 80, 84) : QColor(200, 200, 202);
    return face(base, Shape::Capsule, state == 1, QSize(128, 128));
}

QImage separator(const QColor &c)
{
    QImage img(1000, 10, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    QLinearGradient g(0, 0, 1000, 0);
    // Both ends keep the RGB of c with alpha 0, so the line fades in opacity only and reaches c,
    // with its own alpha, in the middle.
    g.setColorAt(0, QColor(c.red(), c.green(), c.blue(), 0));
    g.setColorAt(0.5, c);
    g.setColorAt(1, QColor(c.red(), c.green(), c.blue(), 0));
    p.fillRect(QRect(0, 3, 1000, 4), g);
    return img;
}

QImage frame_picture(bool dark)
{
    QImage img(400, 300, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outer = dark ? QColor(30, 32, 40) : QColor(250, 250, 252);
    const QColor line = dark ? QColor(200, 170, 80) : QColor(150, 160, 180);
    QPainterPath band;
    band.addRoundedRect(QRectF(2, 2, 396, 296), 18, 18);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(16, 16, 368, 268), 10, 10);
    // Subtracting the inner shape leaves a true hole, so the centre stays transparent and whatever
    // lies behind the frame shows through.
    p.fillPath(band.subtracted(inner), outer);
    p.setPen(QPen(line, 2));
    p.drawPath(inner);
    p.drawRoundedRect(QRectF(6, 6, 388, 288), 15, 15);
    return img;
}

} // namespace

QImage Button_Face(int skin, bool pressed)
{
    // Skins are numbered from 1; this check keeps skin - 1 within 0 to 26. A number outside gives
    // a null image, which callers can test with isNull().
    if (skin < 1 || skin > 27)
        return {};
    const Skin &s = k_skins[skin - 1];
    return face(QColor(s.colour), s.shape, pressed);
}

QImage Button_Disabled()
{
    return face(QColor(200, 200, 200), Shape::Rounded, false);
}

// Kind 0 is a flat grey tone and 1 the pressed blue face; any other value gives the raised blue
// one, so the result is never null.
QImage Menu_Button_Face(int kind)
{
    return kind == 0 ? face(QColor(190, 190, 194), Shape::Capsule, false, QSize(200, 60))
                     : face(QColor(60, 90, 150), Shape::Capsule, kind == 1, QSize(200, 60));
}

QImage Status_Bar()
{
    QImage img(1280, 24, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 24);
    g.setColorAt(0, QColor(250, 250, 252));
    g.setColorAt(0.45, QColor(222, 226, 234));
    g.setColorAt(1, QColor(186, 192, 204));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(150, 156, 170));
    p.drawLine(0, 0, 1280, 0);
    return img;
}

QImage List_Picture(const QString &key)
{
    // The key is lowered once, so each literal compared below must be written in lower case or it
    // can never match.
    const QString k = key.toLower();
    if (k == QLatin1String("picku") || k == QLatin1String("pickd"))
        return arrow(1, k == QLatin1String("pickd"), QSize(24, 24));
    if (k == QLatin1String("sepw"))
        return separator(QColor(255, 255, 255, 230));
    if (k == QLatin1String("sepg"))
        return separator(QColor(120, 124, 132));
    if (k == QLatin1String("sepb"))
        return separator(QColor(16, 16, 20));
    if (k == QLatin1String("wframe"))
        return frame_picture(false);
    if (k == QLatin1String("bframe"))
        return frame_picture(true);
    if (k == QLatin1String("gbu"))
        return menu_tile(false, 0);
    if (k == QLatin1String("gbd"))
        return menu_tile(false, 1);
    if (k == QLatin1String("gbdis"))
        return menu_tile(false, 2);
    if (k == QLatin1String("bbu"))
        return menu_tile(true, 0);
    if (k == QLatin1String("bbd"))
        return menu_tile(true, 1);
    if (k == QLatin1String("bbdis"))
        return menu_tile(true, 2);
    if (k == QLatin1String("tavrow"))
        return logo(true);
    if (k == QLatin1String("tavrob"))
        return logo(false);
    return {};
}

QImage Toggle_Face(int n)
{
    if (n < 1 || n > 3)
        return {};
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(QColor(238, 240, 246));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 100, 120), 2));
    p.setBrush(QColor(252, 252, 255));
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
    // The star's middle is half a pixel below the box's, because a star reaches further up than
    // down: with r 11 it spans y 5.5 to about 25.4.
    if (n == 2)
        star(p, QPointF(16, 16.5), 11, QColor(230, 170, 30));
    if (n == 3)
        star(p, QPointF(16, 16.5), 8, QColor(240, 200, 60));
    return img;
}

QImage Combo_Back()
{
    QImage img(300, 40, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 40);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(232, 236, 244));
    p.fillRect(img.rect(), g);
    return img;
}

// Tries the arrow table first, then the cross, tracks and thumbs. Case is ignored, and an unknown
// key gives a null image.
QImage Slider_Picture(const QString &key)
{
    struct Arrow_Key {
        const char *key;
        int dir;
        bool pressed;
        int count;
        bool bar;
        int size;
    };
    // Fields follow the order of Arrow_Key, with dir numbered as in arrow(). Several keys may
    // share one picture, as UU and ZUU do.
    static constexpr Arrow_Key arrows[] = {
        {"UU", 0, false, 1, false, 32},  {"UD", 0, true, 1, false, 32},
        {"DU", 1, false, 1, false, 32},  {"DD", 1, true, 1, false, 32},
        {"ZUU", 0, false, 1, false, 32}, {"ZUD", 0, true, 1, false, 32},
        {"ZDU", 1, false, 1, false, 32}, {"ZDD", 1, true, 1, false, 32},
        {"ZLU", 2, false, 1, false, 32}, {"ZLD", 2, true, 1, false, 32},
        {"ZRU", 3, false, 1, false, 32}, {"ZRD", 3, true, 1, false, 32},
        {"3UD", 1, false, 1, false, 32}, {"AL", 2, false, 1, false, 48},
        {"BL", 2, true, 1, false, 48},   {"AR", 3, false, 1, false, 48},
        {"BR", 3, true, 1, false, 48},   {"ALL", 2, false, 2, true, 48},
        {"BLL", 2, true, 2, true, 48},   {"ARR", 3, false, 2, true, 48},
        {"BRR", 3, true, 2, true, 48},   {"AU", 0, false, 1, false, 48},
        {"BU", 0, true, 1, false, 48},   {"AD", 1, false, 1, false, 48},
        {"BD", 1, true, 1, false, 48},
    };
    // Whole keys are compared, so AL and ALL stay distinct and the order of the rows does not
    // matter.
    for (const Arrow_Key &a : arrows)
        if (key.compare(QLatin1String(a.key), Qt::CaseInsensitive) == 0)
            return arrow(a.dir, a.pressed, QSize(a.size, a.size), a.count, a.bar);
    const QString k = key.toLower();
    if (k == QLatin1String("aq") || k == QLatin1String("bq")) {
        QImage img =
            face(QColor(176, 40, 40), Shape::Rounded, k == QLatin1String("bq"), QSize(48, 48));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        // The strokes run from 16 to 32 both ways, which centres the cross on 24 in the 48 pixel
        // plate.
        p.drawLine(16, 16, 32, 32);
        p.drawLine(32, 16, 16, 32);
        return img;
    }
    if (k == QLatin1String("newslback") || k == QLatin1String("nsud"))
        return track(true);
    if (k == QLatin1String("nsh"))
        return track(false);
    if (k == QLatin1String("newslup"))
        return thumb(true, false);
    if (k == QLatin1String("hslup"))
        return thumb(false, false);
    if (k == QLatin1String("hsldown"))
        return thumb(false, true);
    return {};
}

QImage Logo()
{
    QImage img(148, 60, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setBold(true);
    f.setPixelSize(40);
    p.setFont(f);
    p.setPen(QColor(90, 70, 20));
    // The dark copy goes down first, shifted by 2 pixels, so the gold text drawn over it seems to
    // cast a shadow.
    p.drawText(img.rect().translated(2, 2), Qt::AlignCenter, QStringLiteral("Tavro"));
    p.setPen(QColor(200, 160, 50));
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Tavro"));
    return img;
}

QImage Emblem()
{
    // A gold medallion with the program's initial; pure white is the
    // transparent ground, so the art keeps off it.
    QImage img(128, 128, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(48, 44), 70);
    g.setColorAt(0, QColor(255, 236, 160));
    g.setColorAt(0.6, QColor(212, 160, 50));
    g.setColorAt(1, QColor(130, 90, 20));
    p.setPen(QPen(QColor(110, 76, 16), 3));
    p.setBrush(g);
    // Radius 58 plus half of the 3 pixel pen reaches 59.5, just inside the radius of 60 used by
    // the pixel sweep below. Enlarging the medallion means raising that limit too.
    p.drawEllipse(QPointF(64, 64), 58, 58);
    p.setPen(QPen(QColor(250, 226, 140), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(64, 64), 49, 49);
    for (int i = 0; i < 24; ++i) {
        // Dots every 15 degrees at radius 53.5, halfway between the rings at 49 and 58, drawn with
        // the pen of the inner ring.
        const double a = i * M_PI / 12;
        p.drawPoint(QPointF(64 + std::cos(a) * 53.5, 64 + std::sin(a) * 53.5));
    }
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setBold(true);
    f.setPixelSize(62);
    p.setFont(f);
    p.setPen(QColor(90, 50, 10));
    p.drawText(QRectF(3, 5, 128, 128), Qt::AlignCenter, QStringLiteral("T"));
    p.setPen(QColor(254, 246, 210));
    p.drawText(QRectF(0, 2, 128, 128), Qt::AlignCenter, QStringLiteral("T"));
    // Painting has to be finished before the pixels are copied and read, and p would otherwise
    // stay active until the function returns.
    p.end();
    // Keep the art off the transparent white: only the ground stays 255,255,255.
    QImage out = img;
    for (int y = 0; y < 128; ++y) {
        // out shares its data with img until this first non-const scanLine() call, which makes it
        // a separate copy.
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < 128; ++x) {
            // The 0.5 measures from the centre of the pixel, so columns 63 and 64 lie equally far
            // from the middle and the circle is symmetric.
            const double dx = x + 0.5 - 64, dy = y + 0.5 - 64;
            // The mask leaves out the top byte, which carries no colour in RGB32. A pure white
            // pixel inside the circle becomes 254,254,254, which looks the same but no longer
            // equals the ground; pixels outside are left alone.
            if (dx * dx + dy * dy < 60 * 60 && (line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = qRgb(254, 254, 254);
        }
    }
    return out;
}

} // namespace artwork
