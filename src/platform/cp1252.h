#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the code page of every text the data files hold. Qt has no
// codec for it, so the table is ours. A character the code page lacks is
// written as the text "&#N;" (N its decimal code point) and turned back on
// reading, so nothing typed is lost and the files stay byte-compatible.
namespace cp1252 {

QByteArray encode(const QString &text);
QString decode(QByteArrayView bytes);

// The plain mapping of one byte, without the "&#N;" rule.
char16_t byte_to_unicode(unsigned char byte);
// The byte of a character, -1 for one the code page lacks.
int unicode_to_byte(char32_t cp);

// The bytes of text, one for each of its code units, into out (room for
// text.size()); false when the code page lacks one of its characters (the
// files hold such a character as "&#N;", several bytes for one).
bool to_single_bytes(QStringView text, char *out);

} // namespace cp1252
