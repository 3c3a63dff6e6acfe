/*
 * Shows one picture inside a frame on a host form by composing both on an off-screen image, which
 * paintEvent() only copies to the screen. Most changed values lead to draw(), by way of
 * fit_shown() where the size must be worked out again. draw() runs place(), paint_picture() and
 * FrameDraw() in that order, because the first prepares the surface and the others paint over it.
 * Set_Picture() decodes a file at about the size shown, and decode_for() fetches more pixels when
 * zooming needs them. The shown size is kept in twips and becomes pixels only when something is
 * placed or painted.
 */
#include "controls/zel_zoom.h"

#include "controls/picture_art.h"
#include "platform/ole_color.h"
#include "platform/picture_cache.h"
#include "platform/picture_loader.h"
#include "store/state/shell_state.h"
#include "platform/twips.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <optional>

namespace {

// Each pass of the loop in fit_shown() keeps 95 percent of both sides, so a picture may end a
// little under its box instead of exactly on it: 2100 against a box of 2000 becomes 1995.
constexpr float k_fit_step = 0.95f;
constexpr float k_smallest_to_shrink = 2000;   // twips; a side below this is not made smaller
constexpr int k_large_placeholder_from = 2500; // start widths above this get the large placeholder
constexpr quint32 k_surface_back = 0x8000000F; // the button face colour

// Outline colour by colour scheme 1 to 24: true for black, false for white.
constexpr bool k_black_outline[25] = {
    false,                                                       // 0: outside the schemes
    true,  false, false, true,  true,  true, true, false, false, // 1-9
    true,  false, false, false, true,  true, true, true,  true,  // 10-18
    true,  true,  true,  true,  false, true,                     // 19-24
};

// The range is tested before the table is read, so a scheme outside 1 to 24 gives white and never
// an index past the end.
QColor outline_colour(int schema)
{
    const bool black = schema >= 1 && schema <= 24 && k_black_outline[schema];
    return black ? QColor(Qt::black) : QColor(Qt::white);
}

// The frame arithmetic is 16-bit: a result outside that range ends the frame.
std::optional<qint16> i16(int value)
{
    // An empty result lets FrameDraw() give up instead of painting with a wrapped number: 40000
    // forced into 16 bits would become -25536.
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return qint16(value);
}

QRect to_pixels(int x, int y, int w, int h)
{
    return QRect(Twips_To_Pixels(x), Twips_To_Pixels(y), Twips_To_Pixels(w), Twips_To_Pixels(h));
}

// Holds back repainting of the control and its host while a drawing is put together, so that no
// half-finished state shows. Only widgets whose updates were on are switched off and remembered;
// one that was already frozen by somebody else therefore stays frozen afterwards.
class Update_Lock {
public:
    Update_Lock(QWidget *control, QWidget *host, bool active)
    {
        if (!active)
            return;
        for (QWidget *w : {control, host})
            if (w && w->updatesEnabled()) {
                w->setUpdatesEnabled(false);
                locked_.append(w);
            }
    }
    ~Update_Lock() { release(); }
    void release()
    {
        // A second call finds an empty list and does nothing, which matters because draw()
        // releases early and the destructor then calls this again. The QPointer test skips a
        // widget destroyed in between.
        for (auto it = locked_.rbegin(); it != locked_.rend(); ++it)
            if (*it)
                (*it)->setUpdatesEnabled(true);
        locked_.clear();
    }

private:
    QList<QPointer<QWidget>> locked_;
};

} // namespace

ZELZoom::ZELZoom(QWidget *host) : Zel_Control(host)
{
    // Moves without a button count too: they bring the control to the front.
    setMouseTracking(true);
    apply_pointer();
}

// ---- placing and painting

