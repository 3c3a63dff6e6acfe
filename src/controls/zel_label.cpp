/*
 * Draws a text label with an optional offset shadow on a see-through surface, keeping its geometry
 * in twips and turning it into pixels only to resize or paint. Setters that can change the text's
 * extent store the value, announce it, set layout_pending_ and call lay_out, which does nothing
 * without that flag. lay_out sizes either the widget to the text or the text rectangle to the
 * widget, then has the shadow follow. Colour and alignment changes need only a repaint, since
 * paintEvent reads them afresh.
 */
#include "controls/zel_label.h"

#include "platform/twips.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

constexpr double k_px = k_twips_per_pixel;

QRect to_pixels(const QRectF &twips)
{
    return QRect(Twips_To_Pixels(twips.left()), Twips_To_Pixels(twips.top()),
                 Twips_To_Pixels(twips.width()), Twips_To_Pixels(twips.height()));
}

} // namespace

ZelLabel::ZelLabel(QWidget *parent) : Zel_Control(parent)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    f.setBold(true);
    caption_font_ = shadow_font_ = f;
    layout_pending_ = true;
    lay_out();
}

// Takes the widest line and one font height per line, in twips. An empty text still splits into
// one empty line, so it measures zero wide and one line high.
QSizeF ZelLabel::text_size() const
{
    const QFontMetrics fm(caption_font_);
    const QStringList lines = shown_text_.split(QLatin1Char('\n'));
    int w = 0;
    for (const QString &line : lines)
        w = qMax(w, fm.horizontalAdvance(line));
    return QSizeF(w * k_px, double(fm.height()) * lines.size() * k_px);
}

// Shifts a copy of the caption's rectangle by the same distance on both axes: types 1 and 2 go up
// and left, 3 and 4 down and right. With the caption at 2 * k_px, type 2 puts the shadow at 0 and
// type 4 at 4 * k_px. It reads caption_rect_, so that has to be settled first.
void ZelLabel::place_shadow()
{
    const QPointF at = caption_rect_.topLeft();
    double d = 0;
    switch (shadow_type_) {
    case 0:
        shadow_shown_ = false;
        return;
    case 1:
        d = -k_px;
        break;
    case 2:
        d = -2 * k_px;
        break;
    case 3:
        d = k_px;
        break;
    case 4:
        d = 2 * k_px;
        break;
    default:
        return; // the shadow stays as it was
    }
    shadow_rect_ = QRectF(at + QPointF(d, d), caption_rect_.size());
    shadow_shown_ = true;
}

// Runs only when asked for (Layout_Pending): a resize by the host alone
// leaves the labels as they are.
void ZelLabel::lay_out()
{
    if (!layout_pending_)
        return;
    caption_rect_.moveTopLeft(QPointF(2 * k_px, 2 * k_px));
    if (auto_size_) {
        shown_text_ = caption_;
        // The rectangle is measured to fit the unwrapped lines exactly, so wrapping stays off here
        // lest rounding break a line that should fit.
        word_wrap_ = false;
        caption_rect_.setSize(text_size());
        const QSizeF s = caption_rect_.size() + QSizeF(120, 120);
        // The resize this brings runs the layout again while it is still
        // pending, to the same outcome.
        resize(Twips_To_Pixels(s.width()), Twips_To_Pixels(s.height()));
    } else {
        // The 60 twips taken off each dimension are the same 60 that Height_For_Width allows for;
        // change them together.
        caption_rect_.setSize(
            QSizeF(Pixels_To_Twips(width()) - 60, Pixels_To_Twips(height()) - 60));
        word_wrap_ = true;
    }
    // For a type outside 0 to 4 place_shadow would return without touching the rectangle, so its
    // size is matched here and the shadow keeps breaking into the same lines as the caption.
    if (shadow_type_ == 0 || (shadow_type_ >= 1 && shadow_type_ <= 4))
        place_shadow();
    else
        shadow_rect_.setSize(caption_rect_.size());
    update();
    layout_pending_ = false;
}

void ZelLabel::resizeEvent(QResizeEvent *event)
{
    Zel_Control::resizeEvent(event);
    lay_out();
}

