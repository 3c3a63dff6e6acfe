#pragma once

#include <QDialog>
#include <array>

class QLineEdit;
class ZelButton;
class ZelCombo;
class ZelLabel;

// The printer defaults: the printer, paper size, print quality and copies
// every later report starts from, kept in the "Printer" settings. OK applies
// paper and quality to the chosen printer, stores what it reads back and
// makes the report printer follow; Cancel stores nothing.
class PrinterSetUp : public QDialog {
    Q_OBJECT

public:
    explicit PrinterSetUp(QWidget *owner = nullptr);

    // Dresses the form and fills the three lists from the printers and the
    // stored settings.
    void Form_Load();

    // Cancel and OK.
    void ZelButton1_MouseUp();
    void ZelButton2_MouseUp();

    ZelCombo *ZelCombo1() const { return printers_; }
    ZelCombo *ZelCombo2() const { return papers_; }
    ZelCombo *ZelCombo3() const { return qualities_; }
    QLineEdit *Text1() const { return copies_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool form_key(QKeyEvent *key);

    ZelCombo *printers_ = nullptr;
    ZelCombo *papers_ = nullptr;
    ZelCombo *qualities_ = nullptr;
    QLineEdit *copies_ = nullptr;
    std::array<ZelLabel *, 4> labels_{};
    ZelButton *cancel_ = nullptr;
    ZelButton *ok_ = nullptr;
};

// Shows the printer defaults modally over owner (the set-up form).
void Show_Printer_Set_Up(QWidget *owner);