void ZELZoom::draw()
{
    raise();
    // Updates are held only when G_Pic_Original is set or when released_ was raised by a mouse
    // release or a new picture. Steps taken while the mouse is dragged leave updating on.
    Update_Lock lock(this, host(), G_Pic_Original || released_);

    using Step = Step_Result (ZELZoom::*)();
    bool drawn = true;
    for (Step step : {&ZELZoom::place, &ZELZoom::paint_picture}) {
        // Both steps report through the same result type, so one loop can handle the failure of
        // either. After a failure the placeholder is already in pic_ when the step runs again.
        Step_Result r = (this->*step)();
        if (r == Step_Result::Done)
            continue;
        draw_failed(r);
        // Once more with the placeholder. A step that still fails ends the
        // drawing: it is not tried again and again, and the user is told once.
        if ((this->*step)() != Step_Result::Done) {
            drawn = false;
            break;
        }
    }
    // The frame goes on last because its inner edge may cover the border of the picture. It is
    // left out when a step failed twice, since the surface may then not match the control.
    if (drawn)
        FrameDraw(target_frame_width_, frame_height_);
    // The control may have moved or shrunk, so the host has to repaint the area it no longer
    // covers.
    if (host())
        host()->update();
    released_ = false;
    lock.release();
    update();
}

// Sizes the control to the picture plus a band on each side and centres it on the stored point.
// With a band of 300, a picture of 2000 by 1500 and a centre of 2000, 2000, the control is 2600 by
// 2100 twips with its corner at 700, 950. A doubled band above 32767 is refused.
ZELZoom::Step_Result ZELZoom::place()
{
    const int band2 = 2 * int(target_frame_width_);
    if (band2 > 32767)
        return Step_Result::Failed;
    const float width_twips = float(band2) + shown_width_;
    const float height_twips = float(band2) + shown_height_;
    const float left = float(center_x_) - width_twips / 2;
    const float top = float(center_y_) - height_twips / 2;
    const int w = std::max(1, Twips_To_Pixels(width_twips));
    const int h = std::max(1, Twips_To_Pixels(height_twips));
    // The memory test comes before the allocation, so an oversized surface is never requested. The
    // old surface and geometry are still untouched when this returns.
    if (!pictureFitsMemory(w, h))
        return Step_Result::Too_Large;
    // The surface is reused while the size stays the same. A new QImage starts with undefined
    // pixels, so clear_surface() below must run before anything is painted on it.
    if (surface_.size() != QSize(w, h)) {
        QImage fresh(w, h, QImage::Format_ARGB32_Premultiplied);
        if (fresh.isNull())
            return Step_Result::Too_Large;
        surface_ = fresh;
    }
    setGeometry(Twips_To_Pixels(left), Twips_To_Pixels(top), w, h);
    clear_surface();
    return Step_Result::Done;
}

// Paints the picture just inside the frame band. No picture, or a target without area, counts as
// Done so that draw() still goes on to the frame.
ZELZoom::Step_Result ZELZoom::paint_picture()
{
    if (pic_.isNull() || surface_.isNull())
        return Step_Result::Done;
    const QRect target(Twips_To_Pixels(target_frame_width_), Twips_To_Pixels(target_frame_width_),
                       Twips_To_Pixels(shown_width_), Twips_To_Pixels(shown_height_));
    if (target.width() <= 0 || target.height() <= 0)
        return Step_Result::Done;
    // This must come before the cache key is compared below: it may replace pic_ with a larger
    // decoding, and the scaled copy then has to be made again.
    decode_for(target.size());
    // The scaled copy is valid only for this exact size and this exact image. The cache key
    // changes with the image, so a new picture of equal size is still rescaled.
    if (scaled_.size() != target.size() || scaled_from_ != pic_.cacheKey()) {
        if (!pictureFitsMemory(target.width(), target.height()))
            return Step_Result::Too_Large;
        scaled_ = pic_.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled_.isNull())
            return Step_Result::Too_Large;
        scaled_from_ = pic_.cacheKey();
    }
    QPainter p(&surface_);
    // Source mode replaces the pixels underneath, alpha included, so transparent parts of the
    // picture do not blend with the background colour.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(target.topLeft(), scaled_);
    return Step_Result::Done;
}

// Puts the placeholder in after a failed step; only Too_Large is announced to the listener. The
// shown size is left alone, but the aspect now follows the placeholder, so later zoom steps and
// fittings use its proportions.
void ZELZoom::draw_failed(Step_Result why)
{
    if (why == Step_Result::Too_Large)
        Q_EMIT Picture_Too_Large();
    put_large_placeholder();
    pic_aspect_ = float(pic_.width()) / float(pic_.height());
    Mark_Changed(QStringLiteral("Picture"));
}

void ZELZoom::clear_surface()
{
    if (surface_.isNull())
        return;
    // Back style 0 leaves the surface transparent, so the host shows wherever neither picture nor
    // frame is painted. Every other value gives the button face colour.
    if (back_style_ == 0)
        surface_.fill(Qt::transparent);
    else
        surface_.fill(translateOleColor(k_surface_back));
    update();
}

