#include "dressing/emblem.h"

#include "controls/zel_button.h"

#include "dressing/picture_stores.h"
#include "platform/persistent_canvas.h"
#include "store/state/shell_state.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>

#include <vector>
#include <QWidget>

QRegion Round_Region(int w, int h, int ellipse_w, int ellipse_h)
{
    // As a round-rectangle region from (0, 1) to (w + 1, h): the right and
    // bottom edges of the rectangle are outside it.
    const QRect box(0, 1, w + 1, h - 1);
    if (ellipse_w <= 1 || ellipse_h <= 1)
        return QRegion(box);
    QPainterPath path;
    path.addRoundedRect(QRectF(box), ellipse_w / 2.0, ellipse_h / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

void Round_Form(QWidget *frm, int radius)
{
    if (!frm)
        return;
    const int w = frm->width();
    const int h = frm->height();
    const int ew = Round_Even_Int(radius * G_Scale_X);
    const int eh = Round_Even_Int(radius * G_Scale_Y);
    frm->setMask(Round_Region(w, h, ew, eh));
}

int Emblem_Opacity(int schema)
{
    switch (schema) {
    case 1:
    case 6:
    case 7:
    case 10:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
        return 25;
    case 4:
    case 5:
    case 14:
    case 15:
    case 16:
    case 17:
        return 35;
    default:
        return 100;
    }
}

QRect Emblem_Place(int top, int width, int height, int left, double form_width)
{
    const int y = Round_Even_Int(top / double(k_twips_per_pixel));
    const int x = left != 0 ? Round_Even_Int(left / double(k_twips_per_pixel))
                            : Round_Even_Int(form_width / 2 / k_twips_per_pixel - width / 2.0);
    return QRect(x, y, width, height);
}

namespace {

// The emblem with its soft shadow: the picture in the top-left corner, white
// made transparent, over a black shadow offset by (dx, dy) whose alpha is the
// opacity times the 3 by 3 sum of the offset picture's alpha over 900.
QImage emblem_with_shadow(const QImage &picture, int opacity, int dx, int dy)
{
    const QImage src = picture.convertToFormat(QImage::Format_RGB32);
    const int w = src.width() + dx + 1, h = src.height() + dy + 1;
    // Read through plain pointers: every form that shows the emblem makes
    // it anew, a 3 by 3 sum for each of its pixels.
    std::vector<int> alpha_of(size_t(w) * size_t(h), 0);
    int *const alpha = alpha_of.data();
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            alpha[y * w + x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? 0 : 255;
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    const int sx = x - dx + i, sy = y - dy + j;
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                        sum += alpha[sy * w + sx];
                }
            const int a = qBound(0, opacity * sum / 900, 255);
            line[x] = qRgba(0, 0, 0, a);
        }
    }
    for (int y = 0; y < src.height(); ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *d = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            if (alpha[y * w + x])
                d[x] = s[x] | 0xFF000000;
    }
    return out;
}

// What the dressing knows of the emblem it painted on a form: where it lies,
// the picture it painted and the pixels before and after, so that it can be
// taken off again without touching what was painted over it since.
class Emblem_Marks : public QObject {
public:
    explicit Emblem_Marks(QWidget *form) : QObject(form)
    {
        setObjectName(QStringLiteral("tavro_emblem_marks"));
    }

    QRect place;
    QImage picture;
    QRect painted; // the place within the canvas
    QImage before, after;
    QList<QRect> banners;
    // The dialog frame round the form, when it has one.
    QRect frame_inside;
    QList<QRect> frame_corners;
};

Emblem_Marks *marks_of(const QWidget *frm)
{
    return frm ? frm->findChild<Emblem_Marks *>(QStringLiteral("tavro_emblem_marks"),
                                                Qt::FindDirectChildrenOnly)
               : nullptr;
}

void paint_emblem(QWidget *frm, Emblem_Marks *marks, const QRect &place)
{
    QImage &canvas = persistentCanvas::imageOf(frm);
    marks->place = place;
    marks->painted = place & canvas.rect();
    marks->before = canvas.copy(marks->painted);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(place, marks->picture);
    p.end();
    marks->after = canvas.copy(marks->painted);
    persistentCanvas::changed(frm);
}

// Puts back what lay under the emblem wherever the emblem still shows.
void take_off_emblem(QWidget *frm, Emblem_Marks *marks)
{
    QImage &canvas = persistentCanvas::imageOf(frm);
    const QRect r = marks->painted;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (canvas.pixel(r.x() + x, r.y() + y) == marks->after.pixel(x, y))
                canvas.setPixel(r.x() + x, r.y() + y, marks->before.pixel(x, y));
    marks->place = marks->painted = QRect();
    persistentCanvas::changed(frm);
}

// The part of the form the emblem may take: below a menu bar, inside the
// window's shape.
QRect emblem_room(const QWidget *frm)
{
    QRect room(0, Client_Top(frm), frm->width(), frm->height() - Client_Top(frm));
    if (!frm->mask().isEmpty())
        room &= frm->mask().boundingRect();
    return room;
}

// Where an emblem moved aside may go: inside the dialog frame, if any.
QRect moved_emblem_room(const QWidget *frm, const Emblem_Marks *marks)
{
    const QRect room = emblem_room(frm);
    return marks && !marks->frame_inside.isNull() ? room & marks->frame_inside : room;
}

Emblem_Marks *marks_for(QWidget *frm)
{
    Emblem_Marks *marks = marks_of(frm);
    return marks ? marks : new Emblem_Marks(frm);
}

bool covered(const QRect &r, const QList<QRect> &banners)
{
    for (const QRect &b : banners)
        if (r.intersects(b))
            return true;
    return false;
}

} // namespace

