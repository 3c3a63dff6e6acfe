/*
 * Picks the form's descendants that accept typing and reads their contents as plain text,
 * whichever of three Qt editor classes they are.
 */
#include "writable_boxes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

QList<QWidget *> Writable_Boxes(QWidget *form)
{
    QList<QWidget *> boxes;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // Visibility is judged relative to the form, so boxes count even while the form itself is
        // not yet shown.
        if (!w->isVisibleTo(form) || !w->isEnabled())
            continue;
        const auto *l = qobject_cast<QLineEdit *>(w);
        const auto *t = qobject_cast<QTextEdit *>(w);
        const auto *p = qobject_cast<QPlainTextEdit *>(w);
        if ((l && !l->isReadOnly()) || (t && !t->isReadOnly()) || (p && !p->isReadOnly()))
            boxes << w;
    }
    return boxes;
}

QString Box_Text(QWidget *box)
{
    if (auto *l = qobject_cast<QLineEdit *>(box))
        return l->text();
    if (auto *t = qobject_cast<QTextEdit *>(box))
        return t->toPlainText();
    return qobject_cast<QPlainTextEdit *>(box)->toPlainText();
}