void ZelLabel::Set_Alignment(int value)
{
    alignment_ = value;
    Mark_Changed(QStringLiteral("Alignment"));
    update();
}

void ZelLabel::Set_ShadowColor(quint32 colour)
{
    shadow_colour_ = colour;
    Mark_Changed(QStringLiteral("ShadowColor"));
    update();
}

void ZelLabel::Set_Caption(const QString &text)
{
    // Set here as well because lay_out copies caption_ into shown_text_ only when auto-sizing; a
    // fixed-size label would otherwise keep painting the old text.
    shown_text_ = text;
    caption_ = text;
    Mark_Changed(QStringLiteral("Caption"));
    layout_pending_ = true;
    lay_out();
}

void ZelLabel::Set_Font(const QFont &font)
{
    caption_font_ = shadow_font_ = font;
    Mark_Changed(QStringLiteral("Font"));
    layout_pending_ = true;
    lay_out();
}

void ZelLabel::Set_FontBold(bool on)
{
    caption_font_.setBold(on);
    shadow_font_.setBold(on);
    Mark_Changed(QStringLiteral("FontBold"));
    layout_pending_ = true;
    lay_out();
}

void ZelLabel::Set_FontItalic(bool on)
{
    caption_font_.setItalic(on);
    shadow_font_.setItalic(on);
    Mark_Changed(QStringLiteral("FontItalic"));
    layout_pending_ = true;
    lay_out();
}

void ZelLabel::Set_FontName(const QString &name)
{
    caption_font_.setFamily(name);
    shadow_font_.setFamily(name);
    Mark_Changed(QStringLiteral("FontName"));
    layout_pending_ = true;
    lay_out();
}

void ZelLabel::Set_FontSize(float points)
{
    // QFont accepts only sizes above zero; other values are dropped with no change announced.
    if (points <= 0)
        return;
    caption_font_.setPointSizeF(points);
    shadow_font_.setPointSizeF(points);
    Mark_Changed(QStringLiteral("FontSize"));
    layout_pending_ = true;
    lay_out();
}

void ZelLabel::Set_ForeColor(quint32 colour)
{
    fore_colour_ = colour;
    Mark_Changed(QStringLiteral("ForeColor"));
    update();
}

void ZelLabel::Set_ShadowType(int value)
{
    shadow_type_ = value;
    // The caption does not move, so the shadow is placed directly without a full layout. A value
    // outside 0 to 4 is stored and announced, but the shadow stays as last drawn.
    place_shadow();
    update();
    Mark_Changed(QStringLiteral("ShadowType"));
}

void ZelLabel::Set_AutoSize(bool on)
{
    auto_size_ = on;
    Mark_Changed(QStringLiteral("AutoSize"));
    layout_pending_ = true;
    lay_out();
}

// Fills the fields directly instead of through the setters, so loading a design raises no
// PropertyChanged and lays out once, at the end.
void ZelLabel::Read_Properties(const Property_Bag &bag)
{
    const QString name = bag.read_text(QStringLiteral("FontName"), QStringLiteral("Arial"));
    caption_font_.setFamily(name);
    alignment_ = bag.read_int(QStringLiteral("Alignment"), 0);
    fore_colour_ = bag.read_colour(QStringLiteral("ForeColor"), 0xFFFFFF);
    shadow_colour_ = bag.read_colour(QStringLiteral("ShadowColor"), 0);
    caption_ = shown_text_ = bag.read_text(QStringLiteral("Caption"), QString());
    // A stored font object replaces the name; a design that gives only a
    // name keeps it on the host's font.
    if (bag.contains(QStringLiteral("Font"))) {
        caption_font_ = bag.read_font(QStringLiteral("Font"), Ambient_Font());
    } else {
        caption_font_ = Ambient_Font();
        caption_font_.setFamily(name);
    }
    // Bold, italic and size are applied after the font is chosen and override what a stored Font
    // carries: without a FontBold key the result is not bold.
    caption_font_.setBold(bag.read_bool(QStringLiteral("FontBold"), false));
    caption_font_.setItalic(bag.read_bool(QStringLiteral("FontItalic"), false));
    const double size = bag.read_double(QStringLiteral("FontSize"), 10);
    // A font sized in pixels reports a point size of -1, which Write_Properties stores; skipping
    // it here leaves the size the font already has.
    if (size > 0)
        caption_font_.setPointSizeF(size);
    shadow_font_ = caption_font_;
    shadow_type_ = bag.read_int(QStringLiteral("ShadowType"), 0);
    auto_size_ = bag.read_bool(QStringLiteral("Autosize"), false);
    layout_pending_ = true;
    lay_out();
}

