#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <QRect>
#include <QTimer>

class ZelLabel;

// The elliptic window with the product artwork, the maker's line and the
// version, shown modally for about ten seconds at start-up and from set-up's
// "About": transparent for the first second, faded in at the first tick,
// faded out and closed at the tenth. Keys and clicks do not close it.
// Loading sets G_Kind to "SP" and leaves it so; the caller sets its own code
// again.
class Splash : public QDialog {
    Q_OBJECT

public:
    explicit Splash(QWidget *owner = nullptr);

    // Loads a fresh splash and shows it modally until it closes itself.
    static void Show_Splash(QWidget *owner);

    // The alpha values one fade sets, in order: 0 to 255 (or 255 to 0) in
    // steps of a half, each rounded half to even: 511 settings.
    static QList<int> Fade_Steps(bool fade_in);

    // The window's ellipse in pixels for a form of inner width by height
    // pixels at the current screen factors: inscribed in the rectangle from
    // (75, 75) twips to (width - 150, height - 150) twips, each edge rounded
    // half to even.
    static QRect Ellipse_Box(int width, int height);

    // The product artwork, drawn once.
    static QImage Artwork();

    int Ticks() const { return ticks_; }
    int Alpha() const { return alpha_; }

    ZelLabel *ZelLabel1 = nullptr;
    ZelLabel *LAB = nullptr;
    ZelLabel *ZelLabel2 = nullptr;
    QTimer Timer1;

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Timer1_Timer();
    void fade(bool fade_in);
    void set_alpha(int alpha);

    int ticks_ = 0;
    int alpha_ = 255;
    bool closing_ = false;
};