// Cuts the frame picture into four corners and four edges and lays them around the control.
// Corners of slice by slice are scaled to band by band, while edges are stretched along their side
// only as far as needed. With a control 2600 wide and a band of 300, the right-hand corners start
// at 2300. All arithmetic is in twips, and g is one pixel expressed in twips.
void ZELZoom::FrameDraw(qint16 band, qint16 slice)
{
    if (frame_.isNull() || surface_.isNull())
        return;
    const int g = k_twips_per_pixel;
    // The control's own size is read here, so place() must already have set the geometry.
    const auto W = i16(width() * g), H = i16(height() * g);
    const auto d = i16(frame_.width() * g), e = i16(frame_.height() * g);
    if (!W || !H || !d || !e)
        return;
    const int T = band, F = slice;

    struct Piece {
        int dx, dy, dw, dh, sx, sy, sw, sh;
    };
    // Edges first, running on to the control's right border; the corners,
    // painted last, cover what the edges overlap.
    const Piece pieces[] = {
        {T - g, 0, *W - T + g, T, F - 2 * g, 0, *d - 2 * F + 2 * g, F},               // top edge
        {T - g, *H - T, *W - T + g, T, F - g, *e - F, *d - 2 * F + 2 * g, F},         // bottom edge
        {0, T - g, T, *H - 2 * T + 2 * g, 0, F - g, F, *e - 2 * F + 2 * g},           // left edge
        {*W - T, T - g, T, *H - 2 * T + 2 * g, *d - F, F - g, F, *e - 2 * F + 2 * g}, // right
        {0, 0, T, T, 0, 0, F, F},                                                     // top-left
        {*W - T, 0, T, T, *d - F, 0, F, F},                                           // top-right
        {0, *H - T, T, T, 0, *e - F, F, F},                                           // bottom-left
        {*W - T, *H - T, T, T, *d - F, *e - F, F, F}, // bottom-right
    };

    QPainter p(&surface_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Piece &c : pieces) {
        // Every number of a piece is checked before that piece is painted. If one is out of range
        // the method ends there: pieces already painted stay, and the outline is not drawn.
        for (int v : {c.dx, c.dy, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh, 2 * F, 2 * T})
            if (!i16(v))
                return;
        p.drawImage(to_pixels(c.dx, c.dy, c.dw, c.dh), frame_, to_pixels(c.sx, c.sy, c.sw, c.sh));
    }

    // The outline: four one-pixel lines, each without its end point.
    const int right = Twips_To_Pixels(*W - g);
    const int bottom = Twips_To_Pixels(*H - g);
    const QColor colour = outline_colour(G_Schema);
    p.fillRect(QRect(0, 0, right, 1), colour);
    p.fillRect(QRect(0, 0, 1, bottom), colour);
    p.fillRect(QRect(right, 0, 1, bottom), colour);
    p.fillRect(QRect(0, bottom, right, 1), colour);
    update();
}

void ZELZoom::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The mask applies only to back style 0. It is used at its own pixel size and not stretched to
    // the control, so the clip also leaves out whatever lies beyond the mask's edges.
    if (back_style_ == 0 && !mask_picture_.isNull()) {
        // Where the mask picture shows its transparent colour the host shows through.
        const QImage shape = mask_picture_.createMaskFromColor(
            translateOleColor(transparent_color_).rgb(), Qt::MaskOutColor);
        p.setClipRegion(QRegion(QBitmap::fromImage(shape)));
    }
    p.drawImage(0, 0, surface_);
}

// ---- fitting and zooming

void ZELZoom::ResizeMe()
{
    // The fitting comes first because place() and paint_picture() read the shown size it works
    // out. It also undoes zooming that had carried the picture past the start box.
    fit_shown();
    draw();
}

