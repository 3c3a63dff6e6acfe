#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Windows-1252, the code page of every text the data files hold. Qt has no
// codec for it, so the table is ours. A character the code page lacks is
// written as the text "&#N;" (N its decimal code point) and turned back on
// reading, so nothing typed is lost and the files stay byte-compatible.
namespace cp1252 {

QByteArray encode(const QString &text);
QString decode(QByteArrayView bytes);

// The plain mapping of one byte, without the "&#N;" rule.
char16_t byte_to_unicode(unsigned char byte);

} // namespace cp1252
