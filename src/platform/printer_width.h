#pragma once

// The width of a printed line on paper of the given width in twips: the
// paper less two margins of 1440 twips, and 9024 when that leaves less than
// 6000. (Printer_Width, shell/print_system.h, measures the chosen paper.)
int Printer_Line_Width(int paper_twips);
