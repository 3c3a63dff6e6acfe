#pragma once

#include <QDialog>
#include <QImage>
#include <QSizeF>

class ImageBox;
class MapAdd;
class QSlider;
class ZelButton;
class ZelLabel;

// The map assembly workbench. The map being put together is a hidden
// full-size canvas (Picture2: a QImage, one canvas twip per twip of the
// pictures loaded, 15 twips a pixel); the view Picture1 shows it through
// Image1, stretched to G_Map_Zoom percent and placed at minus the two sliders'
// values (canvas twips, whatever the zoom). Load Map takes a map picture of
// the map folder as the canvas, Add Map puts up the piece overlay (MapAdd)
// that pastes the next piece, Clear empties the canvas, and Close writes the
// result as "<name>.jpg" into the map folder; a close from outside (the
// window manager, the program's Exit) is a Close. G_Kind is "MAPM" while it
// is open and "M" once it has closed.
class MapMake : public QDialog {
    Q_OBJECT

public:
    explicit MapMake(QWidget *parent = nullptr);
    ~MapMake() override;

    void Form_Load();

    // Clears the canvas to the view's size at zoom 100.
    void CL();
    // Shows the canvas in the view at G_Map_Zoom.
    void Disp();

    // The zoom buttons: out (Image4) and in (Image5).
    void Image4_MouseDown();
    void Image4_MouseUp();
    void Image5_MouseDown();
    void Image5_MouseUp();

    void MBX1_MouseDown(); // Close
    void MBX2_MouseUp();   // Add Map
    void MBX3_MouseUp();   // Load Map
    void MBX4_MouseUp();   // Clear
    // The form's keys; true when the key was one of them.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // The canvas and its size in twips as the canvas holds it.
    const QImage &Canvas() const { return canvas_; }
    QSizeF Canvas_Twips() const { return QSizeF(canvas_w_, canvas_h_); }
    // Draws a piece onto the canvas at (x, y), w by h canvas twips, as a
    // plain copy; what falls outside the canvas is cut off.
    void Paint_Piece(const QImage &piece, double x, double y, double w, double h);
    // Grows the canvas to w by h twips (never shrinks it); false when a
    // canvas that size cannot be held, the canvas then stays as it was.
    bool Resize_Canvas(double w, double h);
    // The canvas has changed since the last save or clear.
    void Mark_Changed() { changed_ = true; }

    // The left and top of the view's image, twips.
    double Image1_Left() const;
    double Image1_Top() const;
    QWidget *View() const { return Picture1; }
    QWidget *View_Image() const { return Image1; }

    QString Map_File() const { return map_file_; }
    bool Piece_Showing() const { return piece_showing_; }
    MapAdd *Overlay() const { return overlay_; }
    bool Closed() const { return closed_; }

    QWidget *Picture1 = nullptr;
    QWidget *Image1 = nullptr;
    QSlider *Slider1 = nullptr;
    QSlider *Slider2 = nullptr;
    QWidget *Status = nullptr;
    ZelLabel *UC = nullptr;
    ZelLabel *UC2 = nullptr;
    ImageBox *Image4 = nullptr;
    ImageBox *Image5 = nullptr;
    ZelButton *MBX1 = nullptr; // "&Close"
    ZelButton *MBX2 = nullptr; // "&Add Map"
    ZelButton *MBX3 = nullptr; // "&Load Map"
    ZelButton *MBX4 = nullptr; // "Clea&r"

    // Called by the overlay once it has gone.
    void Overlay_Closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ZelButton *make_button(const QString &name, const QString &caption, int left);
    void set_zoom_caption();
    void after_zoom();
    void place_image();
    void set_slider_steps();
    bool save_bitmap(const QString &path, QString *error);
    bool ask_overwrite(const QString &path);
    void close_form();
    QString map_folder() const;

    QImage canvas_;                      // Picture2
    double canvas_w_ = 0, canvas_h_ = 0; // its size in twips
    QString map_file_;
    bool piece_showing_ = false;
    bool changed_ = false;
    bool closed_ = false;
    MapAdd *overlay_ = nullptr;
};

// Shows the map assembly modally over owner.
void Show_Map_Make(QWidget *owner);