// Finds the shown size for the start box. Without G_Pic_Original the longer side takes the box
// size and the other follows the aspect; with it the current size is kept and at most made
// smaller. Aspect 2 in a box of 2000 by 800 starts as 2000 by 1000, and five passes of the loop
// bring it to about 1548 by 774.
void ZELZoom::fit_shown()
{
    const float sx = start_size_x_, sy = start_size_y_;
    if (!G_Pic_Original) {
        if (pic_aspect_ > 1) {
            shown_width_ = sx;
            shown_height_ = sx / pic_aspect_;
        } else {
            shown_height_ = sy;
            shown_width_ = sy * pic_aspect_;
        }
    }
    // A start box of 0 or below would never be reached; the picture stops at
    // its smallest size instead of shrinking for ever.
    while ((shown_width_ > sx || shown_height_ > sy) && shown_width_ * k_fit_step >= 1 &&
           shown_height_ * k_fit_step >= 1) {
        shown_width_ *= k_fit_step;
        shown_height_ *= k_fit_step;
    }
}

// Changes the shown size by one step, code 2 larger and code 1 smaller, and returns false if the
// step is refused. The height moves by inc_ and the width by inc_ times the aspect, which keeps
// the proportions: with 30 and an aspect of 1.5, 3000 by 2000 becomes 3045 by 2030. Any other code
// changes nothing but returns true, so the caller still redraws.
bool ZELZoom::zoom_step(int button)
{
    const float dw = float(inc_) * pic_aspect_;
    const float dh = float(inc_);
    if (button == 2) {
        // The comparison is negated on purpose of its effect: an aspect that is not a number, as a
        // start box of 0 by 0 yields, fails it and the step is refused.
        if (!(shown_width_ + dw <= max_width_ && shown_height_ + dh <= max_height_))
            return false;
        shown_width_ += dw;
        shown_height_ += dh;
    } else if (button == 1) {
        // Neither side may reach zero: a step larger than the picture is refused.
        if (!(shown_width_ >= k_smallest_to_shrink && shown_height_ >= k_smallest_to_shrink) ||
            shown_width_ - dw <= 0 || shown_height_ - dh <= 0)
            return false;
        shown_width_ -= dw;
        shown_height_ -= dh;
    }
    return true;
}

void ZELZoom::mousePressEvent(QMouseEvent *event)
{
    // G_Pic_Original decides how zooming works: when set, each press is one step and moves are
    // ignored; when clear, presses are ignored and every move with the button held is a step.
    if (!(G_Pic_Original && zoom_enabled_))
        return;
    if (!zoom_step(Button_Code(event->button())))
        return;
    draw();
}

void ZELZoom::mouseMoveEvent(QMouseEvent *event)
{
    if (G_Pic_Original)
        return;
    raise();
    if (!zoom_enabled_)
        return;
    // A move event carries no single button, so the set of buttons held down is asked for. With
    // neither code 1 nor 2 the picture keeps its size and is only drawn again.
    const int code = Button_Code(event->buttons());
    if (code == 1 || code == 2) {
        if (!zoom_step(code))
            return;
    }
    draw();
}

void ZELZoom::mouseReleaseEvent(QMouseEvent *)
{
    // Nothing is drawn here. The flag makes the next draw() hold updates back, and draw() then
    // clears it.
    released_ = true;
}

// ---- the picture

void ZELZoom::put_placeholder_for_start_size()
{
    // The limit itself still counts as small: a start width of 2500 gets the small placeholder,
    // 2501 the large one.
    show_whole(start_size_x_ > k_large_placeholder_from ? No_Picture_Large() : No_Picture_Small());
}

void ZELZoom::put_large_placeholder()
{
    show_whole(No_Picture_Large());
}

// Resets the shown size to the natural size, so a fitting has to follow. natural_ must already
// describe the new picture and have a height, because the aspect divides by it.
void ZELZoom::take_aspect_and_size()
{
    pic_aspect_ = float(Orig_Width()) / float(Orig_Height());
    shown_width_ = Orig_Width();
    shown_height_ = Orig_Height();
}

void ZELZoom::Set_Picture(const QString &path)
{
    // A path shorter than five characters counts as no picture. The same limit is used wherever
    // picture_ decides whether there is a file to read.
    if (path.size() < 5) {
        picture_.clear();
        clear_surface();
        put_placeholder_for_start_size();
    } else {
        picture_ = path;
        PictureLoadResult result = PictureLoadResult::Loaded;
        // After a failed read picture_ keeps the path, while a placeholder is put on show. Only a
        // picture that is too large is reported through the signal.
        if (!read_picture(&result)) {
            if (result == PictureLoadResult::TooLarge)
                draw_failed(Step_Result::Too_Large);
            put_large_placeholder();
        }
    }
    // Needed on all paths, since the placeholders bring their own natural size. After a successful
    // read it repeats the step in read_picture(), and ResizeMe() arrives at the same fitted size
    // again.
    take_aspect_and_size();
    released_ = true;
    Mark_Changed(QStringLiteral("Picture"));
    ResizeMe();
}

