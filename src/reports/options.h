#pragma once

#include <QDialog>
#include <array>

class QLineEdit;
class ShapeBox;
class ZELToggle;
class ZelButton;
class ZelLabel;

// The report options of a collection: which records of G_Records go into a
// short review, a comprehensive listing or the catalogue (G_Report_Kind
// "Review", "LongList" or "CAT"), and in which order. Show writes
// G_Report_Title, G_Report_Sub, G_Sel and G_Sel_Last, closes the dialog and
// starts the report before the dialog's modal showing ends. Toggle 0 is the
// mode ("Select In :" while chosen, else "Sort By :"), toggle 1 current
// stock only, toggles 2 to 9 the fields of G_Kind, one chosen at most. A
// toggle is chosen while its Value is 1 (its down picture).
class Options : public QDialog {
    Q_OBJECT

public:
    explicit Options(QWidget *owner = nullptr);

    std::array<ZELToggle *, 10> ZELToggle1{};
    std::array<ZelLabel *, 12> UC{}; // 0 to 9 the toggles' labels, 11 the field heading
    QLineEdit *Text1 = nullptr;
    ZelButton *MBX1 = nullptr; // Show
    ZelButton *MBX2 = nullptr; // Cancel
    ShapeBox *Shape1 = nullptr;
    ShapeBox *Shape2 = nullptr;

    // The chosen field toggle, -1 for none.
    int Sel_Field() const { return sel_field_; }

    void ZELToggle1_Click(int index);
    void MBX1_MouseUp();
    void MBX2_MouseUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool chosen(int index) const;
    void set_chosen(int index, bool on);
    void start_report();

    int sel_field_ = -1;
    bool done_ = false;
};

// Shows the report options modally over the collection form owner for
// G_Kind and G_Report_Kind; returns once the report it started is over.
void Show_Report_Options(QWidget *owner);
