#pragma once

#include <QDialog>
#include <array>

class ZELToggle;
class ZelButton;
class ZelLabel;
class ShapeBox;

// The video listing options: one medium (toggles 0 to 5) and, for every
// medium but "Music", one long text to show (toggles 6 plot, 7 actors,
// 8 memo). The answer goes back in G_Answer ("0" to "5", "10" for Cancel)
// and G_Field_Show (6, 7 or 8; 8 for "Music"); the dialog selects nothing.
// A toggle is chosen while its Value is 1 (its down picture).
class Options_Small : public QDialog {
    Q_OBJECT

public:
    explicit Options_Small(QWidget *owner = nullptr);

    std::array<ZELToggle *, 9> ZELToggle1{};
    std::array<ZelLabel *, 10> ZelLabel1{};
    ZelButton *MBX1 = nullptr; // Show
    ZelButton *MBX2 = nullptr; // Cancel
    ShapeBox *Shape1 = nullptr;

    void ZELToggle1_Click(int index);
    void MBX1_MouseUp();
    void MBX2_MouseDown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool chosen(int index) const;
    void set_chosen(int index, bool on);
    void tell(const QString &message);
};

// Shows the dialog modally over owner.
void Show_Options_Small(QWidget *owner);