QSize ZELZoom::shown_pixels() const
{
    return QSize(Twips_To_Pixels(shown_width_), Twips_To_Pixels(shown_height_));
}

QSize ZELZoom::box_pixels() const
{
    // The largest the picture is shown without the user zooming past the box.
    const float w = std::max({float(max_width_), float(start_size_x_), shown_width_});
    const float h = std::max({float(max_height_), float(start_size_y_), shown_height_});
    return QSize(Twips_To_Pixels(w), Twips_To_Pixels(h));
}

// Reads picture_ from the cache or the file and returns false if there is nothing to show.
// natural_ and the shown size are set before decoding, so after a failure they may belong to the
// new file while pic_ is still the old one; the caller must then put a placeholder in.
bool ZELZoom::read_picture(PictureLoadResult *result)
{
    // The picture is decoded once, at the size it is shown: its natural size
    // (from the file's header) decides that size first.
    Picture_Cache &cache = Record_Picture_Cache();
    const Picture_Stamp stamp = pictureStamp(picture_);
    QSize natural;
    if (const auto held = cache.find(picture_, stamp, QSize()))
        natural = held->natural;
    else
        natural = pictureSize(picture_, result);
    if (!natural.isValid() || natural.isEmpty()) {
        // A missing size with a result still saying Loaded would contradict the false returned
        // here, so it is turned into Unreadable.
        if (result && *result == PictureLoadResult::Loaded)
            *result = PictureLoadResult::Unreadable;
        return false;
    }
    natural_ = natural;
    take_aspect_and_size();
    fit_shown();
    const QSize target = shown_pixels();
    QImage image;
    if (const auto held = cache.find(picture_, stamp, target)) {
        image = held->image;
    } else {
        image = loadPictureAt(picture_, target, result);
        if (image.isNull())
            return false;
        cache.put(picture_, stamp, image, natural);
    }
    pic_ = image;
    reduced_ = image.size() != natural;
    stamp_ = stamp;
    return true;
}

// Replaces a reduced pic_ when the target needs more pixels than it holds. If the file cannot be
// read, the smaller picture stays and is simply scaled up.
void ZELZoom::decode_for(QSize target)
{
    if (!reduced_ || picture_.size() < 5)
        return;
    if (pic_.width() >= target.width() && pic_.height() >= target.height())
        return;
    // Zoomed past what the decoded picture holds. A file changed meanwhile is
    // left to the next fitting, which reads it anew.
    const Picture_Stamp stamp = pictureStamp(picture_);
    if (!(stamp == stamp_))
        return;
    // Decoded for the whole box at once, so further steps do not read again.
    const QSize want = pictureSizeCovering(natural_, target.expandedTo(box_pixels()));
    Picture_Cache &cache = Record_Picture_Cache();
    QImage image;
    if (const auto held = cache.find(picture_, stamp, want)) {
        image = held->image;
    } else {
        image = loadPictureAt(picture_, want);
        if (image.isNull())
            return;
        cache.put(picture_, stamp, image, natural_);
    }
    pic_ = image;
    // Once the natural size has been decoded this becomes false, and further zoom steps return at
    // the first test.
    reduced_ = image.size() != natural_;
}

void ZELZoom::Prefetch(const QString &path) const
{
    if (path.size() < 5)
        return;
    Record_Picture_Cache().prefetch(path, box_pixels());
}

QImage ZELZoom::Piccy() const
{
    if (!reduced_)
        return pic_;
    // This reads the file each time while only a reduced copy is held, so callers should keep the
    // result. If the file cannot be read, the reduced copy is returned.
    const QImage whole = loadPicture(picture_);
    return whole.isNull() ? pic_ : whole;
}

float ZELZoom::Orig_Width() const
{
    return float(Pixels_To_Twips(natural_.width()));
}

float ZELZoom::Orig_Height() const
{
    return float(Pixels_To_Twips(natural_.height()));
}

