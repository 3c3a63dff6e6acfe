/*
 * Converts lengths between twips and pixels at one fixed ratio.
 */
#include "shell/twips.h"

#include "store/values.h"

int Twips_To_Pixels(double twips)
{
    return Round_Even_Int(twips / k_twips_per_pixel);
}

double Pixels_To_Twips(int pixels)
{
    return double(pixels) * k_twips_per_pixel;
}
