#pragma once

#include "platform/values.h"

#include <QString>

#include <limits>

// The money patterns of the report tables: a dollar sign, at least two whole
// digits, no grouping, two decimals. Row cells and totals have their own
// pattern; both print every whole digit the amount has.
inline constexpr const char *k_money_row = "$######00.00";
inline constexpr const char *k_money_total = "$#######00.00";

// Formats amount by a pattern of that family: literal text before the first
// '#' or '0', '#' an optional and '0' a required whole digit, then '.' and one
// '0' per decimal. The amount is rounded to those decimals with halves to
// even, in fixed point; a negative amount gets a minus sign in front of the
// whole text ("-$05.50"), one that rounds to zero none. The digits are always
// ASCII with a '.' decimal point, whatever the locale.
QString Format_Money(Money amount, const char *pattern);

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
