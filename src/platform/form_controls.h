#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

// Small stand-ins for the forms toolkit's own controls that the forms and the
// dressing use: a picture box (keeps what is drawn on it), an image control
// (shows one picture), a shape (a rectangle outline, or nothing when its
// border is transparent) and an image list (pictures by index from 1 and by
// key). A control of an array carries its index in the property "Index".

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    // Paints the picture at the top-left corner of the persistent drawing.
    void Set_Picture(const QImage &picture);
};

class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget *parent = nullptr);
    QImage Picture() const { return picture_; }
    void Set_Picture(const QImage &picture);
    bool Stretch() const { return stretch_; }
    void Set_Stretch(bool on);

Q_SIGNALS:
    // A mouse button went down or up on the picture: Button 1 left, 2 right,
    // 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt; X and Y in twips.
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage picture_;
    bool stretch_ = true;
};

class ShapeBox : public QWidget {
    Q_OBJECT
public:
    explicit ShapeBox(QWidget *parent = nullptr);
    // 0 transparent: nothing drawn; 1 a solid outline.
    int BorderStyle() const { return border_style_; }
    void Set_BorderStyle(int style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int border_style_ = 1;
};

class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject *parent = nullptr);
    void Add(const QImage &picture, const QString &key = {});
    int Count() const { return int(images_.size()); }
    QImage Image(int index) const; // from 1; null when absent
    QImage Image(const QString &key) const;

private:
    QList<QImage> images_;
    QList<QString> keys_;
};

// The control's name and its index in its array (-1 when it is no array).
QString Control_Name(const QObject *control);
int Control_Index(const QObject *control);
