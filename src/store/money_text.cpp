#include "store/money_text.h"

namespace {

struct Money_Pattern {
    QString prefix;
    int min_whole = 1;
    int decimals = 0;
};

Money_Pattern parse_pattern(const char *pattern)
{
    Money_Pattern p;
    const QString text = QString::fromLatin1(pattern);
    int i = 0;
    while (i < text.size() && text[i] != u'#' && text[i] != u'0')
        p.prefix += text[i++];
    int zeros = 0;
    for (; i < text.size() && (text[i] == u'#' || text[i] == u'0'); ++i)
        zeros += text[i] == u'0' ? 1 : 0;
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
    if (divisor > 1 && (r * 2 > divisor || (r * 2 == divisor && (q & 1))))
        ++q;
    return q;
}

} // namespace

QString Format_Money(Money amount, const char *pattern)
{
    const Money_Pattern p = parse_pattern(pattern);
    const int decimals = qMin(p.decimals, 4);
    const quint64 scaled = scaled_magnitude(amount, decimals);
    quint64 unit = 1;
    for (int d = 0; d < decimals; ++d)
        unit *= 10;
    QString whole = QString::number(scaled / unit);
    if (whole == u"0" && p.min_whole == 0)
        whole.clear();
    whole = whole.rightJustified(p.min_whole, u'0');
    QString text = p.prefix + whole;
    if (p.decimals > 0) {
        text += u'.';
        text += QString::number(scaled % unit).rightJustified(decimals, u'0');
        text += QString(p.decimals - decimals, u'0');
    }
    if (amount < 0 && scaled != 0)
        text.prepend(u'-');
    return text;
}
