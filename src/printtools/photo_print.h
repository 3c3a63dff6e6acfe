#pragma once

#include <QDialog>
#include <QImage>
#include <QRectF>

class QFrame;
class QLabel;
class QPrinter;
class ZELToggle;
class ZelButton;
class ZelCombo;
class ZelLabel;

// Photo printing: one picture (G_Print_Pic) on a page of its own, as large as
// the page allows, alone or inside the chosen picture frame design, on a
// printer chosen from the list after the printer's own settings dialog.
class PhotoPrint2 : public QDialog {
    Q_OBJECT

public:
    explicit PhotoPrint2(QWidget *owner = nullptr);

    // Loads the picture, the frame and the printer list and shows the
    // preview; false when there is no picture to print (the user was told).
    bool Form_Load();

    // The picture alone, and in its frame: composed into PictureRes for the
    // preview (printer nullptr) or printed on one page of printer.
    void printWO(QPrinter *printer = nullptr);
    void printW(QPrinter *printer = nullptr);
    // Sizes and places the preview to the picture's aspect.
    void Adjust();

    // Print: the printer's settings dialog, then the page when it is confirmed.
    void ZelButton1_MouseUp();
    // Quit.
    void ZelButton2_MouseUp();
    // The frame toggle.
    void ZELToggle1_Click();

    const QImage &Picture1() const { return picture1_; }
    const QImage &Frame() const { return frame_; }
    const QImage &PictureRes() const { return picture_res_; }
    // PictureRes's size in twips.
    QSizeF PictureRes_Twips() const { return res_twips_; }
    // Where the preview stands, twips of the form.
    QRectF Image1_Twips() const { return image1_twips_; }
    // The picture on the last printed page: twips of the printable area.
    QRectF Printed_Twips() const { return printed_twips_; }
    QLabel *Image1() const { return image1_; }
    ZelCombo *ZelCombo4() const { return printers_; }
    ZELToggle *ZELToggle1() const { return toggle_; }
    ZelLabel *ZelLabel2() const { return toggle_caption_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool form_key(QKeyEvent *key);
    // The size the picture is composed at: halved when a side passes 20000
    // twips.
    QSizeF picture_twips() const;
    // Puts PictureRes on one page of printer, five times its size or as
    // much less (by 0.95 a step) as the printable area needs, centred.
    void print_res(QPrinter &printer);
    void print_to_queue(const QPrinter &device);
    QRectF fitted(const QSizeF &area) const;

    QImage picture1_;
    QImage frame_;
    QImage picture_res_;
    QSizeF res_twips_;
    QRectF image1_twips_;
    QRectF printed_twips_;

    QLabel *image1_ = nullptr;
    QFrame *shape1_ = nullptr;
    ZelLabel *select_caption_ = nullptr;
    ZelCombo *printers_ = nullptr;
    ZELToggle *toggle_ = nullptr;
    ZelLabel *toggle_caption_ = nullptr;
    ZelButton *print_ = nullptr;
    ZelButton *quit_ = nullptr;
};

// Shows the photo printing modally over owner for G_Print_Pic.
void Show_Photo_Print(QWidget *owner);
