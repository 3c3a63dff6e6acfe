#pragma once

#include <QString>

class Page_Target;

// Word-by-word text setting on the percent page. A paragraph ends at CR LF
// and is trimmed of blanks; words are split at single blanks (a run of n
// blanks keeps n - 1 empty words, so its width survives) and each is printed
// as a blank and the word. The caller sets the font face and size; these set
// only bold.

// Wraps text into the box at x, width wide, from y, line_height apart, up to
// max_lines lines (lowered to room when room is smaller). bold -1 prints
// bold. In colon mode (colon not 0) " :" ends at the box's right edge and
// width is reduced by its width. Returns the lines used: 0 for a blank text,
// -1 when room is below 1, above max_lines when the text was cut.
int Print_Wrapped(Page_Target &target, int bold, int colon, double x, double &width, double y,
                  int &max_lines, int room, const QString &text, double line_height);

// What Print_Wrapped would answer, without drawing or moving anything.
int Wrapped_Lines(Page_Target &target, int bold, double x, double width, double y, int max_lines,
                  int room, const QString &text, double line_height);

// Prints exactly `lines` centred lines of text, 0.7 line heights apart. The
// canvas measures as the printer does, so the width is used as given.
void Print_Centred(Page_Target &target, int bold, double x, double width, double y, int lines,
                   const QString &text, double line_height);

// A bold caption at x1, a colon before x2 and the value wrapped from x2 to
// the right edge x3, at most max_lines lines; paragraphs run on.
void Print_Labelled(Page_Target &target, double x1, double x2, double x3, double y, int max_lines,
                    const QString &caption, const QString &text);
