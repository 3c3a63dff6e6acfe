/*
 * Converts between design twips and pixels, and places widgets by the result.
 */
#include "platform/twips.h"

#include "platform/values.h"

#include <QRectF>
#include <QWidget>

// Halves go to the even pixel: 37.5 twips is 2.5 and gives 2, 52.5 is 3.5 and gives 4.
int Twips_To_Pixels(double twips)
{
    return Round_Even_Int(twips / k_twips_per_pixel);
}

double Pixels_To_Twips(int pixels)
{
    return double(pixels) * k_twips_per_pixel;
}

void Place_Twips(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(Twips_To_Pixels(left), Twips_To_Pixels(top), Twips_To_Pixels(width),
                   Twips_To_Pixels(height));
}

void Place_Twips(QWidget *w, const QRectF &twips)
{
    Place_Twips(w, twips.left(), twips.top(), twips.width(), twips.height());
}
