#pragma once

#include <QDialog>
#include <array>

class QLineEdit;
class ZelButton;
class ZelLabel;

// The free-form collection's designer: ten boxes for the nine field captions
// and the title of the settings section "MyForm". OK stores the ten texts
// exactly as typed; Cancel stores nothing. Modal; the free-form form runs its
// set_schema afterwards whatever the answer.
class SelectMyColl : public QDialog {
    Q_OBJECT

public:
    explicit SelectMyColl(QWidget *owner = nullptr);
    ~SelectMyColl() override;

    // Text1[0..8] the captions "1" to "9", Text1[9] the title.
    std::array<QLineEdit *, 10> Text1{};
    ZelButton *MBX1 = nullptr; // "&Cancel"
    ZelButton *MBX2 = nullptr; // "&OK"

    void MBX1_MouseUp();
    void MBX2_MouseUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool form_key(QKeyEvent *event);
};

// The "Design Form" hand-over: the designer shown modally over owner.
void Show_Select_My_Coll(QWidget *owner);
