#pragma once

#include <QList>
#include <QString>

class QWidget;

// The boxes of a form that take typing (line, rich-text and plain-text
// boxes shown, enabled and not read-only), and what such a box shows.
QList<QWidget *> Writable_Boxes(QWidget *form);
QString Box_Text(QWidget *box);
