#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// One unknown word: the word in its sentence and the suggestions; the user
// changes it, ignores it (once or always) or closes the check.
class Spell_Dialog : public QDialog {
    Q_OBJECT

public:
    enum Choice { Change, Ignore, Ignore_All, Close };

    Spell_Dialog(const QString &word, const QString &sentence, const QStringList &suggestions,
                 QWidget *owner = nullptr);

    Choice Chosen() const { return chosen_; }
    QString Change_To() const;
    QListWidget *Suggestions() const { return list_; }
    void Choose(Choice choice);

private:
    QLineEdit *change_to_ = nullptr;
    QListWidget *list_ = nullptr;
    Choice chosen_ = Close;
};
