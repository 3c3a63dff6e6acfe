/*
 * Asks the user what to do with one unknown word. The constructor builds the whole form, a pick in
 * the list overwrites the edit line, and each button goes through Choose, which records the answer
 * and ends the dialog. The caller then reads Chosen and, for a change, Change_To.
 */
#include "details/spell_dialog.h"

#include "dressing/apply_schema.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

Spell_Dialog::Spell_Dialog(const QString &word, const QString &sentence,
                           const QStringList &suggestions, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Spell_Dialog"));
    setWindowTitle(QStringLiteral("Check Spelling"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    auto *context = new QLabel(this);
    context->setObjectName(QStringLiteral("Sentence"));
    context->setWordWrap(true);
    // Sentence and word are escaped alike before the search, so a word holding an ampersand is
    // still found and the text cannot act as markup. Only the first occurrence is marked.
    QString shown = sentence.toHtmlEscaped();
    const QString escaped = word.toHtmlEscaped();
    const qsizetype at = shown.indexOf(escaped);
    if (at >= 0)
        shown.replace(at, escaped.size(),
                      QStringLiteral("<b><font color=\"#C00000\">") + escaped +
                          QStringLiteral("</font></b>"));
    context->setText(shown);
    grid->addWidget(new QLabel(QStringLiteral("Not in the dictionary:"), this), 0, 0, 1, 2);
    grid->addWidget(context, 1, 0, 1, 2);
    // Starts with the first suggestion, or with the word itself when there is none.
    change_to_ = new QLineEdit(suggestions.value(0, word), this);
    grid->addWidget(new QLabel(QStringLiteral("Change to:"), this), 2, 0);
    grid->addWidget(change_to_, 2, 1);
    list_ = new QListWidget(this);
    list_->addItems(suggestions);
    grid->addWidget(list_, 3, 0, 1, 2);
    connect(list_, &QListWidget::currentTextChanged, change_to_, &QLineEdit::setText);
    auto *buttons = new QHBoxLayout;
    const std::pair<const char *, Choice> rows[] = {
        {"&Change", Change}, {"&Ignore", Ignore}, {"Ignore &All", Ignore_All}, {"C&lose", Close}};
    for (const auto &[caption, choice] : rows) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        // The choice is copied into the lambda, as the loop variable is gone by the time of the
        // click.
        connect(b, &QPushButton::clicked, this, [this, c = choice] { Choose(c); });
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 4, 0, 1, 2);
    Apply_Schema(this, true);
}

QString Spell_Dialog::Change_To() const
{
    return change_to_->text();
}

// Three choices accept, so the dialog's result alone can't tell them apart. Esc bypasses this
// method and leaves chosen_ at its initial Close.
void Spell_Dialog::Choose(Choice choice)
{
    chosen_ = choice;
    if (choice == Close)
        reject();
    else
        accept();
}
