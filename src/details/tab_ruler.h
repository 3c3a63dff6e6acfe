#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

// The editor's tab ruler: a thin strip that keeps its drawing. Marks are
// drawn at their twips from the strip's left edge, beginning 50 twips above
// its top edge: red stops, a black left-indent and a white hanging-indent
// mark. The symbol font's glyphs are used where the font is installed, else
// small shapes of the same colours at the same places.
class Tab_Ruler : public QWidget {
    Q_OBJECT

public:
    enum class Mark { Stop, Indent, Hanging };

    explicit Tab_Ruler(QWidget *parent = nullptr);

    void Clear();
    void Draw_Mark(Mark mark, int twips);
    void Set_Mark_Size(double points) { mark_points_ = points; }
    const QImage &Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QImage image_;
    double mark_points_ = 14;
};
