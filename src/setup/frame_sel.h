#pragma once

#include "setup/chooser_common.h"

#include <QDialog>

class ZelButton;
class ZelLabel;

// The design sheet chooser: shows every design of the look setting chosen by
// G_Sheet_Mode (1 scheme background, 2 picture frame, 3 input border, 4
// dialog frame, 5 dialog background) as a sheet of samples; a click anywhere
// on it stores the design under the mouse, or the mode's fallback, in the
// mode's global and setting at once and closes it. "&Print" hands the mode's
// sample sheet to the report preview instead and changes nothing.
class Frame_Sel : public QDialog {
    Q_OBJECT

public:
    // opener: the form disabled while the chooser is up (the set-up form).
    explicit Frame_Sel(QWidget *opener = nullptr);
    ~Frame_Sel() override;

    ZelButton *MBX1 = nullptr;     // "&Print"
    ZelLabel *ZelLabel1 = nullptr; // the mode's instruction

    // The sheet painters, one per mode.
    void B_Sel();
    void F_Sel();
    void Border_Sel();
    void Dia_Sel();
    void Sel_DiaBK();

    // A mouse button down at (x, y), twips of the chooser.
    void Form_MouseDown(double x, double y);
    // F2 in mode 1: the sample numbers over the background grid.
    void Print_Labels();
    // F3 in mode 1: the sheet drawn afresh.
    void Redraw();
    void MBX1_MouseUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void done(int result) override;

private:
    void panel(double width_less, double height_less);
    void paint_sheet();
    void choose(int design);

    Opener_Lock lock_;
    bool ended_ = false;
};
