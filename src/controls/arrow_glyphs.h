#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QFont;

// The record arrows are captions in the "Marlett" symbol font, whose "3" is a
// triangle pointing left and "4" one pointing right. That font is not on this
// system, so the buttons draw these captions themselves as vector art: "3"
// previous, "4" next, "33" first and "44" last (two triangles against a bar).

// True when the caption is one of those arrows in the symbol font.
bool Is_Arrow_Glyph(const QString &font_family, const QString &caption);
// The arrow's size in pixels at the font's size: its width, and the height of
// the font's line, so that it stands in its caption box as a glyph would.
QSizeF Arrow_Glyph_Size(const QString &caption, const QFont &font);
// The arrow's outline, centred in `box` (pixels); empty for any other caption.
QPainterPath Arrow_Glyph_Path(const QString &caption, const QFont &font, const QRectF &box);

// The colour an arrow is drawn in on a face of colour `ground`: the colour
// asked for where it stands out, clearly apart in colour (180 or more in RGB)
// or in brightness (a contrast ratio of 3 or more); else black or white,
// whichever stands out more. A red arrow on a red face would be lost.
QColor Legible_Arrow_Colour(const QColor &wanted, const QColor &ground);
