#pragma once

#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;

// The multi-line plain-text boxes the forms make. A paste, by whatever way it
// comes (Ctrl+V, Shift+Insert, a menu's Paste, a middle click's X selection,
// a drop), puts in the text offered and nothing else; where what is offered
// holds no text (an empty clipboard, one whose owner has gone, a picture,
// data that cannot be read) it puts nothing in. Qt's own paste is never
// reached: in some Qt versions it ends the program on a clipboard that holds
// no formats at all.
class PlainTextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit PlainTextBox(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

// The same for a box that must be a QTextEdit (a layout QPlainTextEdit does
// not give, such as centred lines) and that takes plain text only.
class PlainTextEditBox : public QTextEdit {
    Q_OBJECT

public:
    explicit PlainTextEditBox(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
