#pragma once

// Prepares the application before its first form, the same for the program
// and for every test: names it "Tavro5" (so that the settings store and the
// data folder, ~/.local/share/Tavro5, are found where the system keeps them)
// and installs on it what every form relies on: the Alt key guard, the keys
// for a window brought back from the task bar, and the quiet of the sound
// backends. Call it once, right after the application is made.
void Prepare_App();
