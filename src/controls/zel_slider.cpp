/*
 * Turns arrow presses, track presses and thumb drags into one clamped integer and places the thumb
 * to match. These paths meet in Set_Val, which raises Change and then lets Position work out the
 * step per unit and the thumb's lead. Geometry is kept in twips in rects_, with index 0 for the
 * upper or left arrow, 1 for the lower or right one and 2 for the thumb, and becomes pixels when
 * the widgets are placed. Layout keeps the stored lead; only Position renews the step. Fonts and
 * text colours live in the buttons and are read back from the thumb.
 */
#include "controls/zel_slider.h"

#include "controls/zel_button.h"
#include "store/state/shell_state.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int k_delay_ms = 500; // Timer2: before the first repeat
constexpr int k_rate_ms = 50;   // Timer1: between repeats

// Converts width and height on their own rather than as the distance between converted edges, so
// the thumb's pixel size does not change as it moves.
QRect to_pixels(const QRectF &twips)
{
    return QRect(Twips_To_Pixels(twips.left()), Twips_To_Pixels(twips.top()),
                 Twips_To_Pixels(twips.width()), Twips_To_Pixels(twips.height()));
}

// The track the control carries when no picture is given: a soft groove.
QPixmap builtin_track()
{
    // Drawn once, on the first call, and shared by later ones. A QPixmap needs the GUI application
    // to exist, so this must not run during static initialisation.
    static const QPixmap pm = [] {
        QPixmap p(32, 32);
        QPainter g(&p);
        QLinearGradient grad(0, 0, 32, 0);
        grad.setColorAt(0, QColor(0xB9, 0xC2, 0xCE));
        grad.setColorAt(0.5, QColor(0xE6, 0xEA, 0xF0));
        grad.setColorAt(1, QColor(0xB9, 0xC2, 0xCE));
        g.fillRect(p.rect(), grad);
        return p;
    }();
    return pm;
}

// The same family, size and weight that Read_Properties falls back to; change them together, or a
// slider made in code will differ from one loaded without font entries.
QFont designed_font()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

} // namespace

ZELSlider::ZELSlider(QWidget *parent) : Zel_Control(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    back_pic_ = builtin_track();
    // The buttons are children of the slider, so Qt deletes them with it.
    for (auto &b : mbx_) {
        b = new ZelButton(this);
        // Scroll bars do not take the focus from the field they scroll.
        b->setFocusPolicy(Qt::NoFocus);
        b->Set_TAlignV(0.4);
        b->Set_Text(QString());
        b->Set_Font(designed_font());
    }
    timer1_.setInterval(k_rate_ms);
    timer2_.setInterval(k_delay_ms);
    connect(&timer1_, &QTimer::timeout, this, &ZELSlider::Timer1_Timer);
    connect(&timer2_, &QTimer::timeout, this, &ZELSlider::Timer2_Timer);
    // Passing false marks a real press, which starts the repeat delay; Timer1_Timer passes true.
    connect(mbx_[0], &ZelButton::MouseDown, this, [this] { upper_press(false); });
    connect(mbx_[1], &ZelButton::MouseDown, this, [this] { lower_press(false); });
    connect(mbx_[0], &ZelButton::MouseUp, this, [this] {
        stop_repeat();
        upper_held_ = false;
    });
    connect(mbx_[1], &ZelButton::MouseUp, this, [this] {
        stop_repeat();
        lower_held_ = false;
    });
    // The thumb is a plain ZelButton that knows nothing of dragging; the filter lets the slider
    // read its mouse events. It is also raised so that it stays on top where it overlaps an arrow.
    mbx_[2]->installEventFilter(this);
    mbx_[2]->raise();
    lay_out_buttons();
}

void ZELSlider::Set_Repeat_Times(int first_ms, int step_ms)
{
    timer2_.setInterval(first_ms);
    timer1_.setInterval(step_ms);
}

double ZELSlider::length_twips() const
{
    return Pixels_To_Twips(alignment_ ? height() : width());
}

// The inset in twips, scaled by the axis across the track. lay_out_buttons takes it off both the
// thickness and the length of a button: at a factor of 1 it is 15, so a slider_width_ of 600 gives
// buttons 585 long.
double ZELSlider::scale_step() const
{
    return 15 * (alignment_ ? G_Scale_X : G_Scale_Y);
}

