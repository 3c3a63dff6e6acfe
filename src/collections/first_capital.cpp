/*
 * Raises the first letter as a whole code point, so one stored as a surrogate pair is not split.
 */
#include "collections/first_capital.h"

#include <QLocale>

QString Capitalise_First(const QString &text)
{
    if (text.trimmed().isEmpty())
        return text;
    const bool pair = text.at(0).isHighSurrogate() && text.size() > 1;
    const char32_t first =
        pair ? QChar::surrogateToUcs4(text.at(0), text.at(1)) : char32_t(text.at(0).unicode());
    if (!QChar::isLetter(first))
        return text;
    const qsizetype length = pair ? 2 : 1;
    QString upper = QLocale().toUpper(text.left(length));
    // A locale result of several characters, such as "SS", gives way to the simple one-character
    // mapping.
    if (upper.toUcs4().size() != 1) {
        const char32_t simple = QChar::toUpper(first);
        upper = QString::fromUcs4(&simple, 1);
    }
    return upper + text.mid(length);
}
