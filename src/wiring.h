#pragma once

// Registers, in G_Handovers, every form and routine that one subsystem hands
// work to in another: the main menu's openers, help and the key list, the
// pickers and choosers, the pick-list editor, wallpaper and the frames of
// the framed pictures. The program calls it once before the main menu is
// built; tests that drive the real forms call it after Reset_Globals().
// A module that brings a new form adds its line here.
void Wire_Program();
