/*
 * Turns date text into a QDate and back into one fixed form. Read_Date_Text trims the text and
 * tries four patterns in turn; the first that fits decides, and a day that fails there is not
 * tried against the later ones. Month names go through month_of_name, and make has the last word
 * on whether the day exists.
 */
#include "store/date_text.h"

#include "platform/values.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

const char *const k_english_months[] = {"january",   "february", "march",    "april",
                                        "may",       "june",     "july",     "august",
                                        "september", "october",  "november", "december"};

// 1..12 for a month name or its abbreviation (three letters at least, or the
// locale's own short form), 0 for none.
int month_of_name(QString name)
{
    name = name.toLower();
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    // Three letters are the least that tell the English months apart: "ma" would fit both March
    // and May. A shorter name can only match one of the locale's names in full.
    if (name.size() >= 3)
        for (int m = 0; m < 12; ++m)
            if (QLatin1String(k_english_months[m]).startsWith(name))
                return m + 1;
    const QLocale locale;
    for (int m = 1; m <= 12; ++m) {
        QString long_name = locale.monthName(m, QLocale::LongFormat).toLower();
        QString short_name = locale.monthName(m, QLocale::ShortFormat).toLower();
        if (short_name.endsWith(QLatin1Char('.')))
            short_name.chop(1);
        if (name == long_name || name == short_name)
            return m;
    }
    return 0;
}

int full_year(const QString &digits)
{
    const int y = digits.toInt();
    // The count of digits decides, not the value: "29" gives 2029, "30" gives 1930, and "029"
    // stays the year 29.
    if (digits.size() <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// Writes *date only for a day that exists, so a caller can try a second order with || after a
// failure.
bool make(int y, int m, int d, QDate *date)
{
    const QDate made(y, m, d);
    if (!made.isValid())
        return false;
    *date = made;
    return true;
}

bool locale_month_first()
{
    // A form such as "M/d/yy" answers true; "yyyy-MM-dd" answers false, because its year stands
    // before the month.
    const QString form = QLocale().dateFormat(QLocale::ShortFormat);
    const auto m = form.indexOf(QLatin1Char('M')), d = form.indexOf(QLatin1Char('d'));
    return m >= 0 && d >= 0 && m < d && form.indexOf(QLatin1Char('y')) > m;
}

} // namespace

bool Read_Date_Text(const QString &text, QDate *date)
{
    static const QRegularExpression year_first(
        QStringLiteral(R"(^(\d{4})\s*[-/.]\s*(\d{1,2})\s*[-/.]\s*(\d{1,2})$)"));
    static const QRegularExpression numeric(
        QStringLiteral(R"(^(\d{1,2})\s*[-/.]\s*(\d{1,2})\s*[-/.]\s*(\d{1,4})$)"));
    static const QRegularExpression named_month(
        QStringLiteral(R"(^(\d{1,2})\s*[-/. ]\s*(\p{L}+\.?)\s*[-/., ]\s*(\d{1,4})$)"));
    static const QRegularExpression month_first(
        QStringLiteral(R"(^(\p{L}+\.?)\s*[-/ ]?\s*(\d{1,2})\s*(?:,\s*|[-/ ]\s*)(\d{1,4})$)"));

    QDate out;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (auto m = year_first.match(t); m.hasMatch()) {
        if (!make(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), &out))
            return false;
    } else if (auto m = numeric.match(t); m.hasMatch()) {
        // With a day-first locale "12/25/1998" fails as month 25 and is then read as 25 December;
        // "03/04/98" fits both ways, so the locale alone settles it.
        const int a = m.captured(1).toInt(), b = m.captured(2).toInt();
        const int y = full_year(m.captured(3));
        const bool ok = locale_month_first() ? (make(y, a, b, &out) || make(y, b, a, &out))
                                             : (make(y, b, a, &out) || make(y, a, b, &out));
        if (!ok)
            return false;
    } else if (auto m = named_month.match(t); m.hasMatch()) {
        const int month = month_of_name(m.captured(2));
        if (month == 0 || !make(full_year(m.captured(3)), month, m.captured(1).toInt(), &out))
            return false;
    } else if (auto m = month_first.match(t); m.hasMatch()) {
        const int month = month_of_name(m.captured(1));
        if (month == 0 || !make(full_year(m.captured(3)), month, m.captured(2).toInt(), &out))
            return false;
    } else {
        return false;
    }
    // date may be null when only the answer is wanted; on failure it is left untouched.
    if (date)
        *date = out;
    return true;
}

QString Date_Text(const QDate &date)
{
    return Format_Date(Ole_From_Date(date));
}

QString Format_Date_Text(const QString &text)
{
    QDate d;
    return Read_Date_Text(text, &d) ? Date_Text(d) : text;
}
