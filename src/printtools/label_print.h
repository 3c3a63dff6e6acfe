#pragma once

#include <QDialog>
#include <array>

class QLineEdit;
class ZelButton;
class ZelLabel;

// The video label sheets: the eight measures of a sheet of self-adhesive
// labels in millimetres (kept in "Labels.zel" in the data folder) and one
// label per video number from a first to a last number, with the logo, the
// number in large red digits and the titles of the videos bearing it, printed
// straight on the report printer.
class Label_Print : public QDialog {
    Q_OBJECT

public:
    explicit Label_Print(QWidget *owner = nullptr);

    // Dresses the form and reads the measures file into the boxes.
    void Form_Load();

    // Checks the eight boxes and, when all pass, writes the measures file.
    bool Validate();
    // Prints the labels first..last for the videos G_Records(0..maxxv).
    void LabelPrint(int maxxv);
    // The numbers LabelPrint prints; the Print button asks for them.
    void Set_Range(int first, int last)
    {
        first_ = first;
        last_ = last;
    }

    // The buttons: 0 Print, 1 Cancel.
    void MBX1_MouseUp(int index);
    // The width box warns of a label too short for a cassette.
    void Text1_LostFocus(int index);

    QLineEdit *Text1(int i) const { return text1_[size_t(i)]; }
    ZelLabel *ZelLabel1(int i) const { return labels_[size_t(i)]; }
    ZelButton *MBX1(int i) const { return buttons_[size_t(i)]; }

    // The measure read from a box: a decimal point always, the locale's
    // decimal comma too; false when the text is no number.
    static bool Read_Measure(const QString &text, double *value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool form_key(QKeyEvent *key);
    void read_measures();

    std::array<QLineEdit *, 8> text1_{};
    std::array<ZelLabel *, 9> labels_{};
    std::array<ZelButton *, 2> buttons_{};
    int first_ = 0;
    int last_ = 0;
};

// Shows the label sheets modally over owner.
void Show_Label_Print(QWidget *owner);
