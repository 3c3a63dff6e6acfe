#pragma once

// The program's menus take the colours of the colour scheme while it runs.
// Start-up keeps the colours it found (Save_SysColors) before it applies the
// scheme's; the end of the program puts them back.

// Keeps the current menu colours in G_Col_MenuBar .. G_Col_BtnFace.
void Save_SysColors();
// true: the scheme's menu colours; false: the kept colours back.
void Set_SysColors(bool apply);
// Disabled menu text becomes silver at once, and the kept colours are
// replaced by neutral ones, which the end of the program puts back.
void Restore_SysColors();

// The menu colour of scheme n (0x00BBGGRR), and whether its menus take light
// text; a scheme outside 1 to 24 has no colour of its own (-1) and light text.
long long Scheme_Menu_Colour(int n);
bool Scheme_Menu_Light_Text(int n);
