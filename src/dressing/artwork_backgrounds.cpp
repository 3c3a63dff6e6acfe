// Scheme, dialog and report backgrounds and the title textures.

#include "dressing/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace artwork {

// The low byte is red, so 0x0080FF gives red 255, green 128, blue 0.
QColor Bgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

// Gives each lattice point a fixed pseudo-random value, with no stored state, so the same artwork
// comes out on each run. The unsigned casts let negative coordinates and large products wrap in a
// defined way.
double hash01(int x, int y, int seed)
{
    quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u + quint32(seed) * 2246822519u;
    // The shifts fold the high bits down, because only the low 24 bits are kept. Dividing by 2 to
    // the 24th gives a value from 0 to just under 1.
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0x1000000);
}

double smooth(double t)
{
    return t * t * (3 - 2 * t);
}

double value_noise(double x, double y, int seed)
{
    // floor, not a plain cast, keeps cells even below zero: -0.3 belongs to cell -1 with a
    // fraction of 0.7.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = smooth(x - ix), fy = smooth(y - iy);
    const double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    // Blends the upper two corners, then the lower two, then both results by fy. With corners 0.2,
    // 0.6 above and 0.4, 0.8 below, the middle of the cell is halfway between 0.4 and 0.6, so 0.5.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    // The clamp lets the pattern formulas run past 1, as Glow does when noise is added at the rim.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// A new pattern needs a case in pattern_image; without one both weights stay 0 and the picture is
// the flat main colour.
enum class Pattern {
    Paper,
    Brushed,
    Glow,
    Marble,
    Waves,
    Linen,
    Damask,
    Wood,
    Rays,
    Diagonal,
    Dots
};

// Filled by position in the tables and calls below, so the order of the fields must not change.
struct Palette {
    QRgb a, b, c; // main, deep, accent
    Pattern pattern;
};

// One entry per colour scheme; light schemes have light grounds, the dark
// ones (2, 3, 8, 9, 11, 12, 13, 23) dark grounds for their pale captions.
constexpr Palette k_schemes[24] = {
    {qRgb(255, 249, 205), qRgb(238, 222, 168), qRgb(205, 180, 120), Pattern::Paper},   // 1
    {qRgb(92, 96, 104), qRgb(52, 55, 62), qRgb(130, 136, 145), Pattern::Brushed},      // 2
    {qRgb(24, 36, 120), qRgb(6, 10, 52), qRgb(70, 95, 210), Pattern::Rays},            // 3
    {qRgb(240, 226, 205), qRgb(218, 196, 165), qRgb(182, 150, 110), Pattern::Marble},  // 4
    {qRgb(195, 224, 252), qRgb(140, 188, 240), qRgb(255, 255, 255), Pattern::Waves},   // 5
    {qRgb(250, 250, 247), qRgb(228, 228, 223), qRgb(205, 205, 198), Pattern::Linen},   // 6
    {qRgb(252, 250, 232), qRgb(238, 233, 205), qRgb(220, 210, 170), Pattern::Damask},  // 7
    {qRgb(112, 76, 42), qRgb(66, 42, 20), qRgb(152, 108, 62), Pattern::Wood},          // 8
    {qRgb(12, 56, 136), qRgb(4, 24, 78), qRgb(46, 110, 190), Pattern::Waves},          // 9
    {qRgb(246, 246, 251), qRgb(222, 226, 238), qRgb(190, 196, 215), Pattern::Marble},  // 10
    {qRgb(48, 48, 54), qRgb(6, 6, 8), qRgb(90, 90, 104), Pattern::Glow},               // 11
    {qRgb(40, 98, 62), qRgb(16, 56, 32), qRgb(76, 138, 96), Pattern::Diagonal},        // 12
    {qRgb(72, 102, 66), qRgb(36, 60, 36), qRgb(110, 140, 96), Pattern::Paper},         // 13
    {qRgb(210, 211, 216), qRgb(170, 173, 181), qRgb(240, 240, 244), Pattern::Brushed}, // 14
    {qRgb(228, 218, 242), qRgb(194, 182, 222), qRgb(248, 244, 252), Pattern::Glow},    // 15
    {qRgb(182, 206, 246), qRgb(132, 166, 228), qRgb(228, 238, 255), Pattern::Dots},    // 16
    {qRgb(172, 232, 222), qRgb(104, 196, 186), qRgb(232, 252, 247), Pattern::Waves},   // 17
    {qRgb(246, 250, 255), qRgb(212, 226, 245), qRgb(255, 255, 255), Pattern::Rays},    // 18
    {qRgb(242, 242, 242), qRgb(212, 216, 222), qRgb(252, 252, 252), Pattern::Glow},    // 19
    {qRgb(255, 228, 242), qRgb(238, 188, 218), qRgb(255, 246, 251), Pattern::Dots},    // 20
    {qRgb(250, 216, 230), qRgb(226, 170, 196), qRgb(255, 242, 247), Pattern::Marble},  // 21
    {qRgb(255, 230, 126), qRgb(238, 186, 58), qRgb(255, 246, 196), Pattern::Rays},     // 22
    {qRgb(124, 52, 30), qRgb(66, 22, 12), qRgb(168, 84, 52), Pattern::Wood},           // 23
    {qRgb(246, 202, 96), qRgb(212, 146, 38), qRgb(255, 232, 156), Pattern::Diagonal},  // 24
};

// Fills a w by h image with a pattern, computed at half size and smoothed up.
QImage pattern_image(int w, int h, const Palette &pal, int seed)
{
    // A quarter of the pixels is computed: 819 by 614 becomes 409 by 307, and never less than 1.
    // Lengths counted in x and y double when scaled up, so the 36-pixel dot cell ends as 72.
    const int cw = std::max(1, w / 2), ch = std::max(1, h / 2);
    QImage img(cw, ch, QImage::Format_RGB32);
    const QColor a(pal.a), b(pal.b), c(pal.c);
    for (int y = 0; y < ch; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        // u and v run from 0 to just under 1, so shapes built on them stretch with the picture,
        // while those built on x and y keep their size.
        const double v = double(y) / ch;
        for (int x = 0; x < cw; ++x) {
            const double u = double(x) / cw;
            // The centre lies a little above the middle; r is the distance from it and reaches
            // about 0.74 in the bottom left corner.
            const double dx = u - 0.5, dy = v - 0.45;
            const double r = std::sqrt(dx * dx + dy * dy);
            double t = 0; // 0 = main colour, 1 = deep colour
            double accent = 0;
            switch (pal.pattern) {
            case Pattern::Paper:
                // Broad blotches, darkening towards the edges with the square of r (about 0.30 at
                // r = 0.5), and a faint grain drawn out vertically.
                t = 0.25 * Noise(x / 40.0, y / 40.0, seed) + 0.55 * r * r * 2.2 +
                    0.08 * Noise(x / 2.0, y / 9.0, seed + 1, 2);
                break;
            case Pattern::Brushed:
                // Noise that changes 200 times faster down than across turns into long horizontal
                // streaks.
                t = 0.35 * v + 0.3 * Noise(x / 300.0, y / 1.5, seed, 3);
                // A bright band centred at v = 0.3 that fades out a sixth of the height to either
                // side.
                accent = 0.25 * std::max(0.0, 1 - std::abs(v - 0.3) * 6);
                break;
            case Pattern::Glow:
                // Fully deep from r = 0.625 outwards; the accent lights only the part within r =
                // 0.25.
                t = std::min(1.0, r * 1.6) + 0.06 * Noise(x / 30.0, y / 30.0, seed);
                accent = 0.35 * std::max(0.0, 1 - r * 4);
                break;
            case Pattern::Marble: {
                const double n = Noise(x / 70.0, y / 70.0, seed, 5);
                // The veins follow the lines where the sine crosses zero, bent by the noise. The
                // eighth power keeps them thin: the accent is 0.9 on the line, about 0.39 at vein
                // 0.1 and almost nothing at 0.5.
                const double vein = std::abs(std::sin((u * 5 + v * 3 + 4 * n) * M_PI));
                t = 0.25 + 0.2 * n;
                accent = std::pow(1 - vein, 8) * 0.9;
                break;
            }
            case Pattern::Waves: {
                const double s1 = std::sin(u * 9 + 3 * std::sin(v * 4) + v * 2);
                const double s2 = std::sin(u * 5 - v * 11 + 1.5);
                t = 0.2 + 0.6 * v + 0.08 * s1 + 0.06 * s2;
                // The even power would turn negative products into highlights too, so max drops
                // them first. Only places where both waves share a sign and are strong light up.
                accent = 0.5 * std::pow(std::max(0.0, s1 * s2), 6);
                break;
            }
            case Pattern::Linen: {
                // Stays within 0 and 1, with a thread about every 3.7 computed pixels both ways.
                const double weave = 0.5 + 0.25 * std::sin(x * 1.7) + 0.25 * std::sin(y * 1.7);
                t = 0.15 + 0.35 * r + 0.15 * weave + 0.1 * Noise(x / 6.0, y / 60.0, seed, 2);
                break;
            }
            case Pattern::Damask: {
                const double cell = 60;
                // px and py run from -0.5 to 0.5 in each cell, and their absolute sum is constant
                // along a diamond. The accent draws a thin outline between 0.42 and 0.48 and a
                // spot that fades out by 0.12.
                const double px = std::fmod(x + cell * 10, cell) / cell - 0.5;
                const double py = std::fmod(y + cell * 10, cell) / cell - 0.5;
                const double diamond = std::abs(px) + std::abs(py);
                t = 0.2 + 0.35 * r;
                accent = (diamond > 0.42 && diamond < 0.48 ? 0.45 : 0) +
                         (diamond < 0.12 ? 0.3 * (1 - diamond / 0.12) : 0);
                break;
            }
            case Pattern::Wood: {
                // Noise stretched along x makes the grain run across, and 12 * n pushes the rings
                // out of line. Squaring the sine puts a ring about every 19 rows where the noise
                // is steady.
                const double n = Noise(x / 200.0, y / 20.0, seed, 4);
                const double ring = std::sin((y / 6.0 + 12 * n) * 1.0);
                t = 0.35 + 0.3 * ring * ring + 0.2 * Noise(x / 3.0, y / 40.0, seed + 3, 2);
                break;
            }
            case Pattern::Rays: {
                // The rays start from a point above the top edge, at v = -0.2, so the distance is
                // never zero. The factor 36 gives 18 rays in a half turn.
                const double ang = std::atan2(v + 0.2, u - 0.5);
                const double ray = 0.5 + 0.5 * std::sin(ang * 36);
                const double rr = std::sqrt((u - 0.5) * (u - 0.5) + (v + 0.2) * (v + 0.2));
                t = std::min(1.0, rr * 0.8) + 0.05 * Noise(x / 20.0, y / 20.0, seed);
                accent = 0.18 * ray * std::max(0.0, 1 - rr);
                break;
            }
            case Pattern::Diagonal: {
                // u + v runs from 0 to nearly 2 and the stripe repeats every 2 of d, which makes
                // 14 stripes from corner to corner.
                const double d = (u + v) * 14;
                const double stripe = 0.5 + 0.5 * std::sin(d * M_PI);
                t = 0.25 + 0.3 * v + 0.15 * stripe + 0.05 * Noise(x / 10.0, y / 10.0, seed);
                break;
            }
            case Pattern::Dots: {
                const double cell = 36;
                // Odd rows shift by half a cell, so the dots are staggered.
                const double off = (int(y / cell) % 2) ? cell / 2 : 0;
                const double px = std::fmod(x + off, cell) - cell / 2;
                const double py = std::fmod(double(y), cell) - cell / 2;
                const double dd = std::sqrt(px * px + py * py);
                t = 0.15 + 0.6 * r;
                // Solid up to radius 6, then fading to nothing at 8 for a soft edge: 0.275 at 7.
                accent = dd < 6 ? 0.55 : (dd < 8 ? 0.55 * (8 - dd) / 2 : 0);
                break;
            }
            }
            // The accent is laid over the blended ground, so an accent of 1 would hide the ground
            // completely.
            const QColor base = mix(a, b, t);
            line[x] = mix(base, c, accent).rgb();
        }
    }
    // The aspect is ignored because halving an odd size rounds down and the result must still be
    // exactly w by h. Smooth scaling may return another format, hence the conversion.
    return img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Adds layers, each twice as fine and half as strong as the one before. Dividing by the summed
// strengths, 1.875 for four layers, keeps the result within 0 and 1. octaves must be at least 1,
// or this divides zero by zero.
double Noise(double x, double y, int seed, int octaves)
{
    double sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each layer has its own seed, so the layers do not repeat the same lattice values.
        sum += amp * value_noise(x, y, seed + i * 131);
        norm += amp;
        amp *= 0.5;
        x *= 2;
        y *= 2;
    }
    return sum / norm;
}

QImage Scheme_Background(int scheme)
{
    if (scheme < 1 || scheme > 24)
        return {};
    // Designed at 12288 by 9216 twips; scheme 1 at 15360 by 11520, 20 at 13488 by 9216.
    const QSize size = scheme == 1    ? QSize(1024, 768)
                       : scheme == 20 ? QSize(899, 614)
                                      : QSize(819, 614);
    // The seed depends only on the scheme, 51 for scheme 3, so its picture is the same every time.
    return pattern_image(size.width(), size.height(), k_schemes[scheme - 1], scheme * 17);
}

QImage Dialog_Background(int n)
{
    // Six quiet grounds for dialogs; 25 is also the help background.
    static constexpr Palette k_dialog[6] = {
        {qRgb(252, 246, 226), qRgb(236, 222, 190), qRgb(255, 252, 240), Pattern::Paper},
        {qRgb(232, 240, 250), qRgb(204, 220, 240), qRgb(250, 252, 255), Pattern::Linen},
        {qRgb(230, 246, 236), qRgb(196, 226, 206), qRgb(246, 252, 248), Pattern::Glow},
        {qRgb(240, 234, 248), qRgb(214, 204, 232), qRgb(252, 250, 255), Pattern::Marble},
        {qRgb(246, 236, 220), qRgb(226, 206, 178), qRgb(252, 246, 236), Pattern::Waves},
        {qRgb(236, 237, 240), qRgb(206, 208, 214), qRgb(250, 250, 252), Pattern::Brushed},
    };
    if (n < 25 || n > 30)
        return {};
    // The number picks both the row and the seed: 27 uses row 2 and seed 327.
    return pattern_image(1024, 1024, k_dialog[n - 25], 300 + n);
}

QImage Report_Background(int n)
{
    if (n == 25)
        return Dialog_Background(25);
    if (n != 0 && n != 1)
        return {};
    // A page-sized design whose band between the page's double rules shows.
    if (n == 1)
        return pattern_image(
            827, 1169,
            {qRgb(236, 228, 246), qRgb(190, 176, 220), qRgb(120, 96, 170), Pattern::Marble}, 901);
    QImage img(827, 1169, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Design 0: a green trellis of small leaves.
    img.fill(QColor(244, 250, 240));
    QPen vine(QColor(96, 150, 96), 2);
    p.setPen(vine);
    // Starts far left of the page because the lines slant: the first one reaches the bottom at x =
    // -31, so no gap is left in the lower left corner.
    for (int k = -1200; k < 1200; k += 60) {
        p.drawLine(k, 0, k + 1169, 1169);
        p.drawLine(k + 1169, 0, k, 1169);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 130, 80));
    // Rows lie 60 apart and every second one starts at 30, which staggers the leaves.
    for (int y = 0; y < 1169; y += 60)
        for (int x = (y / 60) % 2 ? 30 : 0; x < 827; x += 60)
            p.drawEllipse(QPointF(x, y), 5, 3);
    return img;
}

QImage Title_Texture(int style)
{
    if (style < 0 || style > 9)
        return {};
    const QSize size = style == 2   ? QSize(1280, 154)
                       : style == 9 ? QSize(1024, 96)
                                    : QSize(1280, 96);
    // Metals are vertical gradients with a bright band; the others patterns.
    struct Metal {
        QRgb top, mid, low;
    };
    // Indexed by style. Rows 2, 3, 6, 7 and 9 only keep the positions: style 7 paints its own
    // gradient and the other four return before the table is read.
    static constexpr Metal k_metal[10] = {
        {qRgb(255, 236, 150), qRgb(200, 150, 30), qRgb(120, 80, 10)}, // 0 gold
        {qRgb(250, 250, 252), qRgb(160, 164, 172), qRgb(80, 84, 92)}, // 1 silver
        {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},                // 2 marble
        {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},                // 3 wood
        {qRgb(255, 200, 160), qRgb(190, 100, 50), qRgb(100, 45, 20)}, // 4 copper
        {qRgb(200, 225, 255), qRgb(60, 110, 190), qRgb(20, 40, 90)},  // 5 blue steel
        {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},                // 6 malachite
        {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},                // 7 rainbow
        {qRgb(255, 150, 170), qRgb(180, 20, 50), qRgb(90, 0, 20)},    // 8 ruby
        {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)},                // 9 bronze grain
    };
    switch (style) {
    case 2:
        return pattern_image(
            size.width(), size.height(),
            {qRgb(236, 232, 226), qRgb(150, 140, 130), qRgb(60, 50, 45), Pattern::Marble}, 77);
    case 3:
        return pattern_image(
            size.width(), size.height(),
            {qRgb(190, 130, 70), qRgb(110, 60, 25), qRgb(220, 170, 110), Pattern::Wood}, 78);
    case 6:
        return pattern_image(
            size.width(), size.height(),
            {qRgb(40, 160, 100), qRgb(8, 70, 40), qRgb(140, 230, 180), Pattern::Waves}, 79);
    case 9:
        return pattern_image(
            size.width(), size.height(),
            {qRgb(205, 150, 80), qRgb(110, 70, 30), qRgb(240, 200, 130), Pattern::Brushed}, 80);
    default:
        break;
    }
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    switch (style) {
    case 7: {
        QLinearGradient g(0, 0, size.width(), 0);
        const QColor stops[] = {QColor(220, 40, 40), QColor(240, 150, 20), QColor(230, 210, 30),
                                QColor(40, 170, 60), QColor(30, 110, 220), QColor(130, 50, 200)};
        // Six colours need five equal steps, so the fourth one sits at 0.6.
        for (int i = 0; i < 6; ++i)
            g.setColorAt(i / 5.0, stops[i]);
        p.fillRect(img.rect(), g);
        // Laid over the colours to round them: light at the top, clear in the middle, dark at the
        // bottom.
        QLinearGradient shine(0, 0, 0, size.height());
        shine.setColorAt(0, QColor(255, 255, 255, 120));
        shine.setColorAt(0.5, QColor(255, 255, 255, 0));
        shine.setColorAt(1, QColor(0, 0, 0, 90));
        p.fillRect(img.rect(), shine);
        break;
    }
    default: {
        const Metal &m = k_metal[style];
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, QColor(m.mid));
        // The brightest line lies at 0.3 of the height, about row 29 of 96, and the metal darkens
        // below it.
        g.setColorAt(0.3, QColor(m.top));
        g.setColorAt(0.55, QColor(m.mid));
        g.setColorAt(1, QColor(m.low));
        p.fillRect(img.rect(), g);
        // A fine grain so the letters look cast rather than flat.
        for (int x = 0; x < size.width(); x += 3) {
            // One noise value serves a whole column, so the grain is vertical. Its opacity stays
            // between 0 and 40 of 255: noise of 0.5 gives 20.
            const int a = int(40 * Noise(x / 5.0, style, style * 7, 2));
            p.fillRect(x, 0, 1, size.height(), QColor(255, 255, 255, a));
        }
        break;
    }
    }
    // The painter has to let go of the image before it is returned.
    p.end();
    return img;
}

} // namespace artwork
