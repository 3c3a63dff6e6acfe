// The 24 picture-frame designs of the framed record pictures. The framed
// picture copies its corners and edges out of the frame picture, taking a
// square of the design's slice size from each corner, so each moulding is
// drawn exactly that wide: the whole profile lands in the pieces cut out.

#include "dressing/artwork.h"
#include "platform/twips.h"
#include "dressing/pic_frames.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace artwork {

namespace {

enum class Profile { Flat, Round, Bead, Cove, Stepped };
enum class Grain { None, Wood, Metal, Stone };

struct Picture_Frame_Design {
    QRgb colour;
    QRgb accent; // the slip on the inner edge
    Profile profile;
    Grain grain;
};

// clang-format off
constexpr Picture_Frame_Design k_designs[24] = {
    {qRgb(196, 154, 58),  qRgb(250, 228, 150), Profile::Round,   Grain::Metal}, // 1 gilt
    {qRgb(110, 70, 36),   qRgb(212, 170, 60),  Profile::Cove,    Grain::Wood},  // 2 walnut, gold slip
    {qRgb(30, 30, 34),    qRgb(200, 200, 205), Profile::Flat,    Grain::None},  // 3 black lacquer
    {qRgb(176, 180, 188), qRgb(240, 242, 246), Profile::Bead,    Grain::Metal}, // 4 silver
    {qRgb(160, 110, 62),  qRgb(90, 56, 28),    Profile::Round,   Grain::Wood},  // 5 oak
    {qRgb(245, 242, 232), qRgb(196, 154, 58),  Profile::Stepped, Grain::None},  // 6 ivory
    {qRgb(122, 40, 36),   qRgb(226, 190, 110), Profile::Cove,    Grain::Wood},  // 7 mahogany
    {qRgb(74, 78, 86),    qRgb(160, 164, 172), Profile::Flat,    Grain::Metal}, // 8 pewter
    {qRgb(214, 178, 120), qRgb(120, 80, 40),   Profile::Bead,    Grain::Wood},  // 9 maple
    {qRgb(32, 58, 110),   qRgb(212, 170, 60),  Profile::Round,   Grain::None},  // 10 navy, gold
    {qRgb(40, 92, 60),    qRgb(226, 214, 170), Profile::Stepped, Grain::Stone}, // 11 green marble
    {qRgb(184, 116, 70),  qRgb(250, 210, 170), Profile::Round,   Grain::Metal}, // 12 copper
    {qRgb(150, 146, 140), qRgb(70, 68, 66),    Profile::Flat,    Grain::Stone}, // 13 grey stone
    {qRgb(236, 236, 236), qRgb(60, 60, 60),    Profile::Flat,    Grain::None},  // 14 white, black line
    {qRgb(72, 44, 24),    qRgb(180, 140, 80),  Profile::Stepped, Grain::Wood},  // 15 dark oak
    {qRgb(206, 170, 84),  qRgb(120, 84, 20),   Profile::Cove,    Grain::Metal}, // 16 antique gold
    {qRgb(96, 40, 90),    qRgb(220, 200, 230), Profile::Bead,    Grain::None},  // 17 plum
    {qRgb(228, 220, 204), qRgb(150, 120, 80),  Profile::Round,   Grain::Stone}, // 18 cream marble
    {qRgb(20, 20, 20),    qRgb(212, 170, 60),  Profile::Cove,    Grain::None},  // 19 ebony, gold slip
    {qRgb(180, 132, 80),  qRgb(250, 236, 200), Profile::Stepped, Grain::Wood},  // 20 pine, wide
    {qRgb(60, 110, 140),  qRgb(200, 226, 240), Profile::Round,   Grain::Metal}, // 21 blue steel
    {qRgb(140, 24, 30),   qRgb(30, 30, 30),    Profile::Flat,    Grain::None},  // 22 red lacquer
    {qRgb(190, 190, 170), qRgb(212, 170, 60),  Profile::Bead,    Grain::Stone}, // 23 travertine
    {qRgb(100, 62, 40),   qRgb(240, 220, 170), Profile::Round,   Grain::Wood},  // 24 cherry
};
// clang-format on

// Height of the moulding at t (0 outer edge, 1 inner edge), 0 to 1: lights the
// profile as if from the upper left.
double profile_height(Profile p, double t)
{
    switch (p) {
    case Profile::Flat:
        return 0.5;
    case Profile::Round:
        return std::sin(t * M_PI);
    case Profile::Bead:
        return 0.5 + 0.5 * std::sin(t * 3 * M_PI);
    case Profile::Cove:
        return 1 - std::sin(t * M_PI) * 0.8;
    case Profile::Stepped:
        return std::floor(t * 4) / 4;
    }
    return 0.5;
}

double grain_at(Grain g, int along, int across, int seed)
{
    switch (g) {
    case Grain::None:
        return 0;
    case Grain::Wood:
        return 0.35 * (Noise(along / 60.0, across / 3.0, seed, 3) - 0.5);
    case Grain::Metal:
        return 0.15 * (Noise(along / 200.0, across / 1.2, seed, 2) - 0.5);
    case Grain::Stone:
        return 0.4 * (Noise(along / 14.0, across / 14.0, seed, 4) - 0.5);
    }
    return 0;
}

QRgb shade(QRgb c, double amount)
{
    auto ch = [amount](int v) {
        const double out = amount >= 0 ? v + (255 - v) * amount : v * (1 + amount);
        return std::clamp(int(std::lround(out)), 0, 255);
    };
    return qRgb(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)));
}

} // namespace

QImage Picture_Frame(int design)
{
    const int slice = Pic_Frame_Slice(design);
    if (slice <= 0)
        return {};
    const Picture_Frame_Design &d = k_designs[design - 1];
    const int band = std::max(4, Twips_To_Pixels(slice));
    const int size = std::max(240, 2 * band + 40);
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(shade(d.colour, 0.6)); // the middle is never cut out
    const int slip = std::max(1, band / 8);
    for (int y = 0; y < size; ++y) {
        auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < size; ++x) {
            // Distance to the nearest outer edge, and which side that is.
            const int dl = x, dt = y, dr = size - 1 - x, db = size - 1 - y;
            const int dist = std::min({dl, dt, dr, db});
            if (dist >= band)
                continue;
            const bool lit_side = dist == dl || dist == dt; // upper-left faces the light
            const bool horizontal = dist == dt || dist == db;
            const int along = horizontal ? x : y;
            if (dist >= band - slip) {
                row[x] = shade(d.accent, lit_side ? 0.15 : -0.2);
                continue;
            }
            const double t = double(dist) / (band - slip);
            const double dt_eps = 1.0 / std::max(2, band);
            const double slope = (profile_height(d.profile, std::min(1.0, t + dt_eps)) -
                                  profile_height(d.profile, t)) /
                                 dt_eps;
            // The slope toward the inside faces the light on the lit sides.
            double light = std::clamp(slope * 0.12, -0.45, 0.45);
            if (!lit_side)
                light = -light;
            light += lit_side ? 0.08 : -0.12;
            light += grain_at(d.grain, along, dist, design);
            row[x] = shade(d.colour, light);
        }
    }
    // A dark line round the outside keeps a light frame apart from the form.
    QPainter p(&img);
    p.setPen(shade(d.colour, -0.6));
    p.drawRect(0, 0, size - 1, size - 1);
    return img;
}

} // namespace artwork
