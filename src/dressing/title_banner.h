#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// Paints a form's title as a banner of embossed letters filled with the
// texture of G_Title_Style (texture 4 on the splash), centred across the form
// with its top at `top` twips below the form's menu bar (if any), over what the
// form's persistent drawing shows; an emblem the banner would cover is moved
// out of its way first.
// size is the font size in points at the designed layout; when the caption is
// wider than 0.9 of the form it is shrunk in steps of 0.9 and the size used is
// written back.
// A window with no title of its own takes the caption as its title, so that
// a window list shows it by the name on its banner.
void Draw_Title(QWidget *frm, int &size, const QString &caption, int top);

// The fit: from `size`, each next size is 0.9 of the last, rounded half to
// even, while width_of(size) is more than `limit`. It stops at the first size
// that no longer changes (4 points and below) or at 1, so it always ends.
// Returns the sizes tried, the first being `size` and the last the one used.
QList<int> Title_Fit(int size, double limit, const std::function<double(int)> &width_of);

// The shadow unit of a banner at S points.
double Title_Shadow_Unit(int size);
