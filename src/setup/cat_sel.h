#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class ZelButton;

// The one-group chooser of the slide show: from the kind in G_Kind it picks
// the pick list that offers the groups and the record field that holds the
// group (G_Group_Field, set while it loads), asking first where a kind offers
// two groupings. The user picks one entry with "Select" or Enter; the entry
// comes back in G_Answer ("" when none is selected). There is no Cancel.
class Cat_Sel : public QDialog {
    Q_OBJECT

public:
    explicit Cat_Sel(QWidget *owner = nullptr);

    QListWidget *List1 = nullptr; // kept in alphabetical order, case ignored
    ZelButton *ZelButton1 = nullptr;

    // The list file the kind's groups came from ("" for a kind without one).
    QString List_File() const { return list_file_; }

    void ZelButton1_MouseUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void add_sorted(const QString &entry);

    QString list_file_;
    bool selected_ = false;
};

// One row of the choice table: the kind, the question asked first ("" for
// none), and the list and field taken without a question or on Yes, and on No.
struct Group_Choice {
    const char *kind;
    const char *question;
    const char *list;
    int field;
    const char *no_list;
    int no_field;
};

// The row of a kind code; nullptr for a kind without groups.
const Group_Choice *Find_Group_Choice(const QString &kind);