double ZELSlider::button_length(int i) const
{
    return alignment_ ? rects_[size_t(i)].height() : rects_[size_t(i)].width();
}

double ZELSlider::button_lead(int i) const
{
    return alignment_ ? rects_[size_t(i)].top() : rects_[size_t(i)].left();
}

// thumb_lead_ is the master value and the rectangle follows it. Only the thumb's widget moves
// here, the arrows stay as laid out.
void ZELSlider::apply_thumb()
{
    QRectF &r = rects_[2];
    if (alignment_)
        r.moveTop(thumb_lead_);
    else
        r.moveLeft(thumb_lead_);
    mbx_[2]->setGeometry(to_pixels(r));
}

// Sizes the three rectangles, then places them along the axis: one arrow at each end and the thumb
// at its stored lead. Neither thumb_lead_ nor unit_step_ is worked out anew.
void ZELSlider::lay_out_buttons()
{
    const double s = scale_step();
    const double w = Pixels_To_Twips(width()), h = Pixels_To_Twips(height());
    for (int i = 0; i < 3; ++i) {
        QRectF &r = rects_[size_t(i)];
        if (alignment_) {
            // QRectF::setLeft keeps the right edge and so alters the width; setWidth has to come
            // after it. The same holds for setTop and setHeight below.
            r.setLeft(s);
            r.setWidth(w - s);
            r.setHeight(slider_width_ - s);
        } else {
            r.setTop(s);
            r.setHeight(h - s);
            r.setWidth(slider_width_ - s);
        }
    }
    if (alignment_) {
        rects_[0].moveTop(0);
        rects_[1].moveTop(h - rects_[1].height());
        rects_[2].moveTop(thumb_lead_);
    } else {
        rects_[0].moveLeft(0);
        rects_[1].moveLeft(w - rects_[1].width());
        rects_[2].moveLeft(thumb_lead_);
    }
    for (int i = 0; i < 3; ++i)
        mbx_[size_t(i)]->setGeometry(to_pixels(rects_[size_t(i)]));
}

void ZELSlider::resizeEvent(QResizeEvent *event)
{
    Zel_Control::resizeEvent(event);
    lay_out_buttons();
    for (auto *b : mbx_)
        b->setVisible(buttons_visible_);
}

// The travel is the track less three button lengths: two for the arrows and one for the thumb
// itself. With a track of 3755, buttons of 585 and a range of 0 to 10, 2000 twips remain, so a
// unit is 200. Val 1 then leads at 785, and Val 10 at 2585, where the thumb's end at 3170 just
// meets the lower arrow.
void ZELSlider::Position()
{
    QRectF &r = rects_[2];
    if (alignment_)
        r.moveLeft(15);
    else
        r.moveTop(15);
    // Guards the division; with an empty range the previous step stays in use.
    if (max_val_ - min_val_ > 0)
        unit_step_ = float((length_twips() - 3 * button_length(2)) / (max_val_ - min_val_));
    thumb_lead_ = float(button_length(0) + double(unit_step_) * (m_val_ - min_val_));
    apply_thumb();
}

// The one place where Val is clamped and announced: in a range of 0 to 10, 14 becomes 10 and -3
// becomes 0. As Change is raised on each call, a handler that assigns Val itself must do so under
// a condition, or it will recurse without end.
void ZELSlider::Set_Val(int value)
{
    m_val_ = value > max_val_ ? max_val_ : value < min_val_ ? min_val_ : value;
    Mark_Changed(QStringLiteral("Val"));
    // Handlers see the new value while the thumb still stands at the old one.
    Q_EMIT Change();
    // Position and the caption read m_val_ afresh, so a value that a Change handler assigned is
    // the one shown.
    Position();
    mbx_[2]->Set_Text(show_value_ ? QString::number(m_val_) : QString());
}

// A value not above MinVal is ignored, which keeps the range from becoming empty. This makes the
// order of calls matter: to go from 0..10 to 20..30, set MaxVal first, since a MinVal of 20 would
// be refused while the maximum is still 10.
void ZELSlider::Set_MaxVal(int value)
{
    if (value > min_val_)
        max_val_ = value;
    Mark_Changed(QStringLiteral("MaxVal"));
    Position();
    mbx_[1]->Set_Text(show_value_ ? QString::number(max_val_) : QString());
}

