/*
 * Converts between the numbers the program stores and the values it works with: doubles to rounded
 * integers, amounts to money counts, dates to day counts and text. Money_From_Double and
 * Round_Even_Int go through Round_Even, so amounts out of range stop at the type's limit instead
 * of overflowing. An invalid date becomes 0 and 0 becomes an invalid date, so "no date" survives
 * the trip both ways.
 */
#include "platform/values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {
const QDate k_ole_epoch(1899, 12, 30);
constexpr std::array<const char *, 12> k_months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
} // namespace

qint64 Round_Even(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double r = std::nearbyint(value); // default rounding mode: to nearest, ties to even
    // As a double the qint64 maximum becomes 2^63, one more than a qint64 holds, so >= has to
    // catch it before the cast.
    if (r >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (r <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(r);
}

int Round_Even_Int(double value)
{
    const qint64 r = Round_Even(value);
    return int(
        std::clamp<qint64>(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Money Money_From_Double(double amount)
{
    return Round_Even(amount * double(k_money_unit));
}

double Money_To_Double(Money amount)
{
    return double(amount) / double(k_money_unit);
}

double Ole_From_Date(const QDate &date)
{
    if (!date.isValid())
        return 0;
    return double(k_ole_epoch.daysTo(date));
}

double Ole_From_DateTime(const QDateTime &when)
{
    if (!when.isValid())
        return 0;
    const double day = Ole_From_Date(when.date());
    const double frac = double(when.time().msecsSinceStartOfDay()) / 86400000.0;
    // Before the epoch the fraction counts away from zero, as the format has it.
    return day >= 0 ? day + frac : day - frac;
}

QDate Date_From_Ole(double days)
{
    if (!std::isfinite(days) || days == 0)
        return {};
    // Cutting toward zero fits the fraction's direction before the epoch: -1.25 is day -1, 29
    // December 1899, at 06:00.
    return k_ole_epoch.addDays(qint64(std::trunc(days)));
}

QDateTime DateTime_From_Ole(double days)
{
    const QDate d = Date_From_Ole(days);
    if (!d.isValid())
        return {};
    const double frac = std::fabs(days - std::trunc(days));
    const int ms = int(Round_Even(frac * 86400.0) * 1000);
    // A fraction of 0.999999 rounds to 86400 seconds, which addMSecs would wrap to 00:00 of the
    // same day; the cap gives 23:59:59.
    return QDateTime(d, QTime(0, 0).addMSecs(qMin(ms, 86399000)));
}

QString Month_Abbrev(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(k_months[size_t(month - 1)]);
}

QString Format_Date(double days)
{
    const QDate d = Date_From_Ole(days);
    if (!d.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(Month_Abbrev(d.month()))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}
