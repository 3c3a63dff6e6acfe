#pragma once

#include <QDialog>

#include <array>

class ImageBox;
class QLineEdit;
class RichTextBox;
class ZelButton;
class ZelLabel;

// The tab-stop dialog: up to ten stops of the selected paragraphs of the
// editor's box, each in percent of the box's right margin.
class TB : public QDialog {
    Q_OBJECT

public:
    explicit TB(RichTextBox *box, QWidget *owner = nullptr);

    // Fills the boxes from the selection (its first ten stops).
    void showTabs();

    QLineEdit *Text1(int index) const { return text1_[size_t(index)]; }
    ImageBox *Tavro = nullptr; // the logo
    void ZelButton1_MouseUp(); // "&OK"
    void ZelButton2_MouseUp(); // "&Cancel"
    // Key codes and shift states as the key table writes them; true when
    // the key was answered.
    bool Form_KeyDown(int key_code, int shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Form_Load();

    RichTextBox *box_;
    std::array<QLineEdit *, 11> text1_{};
    std::array<ZelLabel *, 12> labels_{};
    ZelButton *ok_ = nullptr;
    ZelButton *cancel_ = nullptr;
};
