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

// The character an escape "#N;" at text[at] (just after its '&') stands for,
// or 0 when the text there is no such escape. Only characters the code page
// lacks are escaped, so only those are read as one: "&#233;" stays as typed,
// while "&#146;" is U+0092 (byte 0x92 is the right quote, so that control
// character has no byte of its own). The code units are code points
// (encoding) or bytes (decoding).
template <typename Text> char32_t escaped_char(const Text &text, qsizetype at, qsizetype *length)
{
    const qsizetype n = qsizetype(text.size());
    if (at + 2 >= n || text[at] != '#')
        return 0;
    qsizetype j = at + 1;
    quint32 cp = 0;
    while (j < n && j - at - 1 < 7 && text[j] >= '0' && text[j] <= '9')
        cp = cp * 10 + quint32(text[j++] - '0');
    if (j == at + 1 || j >= n || text[j] != ';' || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF) || unicode_to_byte(cp) >= 0)
        return 0;
    *length = j + 1 - at;
    return char32_t(cp);
}

// The escape of a typed '&' itself: "&#38;".
constexpr char k_amp_escape[] = "#38;";
constexpr qsizetype k_amp_escape_length = 4;

template <typename Text> bool amp_escape_at(const Text &text, qsizetype at)
{
    if (at + k_amp_escape_length > qsizetype(text.size()))
        return false;
    for (qsizetype k = 0; k < k_amp_escape_length; ++k)
        if (char32_t(text[at + k]) != char32_t(k_amp_escape[k]))
            return false;
    return true;
}

// True when the text from at (just after an '&') would be read as an escape
// rather than as typed: "#N;" of an escaped character, or such an escape with
// escaped '&'s before it ("#38;#38;#N;"). A typed '&' before such text is
// itself written as "&#38;", and "&#38;" is read as '&' only before such text,
// so any typed text reads back as typed, and "&#38;" typed on its own or
// found in older files still reads as it stands.
template <typename Text> bool reads_as_escape(const Text &text, qsizetype at)
{
    while (amp_escape_at(text, at))
        at += k_amp_escape_length;
    qsizetype length = 0;
    return escaped_char(text, at, &length) != 0;
}

} // namespace

int unicode_to_byte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    for (int i = 0; i < 32; ++i)
        if (k_high[size_t(i)] == cp)
            return 0x80 + i;
    return -1;
}

bool to_single_bytes(QStringView text, char *out)
{
    const char16_t *const units = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out[i] = char(c);
            continue;
        }
        // A surrogate is never one of the code page's characters.
        const int b = unicode_to_byte(c);
        if (b < 0)
            return false;
        out[i] = char(b);
    }
    return true;
}

char16_t byte_to_unicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return k_high[byte - 0x80];
    return char16_t(byte);
}

QByteArray encode(const QString &text)
{
    // Most texts are plain ASCII without an '&': then the bytes are the characters.
    const bool plain = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x80 && c != QLatin1Char('&');
    });
    if (plain)
        return text.toLatin1();
    const QList<uint> cps = text.toUcs4();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < cps.size(); ++i) {
        const char32_t cp = cps[i];
        const int b = unicode_to_byte(cp);
        if (cp == '&' && reads_as_escape(cps, i + 1))
            out.append("&#38;");
        else if (b >= 0)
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
        if (b == '&') {
            // "&#38;" before an escape is a typed '&'; "&#N;" stands for a
            // character outside the code page; anything else is kept as typed.
            if (amp_escape_at(bytes, i + 1) &&
                reads_as_escape(bytes, i + 1 + k_amp_escape_length)) {
                out.append(QLatin1Char('&'));
                i += k_amp_escape_length;
                continue;
            }
            qsizetype length = 0;
            const char32_t c = escaped_char(bytes, i + 1, &length);
            if (c != 0) {
                // Not through fromUcs4, which drops U+FEFF as a byte order mark.
                if (QChar::requiresSurrogates(c)) {
                    out.append(QChar(QChar::highSurrogate(c)));
                    out.append(QChar(QChar::lowSurrogate(c)));
                } else {
                    out.append(QChar(char16_t(c)));
                }
                i += length;
                continue;
            }
        }
        out.append(QChar(byte_to_unicode(b)));
    }
    return out;
}

} // namespace cp1252