// Takes a picture that is complete as it stands. Clearing reduced_ is essential: otherwise
// decode_for() could replace it with the file named by picture_.
void ZELZoom::show_whole(const QImage &picture)
{
    pic_ = picture;
    natural_ = picture.size();
    reduced_ = false;
    stamp_ = {};
}

void ZELZoom::Set_Piccy(const QImage &picture)
{
    // Only the picture is exchanged. Aspect and shown size stay, and it becomes visible with the
    // next draw().
    show_whole(picture);
    Mark_Changed(QStringLiteral("Piccy"));
}

// ---- stored values

void ZELZoom::Set_CenterX(qint16 value)
{
    center_x_ = value;
    Mark_Changed(QStringLiteral("CenterX"));
    draw();
}

void ZELZoom::Set_CenterY(qint16 value)
{
    center_y_ = value;
    Mark_Changed(QStringLiteral("CenterY"));
    draw();
}

void ZELZoom::Set_MaxWidth(qint16 value)
{
    // Zero and negative limits are dropped without being marked as a change.
    if (value <= 0)
        return;
    max_width_ = value;
    Mark_Changed(QStringLiteral("MaxWidth"));
    ResizeMe();
}

void ZELZoom::Set_MaxHeight(qint16 value)
{
    if (value <= 0)
        return;
    max_height_ = value;
    Mark_Changed(QStringLiteral("MaxHeight"));
    ResizeMe();
}

void ZELZoom::Set_Zoom_Enabled(bool value)
{
    zoom_enabled_ = value;
    Mark_Changed(QStringLiteral("Zoom_Enabled"));
    apply_pointer();
}

void ZELZoom::apply_pointer()
{
    if (zoom_enabled_)
        setCursor(Zoom_Cursor());
    else
        unsetCursor();
}

void ZELZoom::Set_FrameWidth(float value)
{
    frame_width_ = value;
    Mark_Changed(QStringLiteral("FrameWidth"));
    draw();
}

void ZELZoom::Set_TargetFrameWidth(qint16 value)
{
    target_frame_width_ = value;
    Mark_Changed(QStringLiteral("TargetFrameWidth"));
    draw();
}

// No redraw is needed, because the step size is first used by the next zoom_step().
void ZELZoom::Set_INC(qint16 value)
{
    inc_ = value;
    Mark_Changed(QStringLiteral("INC"));
}

void ZELZoom::Set_PicFrame(const QImage &picture)
{
    frame_ = picture;
    Mark_Changed(QStringLiteral("PicFrame"));
    draw();
}

void ZELZoom::Set_TrannsparentColor(quint32 colour)
{
    transparent_color_ = colour;
    Mark_Changed(QStringLiteral("TrannsparentColor"));
    // Mask and transparent colour are applied in paintEvent() and are not part of the surface, so
    // a repaint is enough.
    update();
}

void ZELZoom::Set_MaskPicture(const QImage &picture)
{
    mask_picture_ = picture;
    Mark_Changed(QStringLiteral("MaskPicture"));
    update();
}

void ZELZoom::Set_BackStyle(qint16 value)
{
    back_style_ = value;
    Mark_Changed(QStringLiteral("BackStyle"));
    apply_surface_look();
}

void ZELZoom::apply_surface_look()
{
    // The attribute promises Qt that every pixel is painted, so the background is not drawn first.
    // That does not hold for back style 0, whose surface has transparent parts.
    setAttribute(Qt::WA_OpaquePaintEvent, back_style_ != 0);
    update();
}

bool ZELZoom::Set_Start_SizeX(qint16 value)
{
    // A start size above the maximum is ignored, yet the picture is still fitted again with the
    // old value.
    if (value <= max_width_)
        start_size_x_ = value;
    Mark_Changed(QStringLiteral("Start_SizeX"));
    return refit_after_start_size();
}

bool ZELZoom::Set_Start_SizeY(qint16 value)
{
    if (value <= max_height_)
        start_size_y_ = value;
    Mark_Changed(QStringLiteral("Start_SizeY"));
    return refit_after_start_size();
}

