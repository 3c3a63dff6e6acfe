#pragma once

// The first steps of start-up, before the main menu is made: a second copy
// running on the same data folder ends at once without a message; a screen
// that is too small, or a data folder that cannot be locked, ends the program
// after its message; then the settings and folders are read. A data or
// address book folder that is not there and cannot be made is told (which,
// and why) with a question: choose other folders in its place (the folder
// picker), on which the start goes on and which are stored, or end the
// program with nothing written. False when the program must end; the exit
// code is then in *exit_code. What a program end left half done in an import
// is settled after this, while the splash shows (Record_Mail_Settling),
// before the main menu.
bool Start_Up(int *exit_code);
