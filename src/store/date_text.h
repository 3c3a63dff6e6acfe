#pragma once

#include <QDate>
#include <QString>

// Dates kept as text in record fields (issue dates, mint dates). They are
// written in one fixed form, "dd-mmm-yyyy" with English month names, so a
// file reads the same on every machine; older files hold them in whatever
// short date form the writing machine used, and those are still read.

// Reads a typed or stored date: day-month-year with "-", "/", "." or blanks
// between, the month as a number or a month name (English, or the current
// locale's); year-month-day with a four-digit year; "Mar 15, 1998". A year of
// one or two digits means 1930 to 2029. Where day and month are both numbers
// the current locale's order is tried first, then the other one. False for
// anything that is no real date (31-02-2001).
bool Read_Date_Text(const QString &text, QDate *date);

// "15-Mar-1998".
QString Date_Text(const QDate &date);

// The text as a date in the fixed form when it reads as one, otherwise the
// text unchanged.
QString Format_Date_Text(const QString &text);