bool ZELZoom::refit_after_start_size()
{
    // The picture is put in again; its aspect and shown size stay as they were.
    if (picture_.size() < 5) {
        picture_.clear();
        clear_surface();
        put_placeholder_for_start_size();
    } else if (!(stamp_.valid() && pictureStamp(picture_) == stamp_)) {
        // Not on show from this version of the file: read it anew. The
        // picture already decoded is otherwise fitted again as it is.
        const Picture_Stamp stamp = pictureStamp(picture_);
        const QImage loaded = loadPicture(picture_);
        if (loaded.isNull())
            return false;
        pic_ = loaded;
        natural_ = loaded.size();
        reduced_ = false;
        stamp_ = stamp;
    }
    ResizeMe();
    return true;
}

void ZELZoom::Set_FrameHeight(qint16 value)
{
    frame_height_ = value;
    Mark_Changed(QStringLiteral("FrameHeight"));
    draw();
}

// ---- the host's stored design

void ZELZoom::Read_Properties(const Property_Bag &bag)
{
    // The fields are set directly and not through the setters, which would mark changes and redraw
    // for each value. The defaults equal the initial values in the class and must also match those
    // in Write_Properties().
    frame_ = bag.read_picture(QStringLiteral("PicFrame")).toImage();
    zoom_enabled_ = bag.read_bool(QStringLiteral("Zoom_Enabled"), false);
    target_frame_width_ = qint16(bag.read_int(QStringLiteral("TargetFrameWidth"), 300));
    frame_width_ = float(bag.read_double(QStringLiteral("FrameWidth"), 400));
    center_x_ = qint16(bag.read_int(QStringLiteral("CenterX"), 2000));
    center_y_ = qint16(bag.read_int(QStringLiteral("CenterY"), 2000));
    max_width_ = qint16(bag.read_int(QStringLiteral("MaxWidth"), 5000));
    max_height_ = qint16(bag.read_int(QStringLiteral("MaxHeight"), 5000));
    inc_ = qint16(bag.read_int(QStringLiteral("INC"), 30));
    transparent_color_ = bag.read_colour(QStringLiteral("TrannsparentColor"), 0);
    mask_picture_ = bag.read_picture(QStringLiteral("MaskPicture")).toImage();
    back_style_ = qint16(bag.read_int(QStringLiteral("BackStyle"), 1));
    start_size_x_ = qint16(bag.read_int(QStringLiteral("Start_SizeX"), 2000));
    start_size_y_ = qint16(bag.read_int(QStringLiteral("Start_SizeY"), 2000));
    frame_height_ = qint16(bag.read_int(QStringLiteral("FrameHeight"), 400));

    apply_surface_look();
    apply_pointer();
    // The aspect comes from the start box, 1 for 2000 by 2000. The picture path is not part of the
    // stored design, so it starts empty.
    pic_aspect_ = float(double(start_size_x_) / double(start_size_y_));
    picture_.clear();
    ResizeMe();
}

void ZELZoom::Write_Properties(Property_Bag &bag) const
{
    auto picture = [](const QImage &image) {
        return Picture_Value(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    };
    // The two frame widths are written against a default they never hold, so
    // they are always stored.
    constexpr double k_always = 0.04;
    // Each default given here must equal the one in Read_Properties(); if they differed, a value
    // left out as default would come back changed.
    bag.write(QStringLiteral("PicFrame"), picture(frame_), QVariant());
    bag.write(QStringLiteral("Zoom_Enabled"), zoom_enabled_, false);
    bag.write(QStringLiteral("TargetFrameWidth"), int(target_frame_width_), k_always);
    bag.write(QStringLiteral("FrameWidth"), double(frame_width_), k_always);
    bag.write(QStringLiteral("CenterX"), int(center_x_), 2000);
    bag.write(QStringLiteral("CenterY"), int(center_y_), 2000);
    bag.write(QStringLiteral("MaxWidth"), int(max_width_), 5000);
    bag.write(QStringLiteral("MaxHeight"), int(max_height_), 5000);
    bag.write(QStringLiteral("INC"), int(inc_), 30);
    bag.write(QStringLiteral("TrannsparentColor"), uint(transparent_color_), 0u);
    bag.write(QStringLiteral("MaskPicture"), picture(mask_picture_), QVariant());
    bag.write(QStringLiteral("BackStyle"), int(back_style_), 1);
    bag.write(QStringLiteral("Start_SizeX"), int(start_size_x_), 2000);
    bag.write(QStringLiteral("Start_SizeY"), int(start_size_y_), 2000);
    bag.write(QStringLiteral("FrameHeight"), int(frame_height_), 400);
}
