#include "platform/cp1252.h"

#include <QList>

#include <algorithm>
#include <array>

namespace cp1252 {
namespace {

// Bytes 0x80 to 0x9F; the five bytes the code page leaves undefined map to the
// C1 control of the same value so that they survive a read and a write.
constexpr std::array<char16_t, 32> k_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int unicode_to_byte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    for (int i = 0; i < 32; ++i)
        if (k_high[size_t(i)] == cp)
            return 0x80 + i;
    return -1;
}

} // namespace

char16_t byte_to_unicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return k_high[byte - 0x80];
    return char16_t(byte);
}

QByteArray encode(const QString &text)
{
    // Most texts are plain ASCII: then the bytes are the characters.
    const bool ascii =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    for (char32_t cp : text.toUcs4()) {
        const int b = unicode_to_byte(cp);
        if (b >= 0)
            out.append(char(b));
        else
            out.append("&#" + QByteArray::number(quint32(cp)) + ';');
    }
    return out;
}

QString decode(QByteArrayView bytes)
{
    // Without bytes above 0x7F and without '&' the text is plain ASCII.
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char b) {
        return static_cast<unsigned char>(b) < 0x80 && b != '&';
    });
    if (plain)
        return QString::fromLatin1(bytes);
    QString out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '&' && i + 3 < n && bytes[i + 1] == '#') {
            // "&#N;" stands for a character outside the code page; anything
            // that does not parse as one is kept as typed.
            qsizetype j = i + 2;
            quint32 cp = 0;
            while (j < n && j - i - 2 < 7 && bytes[j] >= '0' && bytes[j] <= '9')
                cp = cp * 10 + quint32(bytes[j++] - '0');
            if (j > i + 2 && j < n && bytes[j] == ';' && cp > 0xFF && cp <= 0x10FFFF &&
                (cp < 0xD800 || cp > 0xDFFF) && unicode_to_byte(cp) < 0) {
                const char32_t c = cp;
                out.append(QString::fromUcs4(&c, 1));
                i = j;
                continue;
            }
        }
        out.append(QChar(byte_to_unicode(b)));
    }
    return out;
}

} // namespace cp1252