int Client_Top(const QWidget *frm)
{
    if (!frm)
        return 0;
    const QMenuBar *bar = frm->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar || bar->isHidden() || bar->y() > 0)
        return 0;
    return bar->geometry().bottom() + 1;
}

QRect Emblem_Rect(const QWidget *frm)
{
    const Emblem_Marks *marks = marks_of(frm);
    return marks ? marks->place : QRect();
}

QList<QRect> Banner_Rects(const QWidget *frm)
{
    const Emblem_Marks *marks = marks_of(frm);
    return marks ? marks->banners : QList<QRect>();
}

QRect Emblem_Clear_Place(const QRect &emblem, const QList<QRect> &banners, const QRect &room)
{
    if (!covered(emblem, banners))
        return emblem;
    const QRect *banner = nullptr;
    for (const QRect &b : banners)
        if (emblem.intersects(b)) {
            banner = &b;
            break;
        }
    constexpr int gap = 8;
    constexpr int smallest = 16;
    const auto shrunk = [&](int room_w, int room_h) {
        const double f =
            qMin(1.0, qMin(double(room_w) / emblem.width(), double(room_h) / emblem.height()));
        return QSize(int(emblem.width() * f), int(emblem.height() * f));
    };
    const auto usable = [&](const QRect &r) {
        return r.width() >= smallest && r.height() >= smallest && room.contains(r) &&
               !covered(r, banners);
    };
    const int top = qMax(emblem.top(), room.top());
    // Above the banner, on its own centre line.
    const QSize up = shrunk(emblem.width(), banner->top() - gap - top);
    const int centre = emblem.left() + emblem.width() / 2;
    const QRect above(centre - up.width() / 2, top, up.width(), up.height());
    // Left of the banner, at its own top.
    const QSize side = shrunk(banner->left() - gap - room.left() - gap, emblem.height());
    const QRect beside(banner->left() - gap - side.width(), top, side.width(), side.height());
    const bool above_ok = up.isValid() && usable(above);
    const bool beside_ok = side.isValid() && usable(beside);
    if (above_ok && (!beside_ok || above.width() >= beside.width()))
        return above;
    return beside_ok ? beside : QRect();
}

void Keep_Emblem_Clear(QWidget *frm, const QRect &banner)
{
    Emblem_Marks *marks = marks_of(frm);
    if (!marks)
        return;
    marks->banners.append(banner);
    if (marks->place.isNull() || !marks->place.intersects(banner))
        return;
    const QRect to =
        Emblem_Clear_Place(marks->place, marks->banners, moved_emblem_room(frm, marks));
    take_off_emblem(frm, marks);
    if (!to.isNull())
        paint_emblem(frm, marks, to);
}

void Draw_Shadow(QWidget *frm, int &top, int &width, int &height, int &opacity, int &left)
{
    top = Round_Even_Int(top * G_Scale_Y);
    width = Round_Even_Int(width * G_Scale_X);
    height = Round_Even_Int(height * G_Scale_Y);
    if (!frm)
        return;
    const QImage emblem = Emblem_Picture();
    if (emblem.isNull())
        return;
    const int op = opacity != 0 ? opacity : Emblem_Opacity(G_Schema);
    const QImage shadowed = emblem_with_shadow(emblem, qBound(0, op, 100), 8, 6);
    // Designed tops count from below a menu bar; the emblem is kept whole, so
    // one that would hang above the edge (or off a rounded window's top row)
    // starts at it.
    QRect place = Emblem_Place(top, width, height, left, Pixels_To_Twips(frm->width()));
    place.moveTop(qMax(place.top() + Client_Top(frm), emblem_room(frm).top()));
    Emblem_Marks *marks = marks_for(frm);
    marks->picture = shadowed;
    marks->banners.clear();
    paint_emblem(frm, marks, place);
}

void Set_Emblem_Frame(QWidget *frm, const QRect &inside, const QList<QRect> &corners)
{
    if (!frm)
        return;
    Emblem_Marks *marks = marks_for(frm);
    marks->frame_inside = inside;
    marks->frame_corners = corners;
}

QList<QRect> Frame_Corners(const QWidget *frm)
{
    const Emblem_Marks *marks = marks_of(frm);
    return marks ? marks->frame_corners : QList<QRect>();
}

void Reset_Borders(QWidget *frm)
{
    if (!frm)
        return;
    // Every button of the form, inside containers too, in the form's order.
    const auto children = frm->findChildren<QWidget *>();
    for (QWidget *w : children)
        if (auto *b = qobject_cast<ZelButton *>(w); b && !Inside_Zel_Control(b, frm))
            b->Set_Border(0);
}
