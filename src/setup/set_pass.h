#pragma once

#include "setup/chooser_common.h"

#include <QDialog>

class QLineEdit;
class ZelButton;
class ZelLabel;

// Takes a new start-up password twice and stores its salted hash under
// "init"/"PassWord". G_Answer is "0" once a password is stored and in force,
// "10" when the user cancelled or the store did not keep it.
class SetPass : public QDialog {
    Q_OBJECT

public:
    explicit SetPass(QWidget *opener = nullptr);
    ~SetPass() override;

    ZelLabel *ZelLabel1_0 = nullptr; // "Enter Password"
    ZelLabel *ZelLabel1_1 = nullptr; // "Confirm Password"
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    ZelButton *MBX1 = nullptr; // "&OK"
    ZelButton *MBX2 = nullptr; // "&Cancel"

    void MBX1_MouseUp(); // OK
    void MBX2_MouseUp(); // Cancel

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    Opener_Lock lock_;
    bool answered_ = false;
};

// Asks for the start-up password. It returns only after the right one; a
// wrong one ends the program. With no password stored, an empty entry opens.
class EnterPass : public QDialog {
    Q_OBJECT

public:
    explicit EnterPass(QWidget *opener = nullptr);
    ~EnterPass() override;

    ZelLabel *ZelLabel1 = nullptr; // "Please Enter Password"
    QLineEdit *Text1 = nullptr;
    ZelButton *MBX1 = nullptr; // "&OK"

    void MBX1_MouseUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    bool passed_ = false;
};

// Shows SetPass modally over owner; the answer is in G_Answer.
void Show_Set_Pass(QWidget *owner);
// Shows EnterPass modally over owner (the start-up hand-over).
void Show_Enter_Pass(QWidget *owner);
