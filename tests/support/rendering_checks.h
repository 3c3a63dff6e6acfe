#pragma once

#include "dressing/emblem.h"
#include "platform/persistent_canvas.h"

#include <QAbstractItemView>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>

// What a rendering shows, so that a test which saves a picture for a person
// to look at also asserts that the parts are there.

// The pixels of `area` (clipped to the image) for which `is_ink` holds, and
// the smallest rectangle holding them all.
struct Ink {
    int count = 0;
    QRect bounds;
};

inline Ink Find_Ink(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &is_ink)
{
    Ink ink;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (is_ink(img.pixel(x, y))) {
                ++ink.count;
                ink.bounds |= QRect(x, y, 1, 1);
            }
    return ink;
}

// Farther apart than `margin`, counting the three channels' differences.
inline bool Unlike(QRgb a, QRgb b, int margin)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) >
           margin;
}

// Pixels of `area` that stand out from `ground`.
inline Ink Unlike_Ink(const QImage &image, const QRect &area, const QColor &ground, int margin = 60)
{
    const QRgb g = ground.rgb();
    return Find_Ink(image, area, [g, margin](QRgb p) { return Unlike(p, g, margin); });
}

// Pixels of `area` close to `colour`.
inline int Pixels_Near(const QImage &image, const QRect &area, const QColor &colour,
                       int margin = 30)
{
    const QRgb c = colour.rgb();
    return Find_Ink(image, area, [c, margin](QRgb p) { return !Unlike(p, c, margin); }).count;
}

// A title banner's letters: the warm, saturated ink of the title textures,
// which neither the parchment grounds nor the frames carry.
inline bool Is_Title_Ink(QRgb p)
{
    return qRed(p) - qBlue(p) > 90;
}

// Where a child widget lies in its window's rendering.
inline QRect Rect_In(const QWidget *window, const QWidget *child)
{
    return QRect(child->mapTo(window, QPoint(0, 0)), child->size());
}

// Where a cell or row of a list or grid (its visual rectangle) lies in the
// window's rendering.
inline QRect Rect_In(const QWidget *window, const QAbstractItemView *view, const QRect &visual)
{
    return visual.translated(view->viewport()->mapTo(window, QPoint(0, 0)));
}

// A title banner centred across the top of `form`, above `below`: its
// letters on the form's own drawing, the emblem (wherever it stands) left out.
inline bool Title_Shown(QWidget *form, int below)
{
    const QImage canvas = persistentCanvas::imageOf(form).convertToFormat(QImage::Format_RGB32);
    const QRect emblem = Emblem_Rect(form);
    const QRect band = QRect(0, 0, canvas.width(), below).intersected(canvas.rect());
    Ink title;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (!emblem.contains(x, y) && Is_Title_Ink(canvas.pixel(x, y))) {
                ++title.count;
                title.bounds |= QRect(x, y, 1, 1);
            }
    return title.count > 300 &&
           qAbs(title.bounds.center().x() - canvas.width() / 2) < canvas.width() / 20 &&
           title.bounds.width() > canvas.width() / 5;
}
