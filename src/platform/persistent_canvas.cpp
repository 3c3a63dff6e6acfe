#include "platform/persistent_canvas.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// Lives as a child of the widget it serves, so it goes with it. Painting in an
// event filter on the widget's own paint event runs after the background fill
// and before the widget's paintEvent, so forms that draw nothing themselves
// show the image, and child controls stay on top.
class Canvas_Holder : public QObject {
public:
    explicit Canvas_Holder(QWidget *w) : QObject(w), widget_(w)
    {
        setObjectName(QStringLiteral("tavro_persistent_canvas"));
        w->installEventFilter(this);
    }

    QImage image;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint && !image.isNull()) {
            QPainter p(widget_);
            p.drawImage(0, 0, image);
        }
        return false;
    }

private:
    QWidget *widget_;
};

Canvas_Holder *holder_of(const QWidget *w)
{
    return w ? w->findChild<Canvas_Holder *>(QStringLiteral("tavro_persistent_canvas"),
                                             Qt::FindDirectChildrenOnly)
             : nullptr;
}

} // namespace

namespace persistentCanvas {

QImage &imageOf(QWidget *widget)
{
    static QImage none;
    if (!widget) {
        none = QImage();
        return none;
    }
    Canvas_Holder *h = holder_of(widget);
    if (!h)
        h = new Canvas_Holder(widget);
    const QSize want = widget->size().expandedTo(QSize(1, 1));
    if (h->image.isNull() || h->image.width() < want.width() || h->image.height() < want.height()) {
        QImage grown(want.expandedTo(h->image.size()), QImage::Format_RGB32);
        grown.fill(Qt::white);
        if (!h->image.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, h->image);
        }
        h->image = grown;
    }
    return h->image;
}

bool has(const QWidget *widget)
{
    const Canvas_Holder *h = holder_of(widget);
    return h && !h->image.isNull();
}

void changed(QWidget *widget)
{
    if (widget)
        widget->update();
}

void clear(QWidget *widget, const QColor &colour)
{
    imageOf(widget).fill(colour);
    changed(widget);
}

} // namespace persistentCanvas
