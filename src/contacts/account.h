#pragma once

#include "controls/form_keys.h"
#include "store/item_rec.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <array>
#include <optional>

class QLineEdit;
class QLabel;
class ZelButton;
class ZelCombo;
class ZelLabel;
class ZELToggle;

// The accounts form of the item on show, G_Records(G_Cur_Rec): when and
// from whom it came and for how much, its sale, value, appraisal,
// authentication, restoration, insurance and loan. It edits the record in
// memory only; the collection form writes the file later.
class Account : public QDialog, public Form_Key_Receiver {
    Q_OBJECT

public:
    explicit Account(QWidget *owner = nullptr);
    ~Account() override;

    // The form's keys (also the party lists' Enter, code 301); the key is
    // consumed when it is one of the form's.
    void Form_KeyDown(int key_code, int shift) override;
    bool Key_Down(int key_code, int shift);
    void set_schema();
    void Adr_Get_info();
    void Get_Data_S();
    void Get_Record(int index);
    bool Save_Record(int index);

    void Text1_LostFocus(int index);
    void ZELToggle1_Click();
    void MBX1_MouseUp(); // "&Quit"
    // A press and release of a contacts-book button (Image1 to Image9).
    void Image_MouseDown(int n);
    void Image_MouseUp(int n);

    QLineEdit *Text1(int index) const { return text1_.value(index); }
    // Combo1 to Combo6 by number; 0 is ZelCombo1, the insurer list.
    ZelCombo *Combo(int n) const { return combo_[size_t(n)]; }
    ZelLabel *ZelLabel1(int index) const { return labels_.value(index); }
    ZELToggle *ZELToggle1() const { return toggle_; }
    ZelButton *MBX1() const { return mbx1_; }
    QLabel *Image(int n) const { return images_.value(n); }
    // What the lists offer: entries of Combo n (0 the insurer list).
    QStringList Entries(int n) const { return entries_[size_t(n)]; }
    bool Closed() const { return closed_; }

public slots:
    void reject() override {} // Esc does not leave: every way out goes through "&Quit"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool refuse(const QString &message, int icon, QWidget *focus);
    void show_loan(bool on, bool general_dates);

    QHash<int, QLineEdit *> text1_;
    std::array<ZelCombo *, 7> combo_{};
    std::array<QStringList, 7> entries_;
    QHash<int, ZelLabel *> labels_;
    QHash<int, QLabel *> images_;
    ZELToggle *toggle_ = nullptr;
    ZelButton *mbx1_ = nullptr;
    bool closed_ = false;
    bool loading_ = true;
    std::optional<Item_Rec> before_; // the record when the form opened
};

// Shows the accounts form modally over owner.
void Show_Account(QWidget *owner);