// Values equal to their default are left out, so each default here must match the one in
// Read_Properties: a size of 10 is not stored and comes back as 10.
void ZelLabel::Write_Properties(Property_Bag &bag) const
{
    bag.write(QStringLiteral("Alignment"), alignment_, 0);
    bag.write(QStringLiteral("ShadowColor"), shadow_colour_, 0u);
    bag.write(QStringLiteral("Caption"), caption_, QString());
    bag.write(QStringLiteral("Font"), caption_font_, Ambient_Font());
    bag.write(QStringLiteral("FontName"), caption_font_.family(), QStringLiteral("Arial"));
    bag.write(QStringLiteral("FontBold"), caption_font_.bold(), false);
    bag.write(QStringLiteral("FontItalic"), caption_font_.italic(), false);
    bag.write(QStringLiteral("FontSize"), caption_font_.pointSizeF(), 10.0);
    bag.write(QStringLiteral("ForeColor"), fore_colour_, 0xFFFFFFu);
    bag.write(QStringLiteral("ShadowType"), shadow_type_, 0);
    bag.write(QStringLiteral("Autosize"), auto_size_, false);
}

void ZelLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Pressing another button while the left one is held clears the flag, so the later left
    // release raises no Click.
    pressed_ = event->button() == Qt::LeftButton;
}

void ZelLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Click needs both ends of the gesture: a left press on the label and a left release still
    // inside it. Dragging off before letting go cancels it.
    if (pressed_ && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        Q_EMIT Click();
    pressed_ = false;
}

QTextOption ZelLabel::text_option() const
{
    // Alignment 1 is right and 2 is centred; any other number falls back to left.
    QTextOption option(Qt::AlignTop | (alignment_ == 1   ? Qt::AlignRight
                                       : alignment_ == 2 ? Qt::AlignHCenter
                                                         : Qt::AlignLeft));
    // A folder path has no blank to break at: it is broken where it must be,
    // so that none of it runs past the label's edge.
    option.setWrapMode(word_wrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::NoWrap);
    return option;
}

// Tells how tall a fixed-size label must be to show its text at the given width, without changing
// the label. For 1860 twips the text is wrapped within 1800, as lay_out would leave for it.
double ZelLabel::Height_For_Width(double width_twips) const
{
    // Measured the way paintEvent draws, on a surface of the screen's
    // resolution, so the two cannot disagree.
    const int inner = Twips_To_Pixels(width_twips - 60);
    QImage surface(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&surface);
    p.setFont(caption_font_);
    QTextOption option = text_option();
    // Wrapping is forced even if the label is auto-sizing now, since a given width only has
    // meaning for wrapped text.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QRectF used = p.boundingRect(QRectF(0, 0, inner, 1e6), shown_text_, option);
    // Rounded up so the last line keeps its final part-pixel: 37.2 pixels count as 38.
    return Pixels_To_Twips(qCeil(used.height())) + 60;
}

void ZelLabel::paintEvent(QPaintEvent *)
{
    // The surface stays see-through so the form's dressing shows around the text.
    QPainter p(this);
    const QTextOption option = text_option();
    // Drawn first so the caption lies over it.
    if (shadow_shown_) {
        p.setFont(shadow_font_);
        p.setPen(Ole_Colour(shadow_colour_));
        p.drawText(QRectF(to_pixels(shadow_rect_)), shown_text_, option);
    }
    p.setFont(caption_font_);
    p.setPen(Ole_Colour(fore_colour_));
    p.drawText(QRectF(to_pixels(caption_rect_)), shown_text_, option);
}
