#pragma once

#include <QImage>
#include <QWidget>

class MapMake;

// The piece overlay of the map assembly: the next piece, shown at the canvas
// zoom over the assembly's view and blended with it at G_Map_Alpha, which the
// user moves with the keys until it lines up with the canvas, then pastes
// (Enter) or drops (Esc). It is a frameless child of the assembly form that
// blends itself, so the canvas shows through it on any desktop, and it holds
// every key while it is up.
class MapAdd : public QWidget {
    Q_OBJECT

public:
    explicit MapAdd(MapMake *owner);

    // Chooses the piece with the picture chooser; false when none was chosen
    // or it could not be read (nothing is shown then).
    bool Form_Load();
    // Puts the overlay up at (left, top), twips of the assembly form.
    void Show_At(int left, int top);
    // The keys; true when the key was one of them.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Enter: pastes the piece into the canvas and closes.
    void Paste();
    // Esc: closes without pasting.
    void Drop();
    // Sizes the overlay to w by h twips.
    void Resize_Twips(double w, double h);

    int Left_Twips() const { return left_; }
    int Top_Twips() const { return top_; }
    void Set_Position_Twips(int left, int top);
    float Piece_Zoom() const { return piece_zoom_; }
    const QImage &Piece() const { return pic_; }
    QString Status_Text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void scale_step(float by);
    void alpha_step(int by);
    void resize_to_scale();
    void finish();

    MapMake *owner_;
    QImage pic_; // the piece at its natural size
    float piece_zoom_ = 100;
    int left_ = 0, top_ = 0; // twips
    bool done_ = false;
};
