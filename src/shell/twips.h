#pragma once

// Forms are designed in twips (1440 to the inch) for a 1280 by 960 screen at
// 96 DPI, that is 15 twips to a pixel. Fractions round halves to even.
constexpr int k_twips_per_pixel = 15;

int Twips_To_Pixels(double twips);
double Pixels_To_Twips(int pixels);
