#pragma once

#include <QDialog>
#include <QString>

class ImageBox;
class QTableWidget;
class ZelButton;

// The shortcut list of the form from which F4 was pressed: a three-column
// grid (Shift, Key, Action) with the two rows every page has (F1, F4) and the
// rows of page G_Keys_Page, filled up with blank rows and striped. Escape, X
// or Enter (whatever the modifiers) and the Exit button close it.
class M_Keys : public QDialog {
    Q_OBJECT

public:
    explicit M_Keys(QWidget *owner = nullptr);
    ~M_Keys() override;

    QTableWidget *MSFlexGrid1 = nullptr;
    ImageBox *Tavro = nullptr;
    ZelButton *ZelButton1 = nullptr; // "E&xit"

    // The load steps, ending with Set_Data. A page number without a page
    // unloads the list at once (Unloaded() then answers true).
    void Form_Load();
    // Fills the grid for G_Keys_Page.
    void Set_Data();
    bool Unloaded() const { return unloaded_; }

    // The grid as the list addresses it: row 0 is the header row, the body
    // rows follow from 1; Rows() counts the header row.
    int Rows() const;
    QString Cell_Text(int row, int col) const;
    QColor Cell_Back(int row, int col) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool handle_key(QKeyEvent *event);
    void add_item(int row, const QString &shift, const QString &key, const QString &action);

    bool unloaded_ = false;
};

// Shows the list modally on G_Keys_Page; returns when it has closed (at once
// for a number without a page).
void Show_Key_List(QWidget *owner);
