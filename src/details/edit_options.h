#pragma once

#include <QDialog>
#include <QString>
#include <array>

class ZELToggle;
class ZelButton;
class ZelLabel;
class ShapeBox;
class ImageBox;

// The find options: case, words and start, answered in G_Answer as three
// letters ("I"/"S", "A"/"F", "B"/"C"); Cancel answers "". Every showing
// starts from "IAB".
class EditOptions : public QDialog {
    Q_OBJECT

public:
    explicit EditOptions(QWidget *owner = nullptr);

    std::array<ZELToggle *, 3> ZELToggle1{};
    std::array<ZelLabel *, 3> ZelLabel1{};
    ZelButton *MBX1 = nullptr; // Cancel
    ZelButton *MBX2 = nullptr; // Select
    ShapeBox *Shape1 = nullptr;
    ImageBox *Tavro = nullptr; // the logo

    void ZELToggle1_Click(int index);
    void MBX1_MouseUp();
    void MBX2_MouseUp();
    // The letters as they stand: case, words, start.
    QString Letters() const { return letters_[0] + letters_[1] + letters_[2]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::array<QString, 3> letters_;
};

// Shows the options modally over owner; the answer is in G_Answer.
void Show_EditOptions(QWidget *owner);
