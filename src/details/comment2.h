#pragma once

#include "controls/form_keys.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class RichTextBox;
class ZelButton;
class ZelCombo;
class ZelLabel;

// The details form of a ceramics or carnival-glass item: the four marks, three
// reference books (one shared list file) with page and plate, and three
// rich-text members under tabs. It works on G_Records(G_Cur_Rec) and writes
// its controls back at Quit and before the book list is edited.
class Comment2 : public QDialog, public Form_Key_Receiver {
    Q_OBJECT

public:
    // owner: the collection form F12 hides and Quit shows again.
    explicit Comment2(QWidget *owner = nullptr);
    ~Comment2() override;

    // The form's keys; 301 is Enter in a book list.
    void Form_KeyDown(int key_code, int shift) override;
    bool Key_Down(int key_code, int shift);
    void set_schema();
    void Get_Record(int index);
    void Save_Record(int index);

    void MBX3_MouseUp(int k); // tab click: 0 Description, 1 Memo, 2 Condition
    void MBX1_MouseUp();      // "Accoun&ts"
    void MBX2_MouseUp();      // "&Quit"
    void Image3_MouseDown();
    void Image3_MouseUp();
    void Edit_Books(bool by_enter);
    void Edit_Box(); // F12

    // Controls by their names ("T7", "Text1", "C1", "RT3", ...).
    QWidget *Control(const QString &name) const { return controls_.value(name); }
    QLineEdit *Line(const QString &name) const;
    ZelCombo *C(int n) const { return books_[size_t(n - 1)]; }
    RichTextBox *RT(int n) const { return rt_[size_t(n - 1)]; }
    ZelButton *MBX3(int k) const { return mbx3_[size_t(k)]; }
    // ZelLabel1(0) "Marks" and (11) "Reference"; the others caption the fields.
    ZelLabel *ZelLabel1(int index) const { return labels_[size_t(index)]; }
    // The frames about the three book lists.
    QFrame *Shape1(int index) const { return frames_[size_t(index)]; }
    QString Kind_Heading() const { return kind_heading_; }
    QString Book_File() const { return book_file_; }
    bool Closed() const { return closed_; }

public slots:
    void reject() override {} // Esc does not leave: every way out goes through "&Quit"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // ZelLabel1(1) to (10) and (12) to (14).
    QList<ZelLabel *> field_labels() const;
    void fit_frame(int b);

    QWidget *owner_ = nullptr;
    QHash<QString, QWidget *> controls_;
    std::array<ZelCombo *, 3> books_{};
    std::array<RichTextBox *, 3> rt_{};
    std::array<ZelButton *, 3> mbx3_{};
    std::array<ZelLabel *, 15> labels_{};
    std::array<QFrame *, 3> frames_{};
    QLabel *image3_ = nullptr;
    ZelButton *mbx1_ = nullptr;
    ZelButton *mbx2_ = nullptr;
    QString kind_heading_;
    QString book_file_;
    bool closed_ = false;
    bool filling_ = false;
    std::array<bool, 3> edited_{}; // each text, since it was shown or stored
};

// Shows the ceramics and carnival-glass details form modally over owner.
void Show_Comment2(QWidget *owner);
