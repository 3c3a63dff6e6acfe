#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QTextCursor;
class QTextDocument;

// Our RTF reader: the subset a Windows rich-text box writes (fonts, sizes, bold,
// italic, underline, strike, colours, highlight, alignment, indents, tab stops,
// bullets, \line, \tab, \'hh and \uN, PNG and JPEG pictures) and the skipping of
// everything else. Malformed, truncated or hostile input never crashes or hangs:
// nesting is limited, numbers saturate and binary runs are skipped.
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

// The bytes of an RTF or text file (Windows-1252) as the text the reader takes.
QString fromFileBytes(QByteArrayView bytes);

} // namespace rtf
