#pragma once

#include <QImage>

class QWidget;

// Paints a dialog's background, its frame in design G_Dia_Frame (the black-
// and white-ground pictures of the design, cut into nine pieces) and the
// emblem, onto the dialog's persistent drawing. (x, y, w, h) is the
// rectangle to frame, in twips; full-bleed designs frame the whole form.
void Draw_Frame(QWidget *frm, const QImage &black_pic, const QImage &white_pic, double x, double y,
                double w, double h);

// Asks for the drop shadow the window system draws under a window. Frameless
// top-level windows get none by default; the mark stays for the window's life.
void Set_ShadowClass(QWidget *frm);
bool Has_ShadowClass(const QWidget *frm);
