/*
 * Draws the small controls of the forms and reports mouse clicks on pictures. PictureBox paints
 * into an image held by persistentCanvas, while ImageBox and ShapeBox keep a picture or style and
 * draw it anew in paintEvent(), so their setters end in update(). ImageList pairs pictures with
 * keys by position. Control_Name() and Control_Index() split names such as "Text1(8)" into array
 * and element.
 */
#include "platform/form_controls.h"

#include "platform/persistent_canvas.h"
#include "platform/twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
}

void PictureBox::Set_Picture(const QImage &picture)
{
    QImage &canvas = persistentCanvas::imageOf(this);
    // The fill wipes the earlier drawing and shows through transparent parts of the picture. The
    // painter below is a temporary, so it has finished before changed() is called.
    canvas.fill(palette().color(QPalette::Window));
    QPainter(&canvas).drawImage(0, 0, picture);
    persistentCanvas::changed(this);
}

ImageBox::ImageBox(QWidget *parent) : QWidget(parent)
{
}

void ImageBox::Set_Picture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void ImageBox::Set_Stretch(bool on)
{
    stretch_ = on;
    update();
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretching fills the whole control without keeping the picture's proportions.
    if (stretch_)
        p.drawImage(rect(), picture_);
    else
        p.drawImage(0, 0, picture_);
}

namespace {

int button_code(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int shift_code(Qt::KeyboardModifiers modifiers)
{
    // The values add up: Shift with Alt gives 5.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

void ImageBox::mousePressEvent(QMouseEvent *event)
{
    // The base handler is not called, as it would let the event go on to the parent widget.
    const QPointF p = event->position();
    Q_EMIT MouseDown(button_code(event->button()), shift_code(event->modifiers()),
                     float(Pixels_To_Twips(int(p.x()))), float(Pixels_To_Twips(int(p.y()))));
}

void ImageBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    Q_EMIT MouseUp(button_code(event->button()), shift_code(event->modifiers()),
                   float(Pixels_To_Twips(int(p.x()))), float(Pixels_To_Twips(int(p.y()))));
}

ShapeBox::ShapeBox(QWidget *parent) : QWidget(parent)
{
    // Clicks pass through to whatever widget lies beneath the outline.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeBox::Set_BorderStyle(int style)
{
    border_style_ = style;
    update();
}

void ShapeBox::paintEvent(QPaintEvent *)
{
    if (border_style_ == 0)
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // The one-pixel pen reaches one column and row past the rectangle's size, so a control 10 wide
    // needs a rectangle 9 wide to show its right edge.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

ImageList::ImageList(QObject *parent) : QObject(parent)
{
}

void ImageList::Add(const QImage &picture, const QString &key)
{
    // Both lists grow together, even for an empty key, because the lookup by key uses the key's
    // position in images_.
    images_.append(picture);
    keys_.append(key);
}

QImage ImageList::Image(int index) const
{
    return index >= 1 && index <= images_.size() ? images_[index - 1] : QImage();
}

QImage ImageList::Image(const QString &key) const
{
    // A picture added without a key cannot be found here; of equal keys the first added wins.
    for (int i = 0; i < keys_.size(); ++i)
        if (!keys_[i].isEmpty() && keys_[i].compare(key, Qt::CaseInsensitive) == 0)
            return images_[i];
    return {};
}

namespace {
// "Text1(8)" names element 8 of the array "Text1".
const QRegularExpression k_array_name(QStringLiteral("^(.*)\\((\\d+)\\)$"));
} // namespace

QString Control_Name(const QObject *control)
{
    if (!control)
        return {};
    const QString name = control->objectName();
    const auto m = k_array_name.match(name);
    return m.hasMatch() ? m.captured(1) : name;
}

int Control_Index(const QObject *control)
{
    if (!control)
        return -1;
    // The property wins over a number in the name, which is read only when the property is not
    // set.
    const QVariant index = control->property("Index");
    if (index.isValid())
        return index.toInt();
    const auto m = k_array_name.match(control->objectName());
    return m.hasMatch() ? m.captured(2).toInt() : -1;
}
