#pragma once

#include <QByteArray>

class QTextDocument;

// Our RTF writer: what the reader reads, in the common form other rich-text
// editors read back (\rtf1\ansi\ansicpg1252, font and colour tables, character
// and paragraph formatting, bullets, PNG and JPEG pictures). The output is
// plain ASCII: characters of Windows-1252 go out as \'hh, all others as \uN.
namespace rtf {

// The whole document.
QByteArray writeDocument(const QTextDocument *doc);

// The characters from..to (document positions) as a document of their own. A
// paragraph break inside the range is written as a paragraph end; the range's
// last paragraph, whole or not, ends the document.
QByteArray writeRange(const QTextDocument *doc, int from, int to);

} // namespace rtf
