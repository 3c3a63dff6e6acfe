#pragma once

#include <QList>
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
// any other left is taken in twips as it is. The top counts from the top of
// the form's designed layout (below a menu bar), and the emblem is kept whole
// inside it and inside the window's shape: a top above that edge is taken as
// the edge.
void Draw_Shadow(QWidget *frm, int &top, int &width, int &height, int &opacity, int &left);
// The shadow's opacity when the caller leaves it to the scheme.
int Emblem_Opacity(int schema);
// Where Draw_Shadow puts the emblem on a form of form_width twips, in pixels,
// from the already scaled top, width and height.
QRect Emblem_Place(int top, int width, int height, int left, double form_width);

// The first pixel row of the form's designed layout: the bottom of a menu bar
// across the top of the form, 0 when it has none. Designed tops count from here.
int Client_Top(const QWidget *frm);

// Where the emblem lies on the form, in pixels (null when none is drawn), and
// the title banners painted since; kept so that a banner never covers it.
QRect Emblem_Rect(const QWidget *frm);
QList<QRect> Banner_Rects(const QWidget *frm);

// Called by the title banner before it paints in `banner`: when the form's
// emblem lies under the banner, it is taken off and painted where
// Emblem_Clear_Place puts it.
void Keep_Emblem_Clear(QWidget *frm, const QRect &banner);

// The dialog frame Draw_Frame painted round the form: its four corner pieces
// and the room inside its edges (pixels). An emblem moved aside for a title
// banner goes into that room, clear of the frame's corners.
void Set_Emblem_Frame(QWidget *frm, const QRect &inside, const QList<QRect> &corners);
QList<QRect> Frame_Corners(const QWidget *frm);

// Where an emblem at `emblem` goes so that no banner covers it, inside the
// `room` of the form's layout. It stays where it is when nothing covers it;
// otherwise it goes beside the covering banner (to its left) or above it,
// whichever leaves it larger, shrunk only as far as that room needs and
// keeping its top (brought down to the room's top where it stood above it).
// A null rectangle when neither leaves room for it.
QRect Emblem_Clear_Place(const QRect &emblem, const QList<QRect> &banners, const QRect &room);

// Takes the hover mark (Border) off every button of the form.
void Reset_Borders(QWidget *frm);
