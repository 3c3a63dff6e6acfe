#include "dressing/emblem.h"

#include "controls/zel_button.h"

#include "dressing/picture_stores.h"
#include "platform/persistent_canvas.h"
#include "store/state/shell_state.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QPainter>
#include <QPainterPath>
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
    QList<int> alpha(w * h, 0);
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

} // namespace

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
    const QRect place = Emblem_Place(top, width, height, left, Pixels_To_Twips(frm->width()));
    QImage &canvas = persistentCanvas::imageOf(frm);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(place, shadowed);
    p.end();
    persistentCanvas::changed(frm);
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
