#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// The slide window: a child laid over the slide show form that shows one
// picture in the user's picture frame. Frame() sizes and centres it for the
// picture it holds and paints frame, picture and outline into a cached
// pixmap; the fades only change the opacity that pixmap is painted with, and
// each step is painted at once.
class Form1B : public QWidget {
    Q_OBJECT

public:
    explicit Form1B(QWidget *form2);

    // The picture to show; stock marks the "SorryL" picture, which has a
    // size of its own.
    void Set_Picture(const QImage &picture, bool stock);
    const QImage &Picture() const { return picture_; }
    bool Stock() const { return stock_; }

    void Frame();
    // The slide's size in twips as Frame() last set it.
    QSize Size_Twips() const { return size_twips_; }

    // Opacity 0 (transparent) to 255, painted before it returns.
    void Set_Alpha(int alpha);
    int Alpha() const { return alpha_; }
    // Every alpha painted since the last Take_Alphas, for the fades' checks.
    QList<int> Take_Alphas();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
    bool stock_ = false;
    QPixmap framed_;
    QSize size_twips_;
    int alpha_ = 0;
    QList<int> alphas_;
};
