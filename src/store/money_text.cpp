/*
 * Turns money amounts, signed integers counting ten-thousandths, into text and back. Formatting
 * parses a small digit pattern, rounds the amount's magnitude to the decimals shown and builds
 * prefix, whole part and fraction from that one rounded integer, so a carry reaches the whole
 * part. Reading collects whole and fraction digits as strings and hands both to one shared
 * converter, which does the rounding and range check. One reader is strict and refuses text it
 * can't account for; the other takes the number at the start and ignores the rest. No floating
 * point is involved.
 */
#include "store/money_text.h"

namespace {

struct Money_Pattern {
    QString prefix;
    int min_whole = 1;
    int decimals = 0;
    bool grouped = false; // blanks among the whole digits: groups of three
};

// Everything before the first '#' or '0' becomes the prefix. A '#' adds nothing to the minimum of
// whole digits, so "# ##0.00" gives min_whole 1, grouped, decimals 2. Anything after the decimal
// zeros is ignored.
Money_Pattern parse_pattern(const char *pattern)
{
    Money_Pattern p;
    const QString text = QString::fromLatin1(pattern);
    int i = 0;
    while (i < text.size() && text[i] != u'#' && text[i] != u'0')
        p.prefix += text[i++];
    int zeros = 0;
    for (; i < text.size() && (text[i] == u'#' || text[i] == u'0' || text[i] == u' '); ++i) {
        zeros += text[i] == u'0' ? 1 : 0;
        p.grouped = p.grouped || text[i] == u' ';
    }
    p.min_whole = zeros;
    if (i < text.size() && text[i] == u'.')
        for (++i; i < text.size() && text[i] == u'0'; ++i)
            ++p.decimals;
    return p;
}

// |amount| in units of 10^-decimals, halves to even. decimals is at most 4.
quint64 scaled_magnitude(Money amount, int decimals)
{
    quint64 divisor = 1;
    for (int d = decimals; d < 4; ++d)
        divisor *= 10;
    // The magnitude of the most negative amount still fits unsigned.
    const quint64 mag = amount < 0 ? quint64(0) - quint64(amount) : quint64(amount);
    quint64 q = mag / divisor;
    const quint64 r = mag % divisor;
    // With 2 decimals the divisor is 100: 12350 leaves q 123 and r 50, a tie on an odd q, so 124;
    // 12250 stays at 122.
    if (divisor > 1 && (r * 2 > divisor || (r * 2 == divisor && (q & 1))))
        ++q;
    return q;
}

} // namespace

QString Format_Money(Money amount, const char *pattern, QChar decimal_point)
{
    const Money_Pattern p = parse_pattern(pattern);
    const int decimals = qMin(p.decimals, 4);
    const quint64 scaled = scaled_magnitude(amount, decimals);
    quint64 unit = 1;
    for (int d = 0; d < decimals; ++d)
        unit *= 10;
    QString whole = QString::number(scaled / unit);
    // Without a '0' in the whole part of the pattern, a zero whole part vanishes: 5000 under
    // "#.00" gives ".50".
    if (whole == u"0" && p.min_whole == 0)
        whole.clear();
    whole = whole.rightJustified(p.min_whole, u'0');
    // Working from the right keeps the remaining insert positions valid: 1234567 becomes "1234
    // 567", then "1 234 567". Padding zeros are grouped too.
    if (p.grouped)
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u' ');
    QString text = p.prefix + whole;
    if (p.decimals > 0) {
        text += decimal_point;
        text += QString::number(scaled % unit).rightJustified(decimals, u'0');
        // Decimals past the fourth hold no information, so they are filled with zeros.
        text += QString(p.decimals - decimals, u'0');
    }
    // The test on the rounded value avoids a negative zero: -40 with two decimals shows as "0.00".
    // The minus goes before the prefix.
    if (amount < 0 && scaled != 0)
        text.prepend(u'-');
    return text;
}

QString Amount_Text(Money amount, const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    return Format_Money(amount, "00.00", point.isEmpty() ? QChar(u'.') : point.at(0));
}

