#pragma once

#include "setup/chooser_common.h"

#include <QDialog>
#include <array>

class QSlider;
class ZelButton;
class ZelLabel;

// The colour chooser: three sliders mix red, green and blue while a preview
// shows the colour, as a plain square for the slide-show background
// (G_Col_Mode -1) or as the striped rows of a report listing (any other mode).
// OK answers the colour in G_Answer as decimal text ("0" is black), Cancel
// and every other way out answer "". It stores nothing itself.
class ColSel : public QDialog {
    Q_OBJECT

public:
    explicit ColSel(QWidget *opener = nullptr);
    ~ColSel() override;

    std::array<QSlider *, 3> Slider1{}; // red, green, blue
    std::array<ZelLabel *, 3> ZelLabel1{};
    QWidget *Picture1 = nullptr;     // the preview
    ZelButton *ZelButton1 = nullptr; // "&Cancel"
    ZelButton *ZelButton2 = nullptr; // "&Ok"

    // The colour of the three sliders, &H00BBGGRR.
    quint32 Colour() const;
    // Repaints the preview from the sliders.
    void draw();
    void ZelButton1_MouseUp(); // Cancel
    void ZelButton2_MouseUp(); // OK

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    Opener_Lock lock_;
    bool answered_ = false;
};

// The starting colour of the slide-show mode from the stored "backCol" text
// (hexadecimal digits, red last): missing or not hexadecimal gives light grey.
quint32 Slide_Back_Start(const QString &text, bool present);
