#pragma once

#include "setup/chooser_common.h"

#include <QDialog>
#include <array>

class ImageBox;
class ZelButton;
class ZelLabel;

// The button design chooser: 27 button samples; a click on a sample (its
// picture or, after F2, its label) stores "button" and G_Button_Style and
// closes it. "&Print" hands the sample sheet to the report preview.
class Button_Sel : public QDialog {
    Q_OBJECT

public:
    explicit Button_Sel(QWidget *opener = nullptr);
    ~Button_Sel() override;

    std::array<ImageBox *, 28> Image1{};    // 1 to 27
    std::array<ZelLabel *, 28> ZelLabel2{}; // 1 to 27, hidden until F2
    ZelLabel *ZelLabel1 = nullptr;
    ZelButton *MBX1 = nullptr; // "&Print"

    void Image1_Click(int index);
    void ZelLabel2_Click(int index) { Image1_Click(index); }
    void MBX1_MouseUp();
    void Show_Labels();
    void Hide_Labels();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    Opener_Lock lock_;
    bool ended_ = false;
};

// The title style chooser: ten banners, one per style; a click at a height
// stores "title" and G_Title_Style. Closed any other way it puts back the
// style it found.
class SelTitle : public QDialog {
    Q_OBJECT

public:
    explicit SelTitle(QWidget *opener = nullptr);
    ~SelTitle() override;

    ZelLabel *ZelLabel1 = nullptr;

    // A mouse button down at height y, twips of the form.
    void Form_MouseDown(double y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void done(int result) override;

private:
    Opener_Lock lock_;
    int found_style_ = 0;
    bool chosen_ = false;
    bool ended_ = false;
};

// The report background chooser: three swatches, storing "patt" 1, 25 or 0.
class Paper : public QDialog {
    Q_OBJECT

public:
    explicit Paper(QWidget *opener = nullptr);
    ~Paper() override;

    std::array<ImageBox *, 3> Picture1{};
    ZelLabel *ZelLabel1 = nullptr;

    void Picture1_Click(int index);

protected:
    void done(int result) override;

private:
    Opener_Lock lock_;
    bool ended_ = false;
};

// Which style a click at height y (twips) chooses on SelTitle, with the
// vertical factor scale_y.
int Title_Style_At(double y, double scale_y);
