#pragma once

#include <QImage>

class QWidget;

// The persistent drawing of a form or picture box: what is painted on the
// widget is kept in an image of the widget's size and shown under its child
// controls whenever the widget repaints, so a frame, a title banner or an
// emblem drawn once at load stays until it is painted over. Any QWidget can
// carry one; it is made on first use and grows (keeping its drawing) when the
// widget grows.
namespace persistentCanvas {

// The widget's image, at least as large as the widget (made white on first use).
QImage &imageOf(QWidget *widget);
// True when the widget already carries an image.
bool has(const QWidget *widget);
// Asks the widget to show what has been drawn on its image.
void changed(QWidget *widget);
// Empties the image to the given colour.
void clear(QWidget *widget, const QColor &colour);

} // namespace persistentCanvas
