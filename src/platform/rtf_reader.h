#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QTextCursor;
class QTextDocument;

// Our RTF reader: the subset that rich-text boxes and word processors commonly
// write (fonts, sizes, bold, italic, underline, strike, colours, highlight,
// alignment, indents, tab stops, bullets, \line, \tab, \'hh and \uN, PNG and
// JPEG pictures) and the skipping of everything else. Malformed, truncated or
// hostile input never crashes or hangs: nesting is limited, numbers saturate
// and binary runs are skipped.
namespace rtf {

// True when the text is RTF (starts with "{\rtf", blanks allowed before it).
bool isRtf(QStringView text);

// Replaces the whole document. A text that is not RTF is taken as plain text,
// CR LF (or LF) ending its paragraphs.
void readDocument(QTextDocument *doc, QStringView text);

// Replaces the cursor's selection with the text (RTF or plain) and leaves the
// cursor after it. Pasted paragraphs bring their paragraph formatting; the
// paragraph the insertion ends in keeps its own.
void insertText(QTextCursor &cursor, QStringView text);

// The plain text of an RTF text, fast, for reports and the text search:
// paragraphs and line breaks become CR LF, tabs stay tabs, pictures and hidden
// destinations are dropped. A text that is not RTF comes back as it is.
QString plainText(QStringView text);

// The bytes of the pictures an RTF text would put in, found without decoding
// them.
qsizetype pictureBytesIn(QStringView text);

// The bytes of an RTF or text file (Windows-1252) as the text the reader takes.
QString fromFileBytes(QByteArrayView bytes);

// What can be shown of a file that should hold one RTF document. A file that
// is RTF from its start (blanks aside), or empty, is whole. Otherwise the
// readable part: the RTF document that starts after stray bytes, else the
// file as plain text where it reads as text (a rare stray control character
// is dropped; UTF-8 is taken as such), else nothing.
struct ReadableDocument {
    bool whole = true;
    bool rtf = true; // text is RTF; false for plain text
    QString text;    // empty when nothing could be read
};
ReadableDocument readableDocument(QByteArrayView bytes);

} // namespace rtf
