#pragma once

#include <QRect>
#include <QRegion>

class QWidget;

// Gives a dialog its rounded outline: a round-cornered region of the form's
// size whose corner ellipse is radius by radius pixels at the designed scale;
// the top pixel row lies outside it.
void Round_Form(QWidget *frm, int radius);
// The region Round_Form gives a window of w by h pixels.
QRegion Round_Region(int w, int h, int ellipse_w, int ellipse_h);

// Paints the emblem with a soft shadow onto the form's persistent drawing.
// top (twips), width and height (pixels) are scaled and written back;
// opacity 0 lets the scheme choose; left 0 centres the emblem on the form,
// any other left is taken in twips as it is.
void Draw_Shadow(QWidget *frm, int &top, int &width, int &height, int &opacity, int &left);
// The shadow's opacity when the caller leaves it to the scheme.
int Emblem_Opacity(int schema);
// Where Draw_Shadow puts the emblem on a form of form_width twips, in pixels,
// from the already scaled top, width and height.
QRect Emblem_Place(int top, int width, int height, int left, double form_width);

// Takes the hover mark (Border) off every button of the form.
void Reset_Borders(QWidget *frm);
