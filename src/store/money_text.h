#pragma once

#include "platform/values.h"

#include <QLocale>
#include <QString>

#include <limits>

// The money patterns of the report tables: a dollar sign, at least two whole
// digits, no grouping, two decimals. Row cells and totals have their own
// pattern; both print every whole digit the amount has.
inline constexpr const char *k_money_row = "$######00.00";
inline constexpr const char *k_money_total = "$#######00.00";

// Formats amount by a pattern of that family: literal text before the first
// '#' or '0', '#' an optional and '0' a required whole digit (a blank among
// them groups the whole digits by three with blanks, as the summary's
// "## ### ##0.00" does; blanks before the first digit are left out), then '.' and one
// '0' per decimal. The amount is rounded to those decimals with halves to
// even, in fixed point; a negative amount gets a minus sign in front of the
// whole text ("-$05.50"), one that rounds to zero none. The digits are always
// ASCII; the decimal point is '.' unless another is given (the accounts form
// shows the locale's).
QString Format_Money(Money amount, const char *pattern, QChar decimal_point = u'.');

// The accounts form's amount text: at least two whole digits, two decimals,
// no grouping, the locale's decimal separator ("00.00" for 0).
QString Amount_Text(Money amount, const QLocale &locale);

// Reads an amount typed in the locale's way: an optional sign before or
// after, digit grouping in the whole part, the locale's decimal separator
// and its currency sign. Exact in fixed point (digits past the fourth
// decimal round halves to even), never through a float. False for a text
// that is blank, no number, or beyond the range of money.
bool Read_Money_Text(const QString &text, const QLocale &locale, Money *amount);

// The leading decimal number of text, read as money with the locale's
// separator, ending at the first character that cannot continue it; 0 when
// the text does not begin with a number or it is beyond the range of money.
Money Leading_Money(const QString &text, const QLocale &locale);

inline QString Money_Row_Text(Money amount)
{
    return Format_Money(amount, k_money_row);
}
inline QString Money_Total_Text(Money amount)
{
    return Format_Money(amount, k_money_total);
}

// Adds to a report total. A total that would pass the range of the 64-bit
// fixed point stops at its end instead of wrapping round to the other sign.
inline Money Money_Add(Money total, Money amount)
{
    Money sum = 0;
    if (__builtin_add_overflow(total, amount, &sum))
        return amount > 0 ? std::numeric_limits<Money>::max() : std::numeric_limits<Money>::min();
    return sum;
}
