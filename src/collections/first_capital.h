#pragma once

#include <QString>

// What the carnival-glass and antiques boxes do to their text when the user
// leaves them: a text that is not blank gets its first character in upper
// case, by the rules of the current locale, and keeps the rest as typed. A
// text that begins with anything but a letter (a blank, a digit) stays as it
// is. A letter whose upper case would take more than one character (the
// German sharp s) takes its one-character form, so the text keeps its length.
QString Capitalise_First(const QString &text);
