/*
 * Two text editors, one on each of Qt's multi-line classes, accept only plain text from a paste or
 * drop. The check and the insertion both go through offered_text, so they agree on what counts as
 * text.
 */
#include "platform/plain_text_box.h"

#include <QMimeData>
#include <QTextCursor>

namespace {

// The text a paste offers; empty where it offers none.
QString offered_text(const QMimeData *source)
{
    if (!source || !source->hasText())
        return QString();
    return source->text();
}

} // namespace

PlainTextBox::PlainTextBox(QWidget *parent) : QPlainTextEdit(parent)
{
}

bool PlainTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return !offered_text(source).isEmpty();
}

void PlainTextBox::insertFromMimeData(const QMimeData *source)
{
    const QString text = offered_text(source);
    // Returning here also keeps the selection, which inserting an empty text would delete.
    if (text.isEmpty())
        return;
    insertPlainText(text);
    ensureCursorVisible();
}

PlainTextEditBox::PlainTextEditBox(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
}

bool PlainTextEditBox::canInsertFromMimeData(const QMimeData *source) const
{
    return !offered_text(source).isEmpty();
}

void PlainTextEditBox::insertFromMimeData(const QMimeData *source)
{
    const QString text = offered_text(source);
    if (text.isEmpty())
        return;
    insertPlainText(text);
    ensureCursorVisible();
}
