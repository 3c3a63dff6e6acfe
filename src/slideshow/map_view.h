#pragma once

#include <QDialog>
#include <QImage>

class ImageBox;
class PictureBox;
class QTimer;
class ShapeBox;
class SuperPicCtl;
class ZelButton;
class ZelLabel;

// The full-screen viewer of the map picture of G_Records(G_Cur_Rec): the map
// in the zooming viewer (5 to 300 percent, held zoom buttons stepping one
// percent every 50 ms), its caption with its size in whole inches, and Print:
// shrunk onto one sheet, or at full or half size in tiles over as many sheets
// as it needs, down each column, on the shared report printer.
class MapView : public QDialog {
    Q_OBJECT

public:
    explicit MapView(QWidget *parent = nullptr);
    ~MapView() override;

    void Form_Load();
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void MBX1_MouseUp();   // Quit
    void MBX3_MouseDown(); // Print
    void Image4_MouseDown();
    void Image4_MouseUp();
    void Image5_MouseDown();
    void Image5_MouseUp();
    // One tick of the zoom repeat.
    void Timer1_Timer();

    int Zoom_Step() const { return zoom_step_; }
    bool Timer_On() const;
    bool Closed() const { return closed_; }
    QString Map_Path() const;

    PictureBox *Status1 = nullptr; // Status(1), the top bar
    PictureBox *Status0 = nullptr; // Status(0), the bottom bar
    ZelLabel *ZelLabel1 = nullptr; // caption and size
    ZelLabel *ZelLabel2 = nullptr; // " Sized To :"
    ZelLabel *ZelLabel3 = nullptr; // the zoom
    ShapeBox *Shape2 = nullptr;
    ImageBox *Image4 = nullptr;
    ImageBox *Image5 = nullptr;
    SuperPicCtl *SuperPic = nullptr;
    ZelButton *MBX1 = nullptr; // "&Quit"
    ZelButton *MBX3 = nullptr; // "&Print"
    QTimer *Timer1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ZelButton *make_button(const QString &name, const QString &caption, int left);
    void show_zoom();
    void print_map();
    void close_form();

    int zoom_step_ = 0;
    bool closed_ = false;
};

// Shows the viewer modally over owner on the record on show.
void Show_Map_View(QWidget *owner);
