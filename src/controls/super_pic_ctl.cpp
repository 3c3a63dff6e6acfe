/*
 * Shows a picture stretched to a zoom percentage on a view that two scroll bars move about inside
 * a bordered main area. Loading puts the unscaled picture in buffer_, shows it at natural size and
 * records the view's outer size; Set_Zoom then scales that recorded size and gives the view a
 * fresh stretched copy from the buffer, which later paints only copy. A picture must therefore be
 * loaded before a zoom has a size to work on. Both showing and zooming call arrange_bars, which
 * works out the bar ranges from the room left over and centres the view.
 */
#include "controls/super_pic_ctl.h"

#include "platform/mouse_pointer.h"
#include "platform/ole_color.h"
#include "platform/picture_loader.h"
#include "platform/system_metrics.h"
#include "platform/form_scroll_bar.h"
#include "platform/values.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <optional>

namespace {

constexpr quint32 k_workspace = 0x8000000C; // the application workspace colour
constexpr int k_border = 1;                 // the single border of the main area and the view

// Bar settings are 16-bit: a value outside that range is not taken.
std::optional<int> bar_value(double v)
{
    // Rounding comes before the range test: 32767.4 passes as 32767, while 32768 gives no value
    // and the callers leave the bar's setting alone.
    const qint64 r = Round_Even(v);
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return int(r);
}

void draw_border(QPainter &p, const QRect &r)
{
    p.setPen(QColor(Qt::black));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

// picView: the zoomed picture, drawn from its kept image.
class SuperPicCtl::View : public QWidget {
public:
    explicit View(SuperPicCtl *owner, QWidget *parent) : QWidget(parent), owner_(owner)
    {
        setObjectName(QStringLiteral("picView"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    quint32 back = k_workspace;
    QImage picture; // the view's own picture, the background of its drawing
    QImage drawing; // the kept drawing, the size of the inside of the border

    QRect inside() const { return rect().adjusted(k_border, k_border, -k_border, -k_border); }

    // Rebuilds the kept drawing from the view's present size, so it has to run after a resize.
    // Without room inside the border the drawing is null; a picture of another size is laid
    // unscaled at the top left over the back colour.
    void clear_drawing()
    {
        const QSize size = inside().size().expandedTo(QSize(0, 0));
        if (size.isEmpty()) {
            drawing = QImage();
            return;
        }
        if (picture.size() == size) {
            drawing = picture; // shared until someone draws on it
            return;
        }
        drawing = QImage(size, QImage::Format_RGB32);
        drawing.fill(translateOleColor(back));
        if (!picture.isNull()) {
            QPainter p(&drawing);
            p.drawImage(0, 0, picture);
        }
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), translateOleColor(back));
        if (!drawing.isNull())
            p.drawImage(inside().topLeft(), drawing);
        draw_border(p, rect());
        // The painter is closed first, because a widget takes one painter at a time and a handler
        // of Paint may open its own.
        p.end();
        emit owner_->Paint();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            pressed_ = true;
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (pressed_ && event->button() == Qt::LeftButton &&
            rect().contains(event->position().toPoint()))
            emit owner_->Click();
        pressed_ = false;
    }
    // Qt delivers the second press of a double click here and not to mousePressEvent, so pressed_
    // stays false and the second release raises no further Click.
    void mouseDoubleClickEvent(QMouseEvent *) override { emit owner_->DblClick(); }

private:
    SuperPicCtl *owner_;
    bool pressed_ = false;
};

// picMain: the main area, its background picture seen around and behind the view.
class SuperPicCtl::Area : public QWidget {
public:
    explicit Area(SuperPicCtl *owner, QWidget *parent) : QWidget(parent), owner_(owner)
    {
        setObjectName(QStringLiteral("picMain"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        client = new QWidget(this);
        client->setObjectName(QStringLiteral("picMainInside"));
    }

    quint32 back = k_workspace;
    QImage back_pic;
    QWidget *client; // the inside of the border: the view and the bars live here

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect inside = client->geometry();
        p.fillRect(rect(), translateOleColor(back));
        if (!back_pic.isNull())
            p.drawImage(inside.topLeft(), back_pic);
        draw_border(p, rect());
    }
    void resizeEvent(QResizeEvent *) override
    {
        client->setGeometry(rect().adjusted(k_border, k_border, -k_border, -k_border));
        owner_->arrange_bars();
    }
    void mouseDoubleClickEvent(QMouseEvent *) override { emit owner_->DblClick(); }

private:
    SuperPicCtl *owner_;
};

SuperPicCtl::SuperPicCtl(QWidget *parent) : Zel_Control(parent)
{
    // The order matters: the view and the bars need main_->client as their parent, and
    // arrange_bars takes the presence of both bars as the sign that the view exists too.
    main_ = new Area(this, this);
    view_ = new View(this, main_->client);
    view_->hide();
    hsc_ = new FormScrollBar(Qt::Horizontal, main_->client);
    hsc_->setObjectName(QStringLiteral("hscPicture"));
    vsc_ = new FormScrollBar(Qt::Vertical, main_->client);
    vsc_->setObjectName(QStringLiteral("vscPicture"));
    hsc_->resize(hsc_->sizeHint());
    vsc_->resize(vsc_->sizeHint());

    // A bar's value is the view's position itself, not a distance scrolled; it is negative when
    // the view starts left of the area.
    connect(hsc_, &FormScrollBar::change, this, [this](int v) { view_->move(v, view_->y()); });
    connect(vsc_, &FormScrollBar::change, this, [this](int v) { view_->move(view_->x(), v); });
    // Only the horizontal bar reports its thumb while it is dragged.
    connect(hsc_, &FormScrollBar::scroll, this, [this](int) { emit Scroll(); });

    Read_Properties({});
}

SuperPicCtl::~SuperPicCtl() = default;

// ---- loading and zooming

void SuperPicCtl::LoadImage(const QString &path)
{
    // A failed load keeps the earlier picture, which is then shown at natural size again. No zoom
    // is applied here: zoom_ keeps its number until Set_Zoom is called.
    const QImage loaded = loadPicture(path);
    if (!loaded.isNull())
        buffer_ = loaded;
    show_buffer();
    take_natural_size();
}

void SuperPicCtl::Set_Picture(const QImage &picture)
{
    buffer_ = picture;
    // The natural size has to be taken after show_buffer has sized the view and before Set_Zoom
    // shrinks it. A natural width of 1002 then gives 400.8, rounded to 401 pixels, at 40 percent.
    show_buffer();
    take_natural_size();
    Set_Zoom(40);
}

void SuperPicCtl::show_buffer()
{
    view_->show();
    view_->picture = buffer_;
    if (!buffer_.isNull())
        view_->resize(buffer_.width() + 2 * k_border, buffer_.height() + 2 * k_border);
    view_->clear_drawing();
    view_->update();
    arrange_bars();
    // Let the host see the new size before the bars are arranged once more.
    QCoreApplication::processEvents();
    arrange_bars();
}

void SuperPicCtl::take_natural_size()
{
    natural_height_ = view_->height();
    natural_width_ = view_->width();
}

void SuperPicCtl::Set_Zoom(double value)
{
    zoom_ = value;
    // A zoom whose drawing cannot be held is lowered one percent at a time,
    // never down to nothing; the event tells the zoom actually shown.
    while (!apply_zoom()) {
        // A request for 3 that keeps failing tries 3, 2 and 1, then leaves zoom_ at 1 with an
        // empty drawing; the view keeps its last size.
        if (zoom_ - 1 <= 0) {
            view_->drawing = QImage();
            view_->update();
            break;
        }
        zoom_ -= 1;
    }
    emit ZoomChanged(Round_Even_Int(zoom_));
}

bool SuperPicCtl::apply_zoom()
{
    // Holds back painting until size and drawing agree. Each way out has to switch updates on
    // again, or the view would stay frozen.
    view_->setUpdatesEnabled(false);
    const int outer_w = std::max(0, Round_Even_Int(zoom_ / 100.0 * natural_width_));
    const int outer_h = std::max(0, Round_Even_Int(zoom_ / 100.0 * natural_height_));
    // The zoom scales the outer size, border included: at 50 percent a natural width of 202 gives
    // 101 outside and 99 inside. At 100 percent the inside is the buffer's own size and no scaling
    // is done. An empty inside counts as success, with no drawing.
    const QSize inside(std::max(0, outer_w - 2 * k_border), std::max(0, outer_h - 2 * k_border));
    QImage drawn;
    if (!inside.isEmpty() && !buffer_.isNull()) {
        if (!pictureFitsMemory(inside.width(), inside.height())) {
            view_->setUpdatesEnabled(true);
            return false;
        }
        // One stretched copy from the unscaled buffer per zoom, kept for the
        // paints that follow, so no detail is lost between zoom levels.
        drawn = inside == buffer_.size()
                    ? buffer_
                    : buffer_.scaled(inside, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (drawn.isNull()) {
            view_->setUpdatesEnabled(true);
            return false;
        }
    }
    view_->resize(outer_w, outer_h);
    view_->drawing = drawn;
    arrange_bars();
    view_->setUpdatesEnabled(true);
    view_->update();
    return true;
}

void SuperPicCtl::arrange_bars()
{
    if (!hsc_ || !vsc_)
        return;
    const QSize area = main_->client->size();
    const int view_w = view_->width();
    const int view_h = view_->height();

    hsc_->raise();
    // The free width may be negative. An area of 800 with a bar 17 wide gives a view of 300 the
    // maximum 800 - 300 - 17 - 5 = 478 and the middle 239; a view of 1000 gives -222 and -111, so
    // it overhangs on the left.
    if (auto v = bar_value(double(area.width()) - view_w - vsc_->width() - 5))
        hsc_->setMax(*v);
    // A maximum near or below zero gives no positive step, and the bar then keeps the step it had.
    if (auto v = bar_value(hsc_->max() / 20.0); v && *v > 0)
        hsc_->setLargeChange(*v);
    if (auto v = bar_value(hsc_->max() / 100.0); v && *v > 0)
        hsc_->setSmallChange(*v);
    hsc_->setMin(0);

    vsc_->raise();
    if (auto v = bar_value(double(area.height()) - view_h - hsc_->height() - 5))
        vsc_->setMax(*v);
    vsc_->setMin(0);
    if (auto v = bar_value(vsc_->max() / 20.0); v && *v > 0)
        vsc_->setLargeChange(*v);
    if (auto v = bar_value(vsc_->max() / 100.0); v && *v > 0)
        vsc_->setSmallChange(*v);

    if (auto v = bar_value(hsc_->max() / 2.0))
        hsc_->setRangeValue(*v);
    if (auto v = bar_value(vsc_->max() / 2.0))
        vsc_->setRangeValue(*v);
    // Each arrangement centres the view in what the bars leave free, also
    // when the bars' values did not change.
    view_->move(hsc_->rangeValue(), vsc_->rangeValue());
}

void SuperPicCtl::StorePosition()
{
    saved_hmax_ = hsc_->max();
    saved_hvalue_ = hsc_->rangeValue();
    saved_vmax_ = vsc_->max();
    saved_vvalue_ = vsc_->rangeValue();
}

void SuperPicCtl::RecallPosition()
{
    // The maxima stand for the layout at the time of storing. If either differs, the stored values
    // would mean other places, so the view stays where it is.
    if (vsc_->max() != saved_vmax_ || hsc_->max() != saved_hmax_)
        return;
    hsc_->setRangeValue(saved_hvalue_);
    vsc_->setRangeValue(saved_vvalue_);
}

void SuperPicCtl::UnloadImage()
{
    // With a natural size of zero a later Set_Zoom shrinks the view to nothing; until then it
    // keeps its size and shows the back colour.
    natural_width_ = 0;
    natural_height_ = 0;
    buffer_ = QImage();
    view_->picture = QImage();
    view_->clear_drawing();
    view_->update();
}

void SuperPicCtl::Cls()
{
    view_->clear_drawing();
    view_->update();
}

// ---- layout

void SuperPicCtl::resizeEvent(QResizeEvent *)
{
    const int w = width();
    const int h = height();
    main_->setGeometry(0, 0, w, h);
    // The bars are measured from the control's whole size less the fixed
    // frame and border widths, which keeps them inside the main area's border
    // along the bottom and right edges whatever the style; the horizontal one
    // stops short of the vertical one.
    hsc_->setGeometry(0, h - hsc_->height() - systemMetric(SystemMetric::CyDlgFrame),
                      w - vsc_->width() - 2 * systemMetric(SystemMetric::CxBorder), hsc_->height());
    hsc_->show();
    vsc_->setGeometry(w - vsc_->width() - systemMetric(SystemMetric::CxDlgFrame), 0, vsc_->width(),
                      h - 2 * systemMetric(SystemMetric::CyBorder) - 1);
    vsc_->show();
    emit Resize();
}

// ---- properties

void SuperPicCtl::Set_AllowZoomOut(bool value)
{
    // The flag is kept for the host to read; Set_Zoom does not consult it.
    allow_zoom_out_ = value;
    Mark_Changed(QStringLiteral("AllowZoomOut"));
}

void SuperPicCtl::Set_AllowZoomIn(bool value)
{
    allow_zoom_in_ = value;
    Mark_Changed(QStringLiteral("AllowZoomIn"));
}

void SuperPicCtl::Set_AutoRedraw(bool value)
{
    auto_redraw_ = value;
    Mark_Changed(QStringLiteral("AutoRedraw"));
}

quint32 SuperPicCtl::BackColor() const
{
    return view_->back;
}

void SuperPicCtl::Set_BackColor(quint32 colour)
{
    buffer_back_ = colour;
    main_->back = colour;
    view_->back = colour;
    main_->update();
    view_->update();
    Mark_Changed(QStringLiteral("BackColor"));
}

void SuperPicCtl::Set_Enabled(bool value)
{
    setEnabled(value);
    Mark_Changed(QStringLiteral("Enabled"));
}

QImage *SuperPicCtl::hDC()
{
    // The pointer stays the same for the view's life, but a load, a zoom or Cls replaces the image
    // behind it and with it whatever was drawn. The image is null when the view has no room inside
    // its border.
    return &view_->drawing;
}

QWidget *SuperPicCtl::hwnd() const
{
    return view_;
}

QImage SuperPicCtl::Image() const
{
    return view_->drawing;
}

void SuperPicCtl::Set_MousePointer(qint16 value)
{
    mouse_pointer_ = value;
    bool is_default = false;
    const QCursor cursor = cursorForPointer(value, QCursor(), &is_default);
    if (is_default)
        unsetCursor();
    else
        setCursor(cursor);
    Mark_Changed(QStringLiteral("MousePointer"));
}

void SuperPicCtl::Set_PanActive(bool value)
{
    pan_active_ = value;
    Mark_Changed(QStringLiteral("PanActive"));
    // The hand is set on the view itself and so hides a pointer set on the control; unsetting it
    // lets that one show again.
    if (value)
        view_->setCursor(Qt::OpenHandCursor);
    else
        view_->unsetCursor();
}

QImage SuperPicCtl::BackPic() const
{
    return main_->back_pic;
}

void SuperPicCtl::Set_BackPic(const QImage &picture)
{
    main_->back_pic = picture;
    main_->update();
    Mark_Changed(QStringLiteral("BackPic"));
}

void SuperPicCtl::Read_Properties(const Property_Bag &bag)
{
    auto_redraw_ = bag.read_bool(QStringLiteral("AutoRedraw"), true);
    view_->back = bag.read_colour(QStringLiteral("BackColor"), k_workspace); // the view only
    view_->update();
    setEnabled(bag.read_bool(QStringLiteral("Enabled"), true));
    Set_MousePointer(qint16(bag.read_int(QStringLiteral("MousePointer"), 0)));
    allow_zoom_in_ = bag.read_bool(QStringLiteral("AllowZoomIn"), false);
    allow_zoom_out_ = bag.read_bool(QStringLiteral("AllowZoomOut"), false);
    Set_PanActive(bag.read_bool(QStringLiteral("PanActive"), false));
    main_->back_pic = bag.read_picture(QStringLiteral("BackPic")).toImage();
    main_->update();
}

void SuperPicCtl::Write_Properties(Property_Bag &bag) const
{
    // Each default has to match the one in Read_Properties: a value equal to it is left out and
    // comes back as whatever the reader assumes.
    bag.write(QStringLiteral("AutoRedraw"), auto_redraw_, true);
    bag.write(QStringLiteral("BackColor"), uint(view_->back), uint(k_workspace));
    bag.write(QStringLiteral("Enabled"), isEnabled(), true);
    bag.write(QStringLiteral("MousePointer"), int(mouse_pointer_), 0);
    bag.write(QStringLiteral("AllowZoomIn"), allow_zoom_in_, false);
    bag.write(QStringLiteral("AllowZoomOut"), allow_zoom_out_, false);
    bag.write(QStringLiteral("PanActive"), pan_active_, false);
    bag.write(
        QStringLiteral("BackPic"),
        Picture_Value(main_->back_pic.isNull() ? QPixmap() : QPixmap::fromImage(main_->back_pic)),
        QVariant());
}
