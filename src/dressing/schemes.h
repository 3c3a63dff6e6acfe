#pragma once

#include <QString>

// What a colour scheme number (G_Schema, 1 to 24) selects besides its
// background picture Store_G::Image1(n): the caption class, the toggle face,
// the main menu's separator, frame and button faces, the appointments form's
// front picture and the menu colours.
struct Scheme_Row {
    bool dark;                     // captions pale yellow on a black shadow
    int toggle_on_face;            // IL3 image of a marked toggle on full-screen forms
    const char *separator, *frame; // main menu, keys of IL
    const char *button_up, *button_down, *button_dis; // main menu faces, keys of IL
    int front; // image of the appointments form's Fronts list
};

// The row of scheme n. Numbers above 24 are dark, and take scheme 24's main
// menu and front choices; numbers below 1 take scheme 1.
Scheme_Row Scheme(int n);
// True for the dark schemes 2, 3, 8, 9, 11, 12, 13, 23 and any number above 24.
bool Scheme_Is_Dark(int n);

// Caption colours (0x00BBGGRR) of the scheme's label class.
constexpr quint32 k_caption_dark_fore = 0xD0FFFF;
quint32 Scheme_Fore(int n);
quint32 Scheme_Shadow(int n);

// Button skins 1 to 12, 16, 25 and 27 take black captions with a white shadow,
// the others white captions with a black shadow.
bool Skin_Is_Light(int style);