// Mirror of Set_MaxVal: a value not below MaxVal is ignored. To move a range of 0..10 down to
// -20..-10, set MinVal first.
void ZELSlider::Set_MinVal(int value)
{
    if (value < max_val_)
        min_val_ = value;
    Mark_Changed(QStringLiteral("MinVal"));
    mbx_[0]->Set_Text(show_value_ ? QString::number(min_val_) : QString());
    Position();
}

// Refreshes the numbers without moving the thumb or raising Change, which is why Read_Properties
// can use it.
void ZELSlider::set_captions()
{
    mbx_[0]->Set_Text(show_value_ ? QString::number(min_val_) : QString());
    mbx_[1]->Set_Text(show_value_ ? QString::number(max_val_) : QString());
    mbx_[2]->Set_Text(show_value_ ? QString::number(m_val_) : QString());
}

// Timer1 is stopped first so that a new press waits out the full delay even if an earlier repeat
// was still running.
void ZELSlider::start_repeat()
{
    timer1_.stop();
    timer2_.start();
}

// Stops the timers only; the held flags are cleared by the release handlers that call this.
void ZELSlider::stop_repeat()
{
    timer1_.stop();
    timer2_.stop();
}

// Steps towards MinVal and stops there: with Val 1, SmallChange 5 and MinVal 0 the result is 0,
// not -4. At the end of the range Set_Val is still called, so Change goes on being raised while
// the arrow is held.
void ZELSlider::upper_press(bool from_timer)
{
    if (!from_timer)
        start_repeat();
    upper_held_ = true;
    int v = m_val_;
    if (v > min_val_) {
        v -= small_change_;
        if (v < min_val_)
            v = min_val_;
    }
    Set_Val(v);
}

void ZELSlider::lower_press(bool from_timer)
{
    if (!from_timer)
        start_repeat();
    lower_held_ = true;
    int v = m_val_;
    if (v < max_val_) {
        v += small_change_;
        if (v > max_val_)
            v = max_val_;
    }
    Set_Val(v);
}

// A press on the track beside the thumb moves a page; on the thumb's span,
// edges included, the value stays (Change is raised all the same).
void ZELSlider::track_press(bool from_timer)
{
    if (!from_timer)
        start_repeat();
    track_held_ = true;
    // The grip was stored in the slider's own coordinates by mousePressEvent, so it compares
    // directly with the thumb's lead. Each repeat tests it against the thumb's new place, which
    // ends the paging once the thumb is under the pointer. With 200 twips a unit, buttons of 585,
    // LargeChange 3 and a press at 2000, Val goes from 1 to 4 (thumb 1385 to 1970) and then to 7
    // (1985 to 2570), where it stays.
    const float p = alignment_ ? grip_y_ : grip_x_;
    const float trail = thumb_lead_ + float(button_length(2));
    int v = m_val_;
    if (p > trail)
        v = m_val_ + large_change_ < max_val_ ? m_val_ + large_change_ : max_val_;
    else if (p < thumb_lead_)
        v = m_val_ - large_change_ > min_val_ ? m_val_ - large_change_ : min_val_;
    Set_Val(v);
}

// Timer2 is not single-shot and keeps firing while the button is held. Starting a running QTimer
// restarts its countdown, hence the check. With the default times the first repeat comes about 550
// ms after the press, the delay plus one Timer1 interval, and then every 50 ms.
void ZELSlider::Timer2_Timer()
{
    if (!timer1_.isActive())
        timer1_.start();
}

// Passes true because a false would call start_repeat, which stops this timer and begins the long
// delay again after each step.
void ZELSlider::Timer1_Timer()
{
    if (track_held_)
        track_press(true);
    if (upper_held_)
        upper_press(true);
    if (lower_held_)
        lower_press(true);
}

void ZELSlider::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!buttons_visible_)
        return; // the track takes presses only with its buttons
    grip_x_ = float(event->position().x() * k_twips_per_pixel);
    grip_y_ = float(event->position().y() * k_twips_per_pixel);
    track_press(false);
}

// Does not look at buttons_visible_, so a repeat ends even when the buttons were hidden while the
// track was held.
void ZELSlider::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    stop_repeat();
    track_held_ = false;
}

