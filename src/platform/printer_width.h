#pragma once

class RichTextBox;

// The width of a printed line on paper of the given width in twips: the
// paper less two margins of 1440 twips, and 9024 when that leaves less than
// 6000.
int Printer_Line_Width(int paper_twips);

// Makes box wrap its lines as the current printer's page will (no printer:
// paper 11520 twips wide) and returns that width in twips; the forms keep it
// as the box's RightMargin.
int Printer_Width(RichTextBox *box);
