#pragma once

// Forms are designed in twips (1440 to the inch) for a 1280 by 960 screen at
// 96 DPI, that is 15 twips to a pixel. Fractions round halves to even.
constexpr int k_twips_per_pixel = 15;

int Twips_To_Pixels(double twips);
double Pixels_To_Twips(int pixels);

class QRectF;
class QWidget;

// Puts a control at its designed place, given in twips.
void Place_Twips(QWidget *w, const QRectF &twips);
void Place_Twips(QWidget *w, double left, double top, double width, double height);