// The thumb follows the pointer from the point where it was gripped and
// settles on whole values.
void ZELSlider::drag_thumb(double along)
{
    QRectF &r = rects_[2];
    if (alignment_)
        r.moveLeft(15);
    else
        r.moveTop(15);
    // unit_step_ is the divisor further down.
    if (unit_step_ == 0)
        return; // never placed yet: no value can follow from the thumb
    const float grip = alignment_ ? grip_y_ : grip_x_;
    // Both along and grip are measured inside the thumb, so their difference is how far the
    // pointer has gone since the thumb was last placed. With a lead of 785, a grip at 100 and the
    // pointer at 390, the thumb would lead at 1075.
    const float e = float(thumb_lead_ + along - grip);
    float lead = e;
    if (e < button_length(0))
        lead = float(button_length(0));
    else if (e > button_lead(1))
        lead = float(button_lead(1) - button_length(2));
    thumb_lead_ = lead;
    // Turns the lead back into a value, the inverse of the sum in Position: (1075 - 585) / 200 is
    // 2.45, which gives Val 2. Set_Val then snaps the thumb to 985. The pointer now lies at 190
    // inside it, so the 90 twips left over count towards the next step.
    m_val_ = Round_Even_Int((double(lead) - button_length(0)) / double(unit_step_) + min_val_);
    Set_Val(m_val_);
}

// Watches the thumb without consuming its events; they go on to the base class's filter. The grip
// is stored in thumb coordinates here, unlike the slider coordinates of a track press.
bool ZELSlider::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mbx_[2]) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *me = static_cast<QMouseEvent *>(event);
            grip_x_ = float(me->position().x() * k_twips_per_pixel);
            grip_y_ = float(me->position().y() * k_twips_per_pixel);
        } else if (event->type() == QEvent::MouseMove) {
            const auto *me = static_cast<QMouseEvent *>(event);
            // An exact comparison, so dragging pauses while a second mouse button is held along
            // with the left one.
            if (me->buttons() == Qt::LeftButton && isEnabled())
                drag_thumb((alignment_ ? me->position().y() : me->position().x()) *
                           k_twips_per_pixel);
        }
    }
    return Zel_Control::eventFilter(watched, event);
}

void ZELSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The colour goes down first so that it shows through a transparent picture, or alone when
    // there is none.
    p.fillRect(rect(), Ole_Colour(back_color_));
    if (!back_pic_.isNull())
        p.drawPixmap(rect(), back_pic_);
    if (border_ == 1) {
        p.setPen(Qt::black);
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height; without
        // the adjustment its right and bottom edges would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ZELSlider::Set_Border(int style)
{
    border_ = style;
    update();
    Mark_Changed(QStringLiteral("Border"));
}

// Stored for the property bag; paintEvent does not use it, so no repaint is asked for.
void ZELSlider::Set_CurrentX(float x)
{
    current_x_ = x;
    Mark_Changed(QStringLiteral("CurrentX"));
}

void ZELSlider::Set_CurrentY(float y)
{
    current_y_ = y;
    Mark_Changed(QStringLiteral("CurrentY"));
}

// Font and colour setters go to the thumb, then the lower and upper arrows.
QFont ZELSlider::Font() const
{
    return mbx_[2]->Font();
}

void ZELSlider::Set_Font(const QFont &font)
{
    for (int i : {2, 1, 0})
        mbx_[size_t(i)]->Set_Font(font);
    Mark_Changed(QStringLiteral("Font"));
}

bool ZELSlider::FontBold() const
{
    return mbx_[2]->FontBold();
}

void ZELSlider::Set_FontBold(bool on)
{
    for (int i : {2, 1, 0})
        mbx_[size_t(i)]->Set_FontBold(on);
    Mark_Changed(QStringLiteral("FontBold"));
}

bool ZELSlider::FontItalic() const
{
    return mbx_[2]->FontItalic();
}

void ZELSlider::Set_FontItalic(bool on)
{
    for (int i : {2, 1, 0})
        mbx_[size_t(i)]->Set_FontItalic(on);
    Mark_Changed(QStringLiteral("FontItalic"));
}

QString ZELSlider::FontName() const
{
    return mbx_[2]->FontName();
}

void ZELSlider::Set_FontName(const QString &name)
{
    for (int i : {2, 1, 0})
        mbx_[size_t(i)]->Set_FontName(name);
    Mark_Changed(QStringLiteral("FontName"));
}

float ZELSlider::FontSize() const
{
    return mbx_[2]->FontSize();
}

void ZELSlider::Set_FontSize(float points)
{
    for (int i : {2, 1, 0})
        mbx_[size_t(i)]->Set_FontSize(points);
    Mark_Changed(QStringLiteral("FontSize"));
}

// The six button pictures are held by the buttons themselves, so the slider has no copy of its own
// to keep in step.
QPixmap ZELSlider::UpperUpPic() const
{
    return mbx_[0]->UpPicture();
}

void ZELSlider::Set_UpperUpPic(const QPixmap &picture)
{
    mbx_[0]->Set_UpPicture(picture);
    Mark_Changed(QStringLiteral("UpperUpPic"));
}

QPixmap ZELSlider::UpperDownPic() const
{
    return mbx_[0]->DownPicture();
}

void ZELSlider::Set_UpperDownPic(const QPixmap &picture)
{
    mbx_[0]->Set_DownPicture(picture);
    Mark_Changed(QStringLiteral("UpperDownPic"));
}

QPixmap ZELSlider::LowerUpPic() const
{
    return mbx_[1]->UpPicture();
}

void ZELSlider::Set_LowerUpPic(const QPixmap &picture)
{
    mbx_[1]->Set_UpPicture(picture);
    Mark_Changed(QStringLiteral("LowerUpPic"));
}

QPixmap ZELSlider::LowerDownPic() const
{
    return mbx_[1]->DownPicture();
}

void ZELSlider::Set_LowerDownPic(const QPixmap &picture)
{
    mbx_[1]->Set_DownPicture(picture);
    Mark_Changed(QStringLiteral("LowerDownPic"));
}

QPixmap ZELSlider::SliderUpPic() const
{
    return mbx_[2]->UpPicture();
}

void ZELSlider::Set_SliderUpPic(const QPixmap &picture)
{
    mbx_[2]->Set_UpPicture(picture);
    Mark_Changed(QStringLiteral("SliderUpPic"));
}

QPixmap ZELSlider::SliderDownPic() const
{
    return mbx_[2]->DownPicture();
}

void ZELSlider::Set_SliderDownPic(const QPixmap &picture)
{
    mbx_[2]->Set_DownPicture(picture);
    Mark_Changed(QStringLiteral("SliderDownPic"));
}

void ZELSlider::Set_BackPic(const QPixmap &picture)
{
    back_pic_ = picture;
    update();
    Mark_Changed(QStringLiteral("BackPic"));
}

// The sizes found at load are swapped onto the new orientation. A slider made
// in code without a loaded design takes its shorter side as its thickness.
void ZELSlider::Set_Alignment(bool vertical)
{
    // Both sizes at zero mean that no design was loaded. A slider of 40 by 250 pixels then counts
    // as 40 across and 250 along, and turning it horizontal makes it 250 by 40.
    if (across_size_ == 0 && along_size_ == 0) {
        across_size_ = int(Pixels_To_Twips(qMin(width(), height())));
        along_size_ = int(Pixels_To_Twips(qMax(width(), height())));
    }
    alignment_ = vertical;
    Mark_Changed(QStringLiteral("Alignment"));
    const int across = Twips_To_Pixels(across_size_), along = Twips_To_Pixels(along_size_);
    if (vertical)
        resize(across, along);
    else
        resize(along, across);
    // resize sends no event at once when the size is unchanged or the widget is hidden, so the
    // buttons are laid out here as well for the new axis.
    lay_out_buttons();
}

quint32 ZELSlider::ForeColor() const
{
    return mbx_[2]->ForeColor();
}

void ZELSlider::Set_ForeColor(quint32 colour)
{
    for (int i : {2, 1, 0})
        mbx_[size_t(i)]->Set_ForeColor(colour);
    Mark_Changed(QStringLiteral("ForeColor"));
}

quint32 ZELSlider::ShadowColor() const
{
    return mbx_[2]->ShadowColor();
}

void ZELSlider::Set_ShadowColor(quint32 colour)
{
    for (int i : {2, 1, 0})
        mbx_[size_t(i)]->Set_ShadowColor(colour);
    Mark_Changed(QStringLiteral("ShadowColor"));
}

int ZELSlider::TextShadow() const
{
    return mbx_[2]->TextShadow();
}

void ZELSlider::Set_TextShadow(int value)
{
    for (int i : {2, 1, 0})
        mbx_[size_t(i)]->Set_TextShadow(value);
    Mark_Changed(QStringLiteral("TextShadow"));
}

void ZELSlider::Set_BackColor(quint32 colour)
{
    back_color_ = colour;
    update();
    Mark_Changed(QStringLiteral("BackColor"));
}

void ZELSlider::Set_ShowValue(bool on)
{
    show_value_ = on;
    Mark_Changed(QStringLiteral("ShowValue"));
    set_captions();
}

void ZELSlider::Set_LargeChange(int value)
{
    // Kept at 1 or more, so that a page press beside the thumb moves the value by at least one; 0
    // and negative values become 1.
    large_change_ = value < 1 ? 1 : value;
    Mark_Changed(QStringLiteral("LargeChange"));
}

void ZELSlider::Set_SmallChange(int value)
{
    small_change_ = value;
    Mark_Changed(QStringLiteral("SmallChange"));
}

void ZELSlider::Set_Enabled(bool on)
{
    // Qt disables child widgets with their parent, so the arrows and the thumb stop taking the
    // mouse too.
    setEnabled(on);
    Mark_Changed(QStringLiteral("Enabled"));
}

// Sets the length of all three buttons along the track, not the slider's thickness, before the
// inset is taken off. The unit step follows at the next Position.
void ZELSlider::Set_slider_Width(int twips)
{
    slider_width_ = twips;
    Mark_Changed(QStringLiteral("slider_Width"));
    lay_out_buttons();
    update();
}

// Hides the thumb along with the arrows, and mousePressEvent then ignores the track, so the mouse
// can no longer change the value.
void ZELSlider::Set_Buttons_Visible(bool on)
{
    buttons_visible_ = on;
    Mark_Changed(QStringLiteral("Buttons_Visible"));
    for (auto *b : mbx_)
        b->setVisible(on);
}

// Applied as read: no setter checks, no thumb placing, no Change. The host's
// first assignment to Val, MinVal or MaxVal (or Position) places the thumb.
void ZELSlider::Read_Properties(const Property_Bag &bag)
{
    border_ = bag.read_int(QStringLiteral("Border"), 0);
    current_x_ = float(bag.read_double(QStringLiteral("CurrentX"), 0));
    current_y_ = float(bag.read_double(QStringLiteral("CurrentY"), 0));
    mbx_[2]->Set_Font(bag.read_font(QStringLiteral("Font"), Ambient_Font()));
    // These four are applied after the whole font and win over it: a Font of 12 points with no
    // FontSize entry ends up at 9.75.
    const bool bold = bag.read_bool(QStringLiteral("FontBold"), true);
    const bool italic = bag.read_bool(QStringLiteral("FontItalic"), false);
    const QString name = bag.read_text(QStringLiteral("FontName"), QStringLiteral("Arial"));
    const double size = bag.read_double(QStringLiteral("FontSize"), 9.75);
    for (int i : {2, 1, 0}) {
        ZelButton *b = mbx_[size_t(i)];
        b->Set_FontBold(bold);
        b->Set_FontItalic(italic);
        b->Set_FontName(name);
        b->Set_FontSize(float(size));
    }
    mbx_[0]->Set_UpPicture(bag.read_picture(QStringLiteral("UpperUpPic")));
    mbx_[0]->Set_DownPicture(bag.read_picture(QStringLiteral("UpperDownPic")));
    mbx_[1]->Set_UpPicture(bag.read_picture(QStringLiteral("LowerUpPic")));
    mbx_[1]->Set_DownPicture(bag.read_picture(QStringLiteral("LowerDownPic")));
    mbx_[2]->Set_UpPicture(bag.read_picture(QStringLiteral("SliderUpPic")));
    mbx_[2]->Set_DownPicture(bag.read_picture(QStringLiteral("SliderDownPic")));
    // Only a missing entry brings the built-in groove. An entry that yields a null picture is
    // kept, and paintEvent then shows the plain back colour.
    back_pic_ = bag.contains(QStringLiteral("BackPic"))
                    ? bag.read_picture(QStringLiteral("BackPic"))
                    : builtin_track();
    show_value_ = bag.read_bool(QStringLiteral("ShowValue"), false);
    max_val_ = bag.read_int(QStringLiteral("MaxVal"), 10);
    min_val_ = bag.read_int(QStringLiteral("MinVal"), 0);
    // The stored key is m_Val although the property is announced as Val; renaming it would lose
    // the value in saved designs.
    m_val_ = bag.read_int(QStringLiteral("m_Val"), 1);
    alignment_ = bag.read_bool(QStringLiteral("Alignment"), true);
    back_color_ = bag.read_colour(QStringLiteral("BackColor"), 0);
    const quint32 shadow = bag.read_colour(QStringLiteral("ShadowColor"), k_window_text);
    const quint32 fore = bag.read_colour(QStringLiteral("ForeColor"), k_window_text);
    const int text_shadow = bag.read_int(QStringLiteral("textShadow"), 0);
    for (int i : {2, 1, 0}) {
        ZelButton *b = mbx_[size_t(i)];
        b->Set_ShadowColor(shadow);
        b->Set_ForeColor(fore);
        b->Set_TextShadow(text_shadow);
    }
    set_captions();
    large_change_ = bag.read_int(QStringLiteral("LargeChange"), 10);
    small_change_ = bag.read_int(QStringLiteral("SmallChange"), 1);
    mbx_[2]->raise();
    setEnabled(bag.read_bool(QStringLiteral("Enabled"), true));
    slider_width_ = bag.read_int(QStringLiteral("slider_Width"), 600);
    // Measured from the widget as it stands now, using the orientation just read. Set_Alignment
    // swaps these two figures, not the size at the time of its call.
    across_size_ = int(Pixels_To_Twips(alignment_ ? width() : height()));
    along_size_ = int(Pixels_To_Twips(alignment_ ? height() : width()));
    buttons_visible_ = bag.read_bool(QStringLiteral("Buttons_Visible"), true);
    for (auto *b : mbx_)
        b->setVisible(buttons_visible_);
    // Properties may be read while a button is held; no repeat should go on stepping the freshly
    // loaded value.
    stop_repeat();
    lay_out_buttons();
    update();
}

// The last argument is the default and has to match the one in Read_Properties, so that a value
// equal to it means the same whether it is stored or missing. Alignment alone is passed without a
// default.
void ZELSlider::Write_Properties(Property_Bag &bag) const
{
    bag.write(QStringLiteral("Border"), border_, 0);
    bag.write(QStringLiteral("CurrentX"), double(current_x_), 0.0);
    bag.write(QStringLiteral("CurrentY"), double(current_y_), 0.0);
    bag.write(QStringLiteral("Font"), Font(), Ambient_Font());
    bag.write(QStringLiteral("FontBold"), FontBold(), true);
    bag.write(QStringLiteral("FontItalic"), FontItalic(), false);
    bag.write(QStringLiteral("FontName"), FontName(), QStringLiteral("Arial"));
    // 9.75 is exact in binary, so the float widened to double still equals the default.
    bag.write(QStringLiteral("FontSize"), double(FontSize()), 9.75);
    bag.write(QStringLiteral("UpperUpPic"), Picture_Value(UpperUpPic()), QVariant());
    bag.write(QStringLiteral("UpperDownPic"), Picture_Value(UpperDownPic()), QVariant());
    bag.write(QStringLiteral("LowerUpPic"), Picture_Value(LowerUpPic()), QVariant());
    bag.write(QStringLiteral("LowerDownPic"), Picture_Value(LowerDownPic()), QVariant());
    bag.write(QStringLiteral("SliderUpPic"), Picture_Value(SliderUpPic()), QVariant());
    bag.write(QStringLiteral("SliderDownPic"), Picture_Value(SliderDownPic()), QVariant());
    bag.write(QStringLiteral("BackPic"), Picture_Value(back_pic_), QVariant());
    bag.write(QStringLiteral("MaxVal"), max_val_, 10);
    bag.write(QStringLiteral("MinVal"), min_val_, 0);
    bag.write(QStringLiteral("m_Val"), m_val_, 1);
    bag.write(QStringLiteral("Alignment"), alignment_);
    bag.write(QStringLiteral("ShadowColor"), ShadowColor(), k_window_text);
    bag.write(QStringLiteral("ForeColor"), ForeColor(), k_window_text);
    bag.write(QStringLiteral("TextShadow"), TextShadow(), 0);
    bag.write(QStringLiteral("BackColor"), back_color_, 0u);
    bag.write(QStringLiteral("ShowValue"), show_value_, false);
    bag.write(QStringLiteral("LargeChange"), large_change_, 10);
    bag.write(QStringLiteral("SmallChange"), small_change_, 1);
    bag.write(QStringLiteral("Enabled"), isEnabled(), true);
    bag.write(QStringLiteral("slider_Width"), slider_width_, 600);
    bag.write(QStringLiteral("Buttons_Visible"), buttons_visible_, true);
}
