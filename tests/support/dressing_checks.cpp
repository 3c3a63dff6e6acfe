/*
 * Judges a form's top from two pictures, the screen shot and the form's own canvas. The emblem's
 * rectangle is first tested against the room, the banners and the frame corners. Pixels are
 * compared only after that, so the loops run on a rectangle known to lie inside the form. The
 * first fault found ends the check and becomes the returned text.
 */
#include "dressing_checks.h"

#include "dressing/emblem.h"
#include "platform/persistent_canvas.h"

#include <QWidget>

namespace {

QString text_of(const QRect &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

} // namespace

QString Emblem_Fault(QWidget *form, const QImage &shot)
{
    const QRect emblem = Emblem_Rect(form);
    if (emblem.isNull())
        return QStringLiteral("no emblem");
    QRect room(0, Client_Top(form), form->width(), form->height() - Client_Top(form));
    // An empty mask means the window has no shape set. A set one narrows the room only by its
    // bounding box, not by its exact outline.
    if (!form->mask().isEmpty())
        room &= form->mask().boundingRect();
    if (!room.contains(emblem))
        return QStringLiteral("emblem %1 not inside %2").arg(text_of(emblem), text_of(room));
    const QList<QRect> banners = Banner_Rects(form);
    if (banners.isEmpty())
        return QStringLiteral("no title banner");
    for (const QRect &b : banners)
        if (b.intersects(emblem))
            return QStringLiteral("banner %1 over emblem %2").arg(text_of(b), text_of(emblem));
    for (const QRect &corner : Frame_Corners(form))
        if (corner.intersects(emblem))
            return QStringLiteral("emblem %1 over the frame's corner %2")
                .arg(text_of(emblem), text_of(corner));
    // The screen shows the form's own drawing over the whole emblem.
    const QImage canvas = persistentCanvas::imageOf(form);
    for (int y = emblem.top(); y <= emblem.bottom(); ++y)
        for (int x = emblem.left(); x <= emblem.right(); ++x)
            if (shot.pixel(x, y) != canvas.pixel(x, y))
                return QStringLiteral("something in front of the emblem at %1, %2").arg(x).arg(y);
    // The coin fills most of its box; the ground shows at the clear corner.
    const QRgb ground = canvas.pixel(emblem.topLeft());
    // Counts pixels, as each comparison adds 0 or 1. A colour 20 away in all three channels gives
    // 60 and is not counted; a 30 x 30 emblem needs 300 counted pixels.
    int coin = 0;
    for (int y = emblem.top(); y <= emblem.bottom(); ++y)
        for (int x = emblem.left(); x <= emblem.right(); ++x)
            coin += distance(canvas.pixel(x, y), ground) > 60;
    if (coin < emblem.width() * emblem.height() / 3)
        return QStringLiteral("no emblem drawn at %1").arg(text_of(emblem));
    return QString();
}
