#pragma once

#include <QImage>
#include <QString>

class QWidget;

// What a person must see of a dressed form's top, checked on its screen
// picture: the emblem drawn, whole inside the form's layout (below a menu bar,
// inside the window's shape), no title banner over it, off the corners of a
// dialog frame and no control in front of it. Returns what is wrong, or an
// empty text.
QString Emblem_Fault(QWidget *form, const QImage &shot);
