#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Money is kept as the files keep it: a 64-bit count of ten-thousandths.
using Money = qint64;
constexpr Money k_money_unit = 10000;

// Whole number from a fraction, halves to even (2.5 -> 2, 3.5 -> 4). Every
// place that rounds a size, a zoom, a scroll value or a field uses this.
qint64 Round_Even(double value);
int Round_Even_Int(double value);

Money Money_From_Double(double amount);
double Money_To_Double(Money amount);

// Dates are days since 30 December 1899, the fraction the time of day; 0 is none.
double Ole_From_Date(const QDate &date);
double Ole_From_DateTime(const QDateTime &when);
QDate Date_From_Ole(double days);
QDateTime DateTime_From_Ole(double days);

// "dd-mmm-yyyy" with English month abbreviations, whatever the locale;
// "" for a date of 0.
QString Format_Date(double days);
QString Month_Abbrev(int month); // 1..12 -> "Jan".."Dec"