namespace {

// Digits of a whole part and a fraction into ten-thousandths, the fifth
// decimal and on rounding halves to even. False past the range.
bool money_from_digits(const QString &whole, const QString &fraction, bool negative, Money *out)
{
    quint64 value = 0;
    for (const QChar c : whole)
        if (__builtin_mul_overflow(value, quint64(10), &value) ||
            __builtin_add_overflow(value, quint64(c.digitValue()), &value))
            return false;
    // Appending exactly four digits, zeros where the fraction is short, scales the value: "1" and
    // "5" give 15000.
    for (int d = 0; d < 4; ++d) {
        const int digit = d < fraction.size() ? fraction.at(d).digitValue() : 0;
        if (__builtin_mul_overflow(value, quint64(10), &value) ||
            __builtin_add_overflow(value, quint64(digit), &value))
            return false;
    }
    if (fraction.size() > 4) {
        const int next = fraction.at(4).digitValue();
        bool beyond_half = false;
        for (int d = 5; d < fraction.size(); ++d)
            beyond_half = beyond_half || fraction.at(d) != u'0';
        // value is still the truncated result here, so its parity settles an exact tie: 0.00005
        // gives 0, 0.00015 gives 2, and 0.000051 gives 1 because a later digit is not zero.
        if (next > 5 || (next == 5 && (beyond_half || value % 2 == 1)))
            if (__builtin_add_overflow(value, quint64(1), &value))
                return false;
    }
    // The negative side reaches one unit further than the positive. *out is written only once this
    // check has passed.
    const quint64 limit = quint64(std::numeric_limits<Money>::max()) + (negative ? 1 : 0);
    if (value > limit)
        return false;
    *out = negative ? Money(0 - value) : Money(value);
    return true;
}

// Narrower than QChar::isDigit, which also accepts digits of other scripts; the strings passed to
// money_from_digits rely on it for digitValue() from 0 to 9.
bool is_ascii_digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// On false, *amount is left as it was. The currency symbol is removed before the sign is sought,
// so the sign may stand on either side of it.
bool Read_Money_Text(const QString &text, const QLocale &locale, Money *amount)
{
    QString t = text.trimmed();
    const QString currency = locale.currencySymbol();
    if (!currency.isEmpty())
        t.replace(currency, QString());
    t = t.trimmed();
    bool negative = false;
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    auto take_sign = [&](bool front) {
        for (const QString &sign : {minus, QStringLiteral("-"), plus, QStringLiteral("+")}) {
            // Every string starts and ends with an empty one, so an empty locale sign would match
            // at once and end the search.
            if (sign.isEmpty())
                continue;
            if (front ? t.startsWith(sign) : t.endsWith(sign)) {
                negative = sign == minus || sign == u"-";
                t = front ? t.mid(sign.size()).trimmed() : t.chopped(sign.size()).trimmed();
                return true;
            }
        }
        return false;
    };
    // One sign at most is taken, the front first: "5-" reads as -5, while "-5-" fails in the digit
    // loop.
    if (!take_sign(true))
        take_sign(false);
    if (t.isEmpty())
        return false;
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    QString whole, fraction;
    bool in_fraction = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (is_ascii_digit(c)) {
            (in_fraction ? fraction : whole) += c;
        } else if (!in_fraction && t.mid(i, point.size()) == point) {
            in_fraction = true;
            // The loop's own ++i steps over the last character of the separator.
            i += point.size() - 1;
        } else if (!in_fraction && !group.isEmpty() && t.mid(i, group.size()) == group &&
                   !whole.isEmpty() && i + group.size() < t.size() &&
                   is_ascii_digit(t.at(i + group.size()))) {
            i += group.size() - 1; // grouping between digits of the whole part
        } else {
            return false;
        }
    }
    // A lone decimal point fails here, but ".5" and "5." pass.
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    return money_from_digits(whole, fraction, negative, amount);
}

// Only ASCII signs directly before the number count, and grouping is not understood: with a comma
// as group separator "1,234" gives 1.00. A result of 0 can mean a real zero, no leading number or
// one out of range.
Money Leading_Money(const QString &text, const QLocale &locale)
{
    const QString t = text.trimmed();
    const QString point = locale.decimalPoint();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    QString whole, fraction;
    while (i < t.size() && is_ascii_digit(t.at(i)))
        whole += t.at(i++);
    if (t.mid(i, point.size()) == point) {
        i += point.size();
        while (i < t.size() && is_ascii_digit(t.at(i)))
            fraction += t.at(i++);
    }
    Money value = 0;
    if ((whole.isEmpty() && fraction.isEmpty()) ||
        !money_from_digits(whole, fraction, negative, &value))
        return 0;
    return value;
}
