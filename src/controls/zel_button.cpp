/*
 * Draws and runs a push button made of stacked parts: a face picture for each state, an icon, a
 * caption and a shadow. Places are kept in twips and turned into pixels for painting. Setters
 * store a value, mark the design changed and refresh the parts: layout_step places the caption and
 * icon and ends in Showw, which decides what is visible and where the shadow stands. The mouse
 * handlers look up the part under the pointer, swap the up and down faces and emit the events.
 * paintEvent decides nothing about state; it draws what the flags left by the others say.
 */
#include "controls/zel_button.h"

#include "controls/arrow_glyphs.h"
#include "platform/twips.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr double k_px = k_twips_per_pixel; // one screen pixel in twips
constexpr double k_hover_margin = 90;      // twips from each edge

// The designed caption font; a stored design brings its own.
QFont designed_font()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.6);
    f.setBold(true);
    return f;
}

QRect to_pixels(const QRectF &twips)
{
    return QRect(Twips_To_Pixels(twips.left()), Twips_To_Pixels(twips.top()),
                 Twips_To_Pixels(twips.width()), Twips_To_Pixels(twips.height()));
}

QPointF to_twips(const QPointF &pixels)
{
    return QPointF(pixels.x() * k_px, pixels.y() * k_px);
}

} // namespace

ZelButton::ZelButton(QWidget *parent) : Zel_Control(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and Check could not follow
    // the hover.
    setMouseTracking(true);
    caption_font_ = shadow_font_ = designed_font();
    layout_step(true);
}

double ZelButton::width_twips() const
{
    return Pixels_To_Twips(width());
}

double ZelButton::height_twips() const
{
    return Pixels_To_Twips(height());
}

// The caption labels size themselves to their text: the widest line by the
// height of its lines; the access-key ampersand takes no room.
QSizeF ZelButton::caption_size(const QFont &font) const
{
    if (Is_Arrow_Glyph(font.family(), text_))
        return Arrow_Glyph_Size(text_, font) * k_px;
    QString shown;
    for (int i = 0; i < text_.size(); ++i) {
        // An ampersand is dropped and the character after it is kept without being tested: "&New"
        // measures as "New", "A&&B" as "A&B", and one at the end counts for nothing.
        if (text_[i] == QLatin1Char('&')) {
            if (++i == text_.size())
                break;
        }
        shown += text_[i];
    }
    const QFontMetrics fm(font);
    const QStringList lines = shown.split(QLatin1Char('\n'));
    int w = 0;
    for (const QString &line : lines)
        w = qMax(w, fm.horizontalAdvance(line));
    // Splitting an empty text still gives one empty line, so the size is then zero wide and one
    // line high.
    return QSizeF(w * k_px, double(fm.height()) * lines.size() * k_px);
}

QRectF ZelButton::Caption_Rect() const
{
    // The corner is stored but the size is measured on each call, so a longer text set later grows
    // to the right from the same corner until layout_step places it anew.
    return QRectF(caption_pos_, caption_size(caption_font_));
}

QRectF ZelButton::Shadow_Rect() const
{
    return QRectF(shadow_pos_, caption_size(shadow_font_));
}

QRectF ZelButton::Icon_Rect() const
{
    return QRectF(icon_left_, icon_top_place_, icon_w_, icon_h_);
}

ZelButton::Face ZelButton::Face_Shown() const
{
    if (dis_shown_)
        return Face_Disabled;
    if (down_shown_)
        return Face_Down;
    return Face_Up;
}

// Placing the parts. Runs on a resize (with the faces) and when TType,
// TAlignH or TAlignV is set or the design is loaded (without them); nothing
// else moves the caption.
void ZelButton::layout_step(bool size_faces)
{
    const double w = width_twips(), h = height_twips();
    // 15 twips short of the control each way, so a strip at the right and bottom belongs to no
    // face and answers as Part_Surface unless another part covers it.
    if (size_faces)
        faces_ = QRectF(0, 0, w - 15, h - 15);
    icon_w_ = icon_width_;
    icon_h_ = icon_height_;
    const QSizeF cs = caption_size(caption_font_);
    // talign_v_ moves the caption sideways and talign_h_ moves it down, each as a share of the
    // free room: 0.5 of a width of 1500 with a caption of 600 puts it at 450, and 1 puts it flush
    // with the far edge.
    caption_pos_ =
        QPointF(Number_Of(talign_v_) * (w - cs.width()), Number_Of(talign_h_) * (h - cs.height()));
    icon_left_ = (w - icon_w_) / 2;
    // This centred top holds only for a hidden icon; for a visible one Showw, which has to run
    // last, puts icon_top_ in its place.
    icon_top_place_ = (h - icon_h_) / 2;
    Showw();
}

void ZelButton::place_shadow(double dx, double dy)
{
    // Measured from the caption, so caption_pos_ must be set first.
    shadow_pos_ = caption_pos_ + QPointF(dx, dy);
    shadow_shown_ = true;
}

void ZelButton::Showw()
{
    if (icon_visible_) {
        icon_shown_ = true;
        icon_top_place_ = icon_top_;
    } else {
        icon_shown_ = false;
    }
    if (text_visible_) {
        switch (text_shadow_) {
        case 0:
            // A disabled button without a shadow still needs its grey caption:
            // it stands where the caption would.
            if (disabled_)
                place_shadow(0, 0);
            else
                shadow_shown_ = false;
            break;
        case 1:
            place_shadow(k_px, k_px);
            break;
        case 2:
            place_shadow(2 * k_px, 2 * k_px);
            break;
        case 3:
            place_shadow(-k_px, -k_px);
            break;
        case 4:
            place_shadow(-2 * k_px, -2 * k_px);
            break;
        default:
            break; // the shadow stays as it was
        }
        // On a disabled button the coloured caption gives way to the shadow label, which then acts
        // as the grey caption.
        caption_shown_ = !disabled_;
    } else {
        caption_shown_ = false;
        shadow_shown_ = false;
    }
    update();
}

void ZelButton::apply_disabled_look()
{
    // One face flag is left on either way, since paintEvent draws each face whose flag is set.
    if (disabled_) {
        up_shown_ = down_shown_ = false;
        dis_shown_ = true;
        // The painted colour is held apart from shadow_color_, so enabling the button can bring
        // the set colour back.
        shadow_label_colour_ = k_light_grey;
        caption_shown_ = false;
        if (text_visible_) {
            // Without a shadow the grey label takes the caption's own place; with one it keeps its
            // offset.
            if (text_shadow_ == 0)
                shadow_pos_ = caption_pos_;
            shadow_shown_ = true;
        }
    } else {
        up_shown_ = true;
        down_shown_ = dis_shown_ = false;
        shadow_label_colour_ = shadow_color_;
        if (text_visible_) {
            caption_shown_ = true;
            if (text_shadow_ != 0)
                shadow_shown_ = true;
            else
                shadow_shown_ = false;
        }
    }
    update();
}

void ZelButton::Check(int button, int shift, float x, float y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    if (disabled_)
        return;
    const double w = width_twips(), h = height_twips();
    // Inside by 90 twips on each side: for a button of 1500 by 450 that is x from 90 to 1410 and y
    // from 90 to 360.
    const int on = x >= k_hover_margin && y >= k_hover_margin && x <= w - k_hover_margin &&
                   y <= h - k_hover_margin;
    // border_ also holds the Border property, and at 1 paintEvent frames the up face. Comparing
    // first avoids a repaint on each mouse move.
    if (border_ != on) {
        border_ = on;
        update();
    }
}

// Font setters: both captions take the change. Qt substitutes a family it
// does not have, so a font is never refused here.
void ZelButton::Set_Font(const QFont &font)
{
    caption_font_ = shadow_font_ = font;
    Mark_Changed(QStringLiteral("Font"));
    Showw();
}

void ZelButton::Set_FontBold(bool on)
{
    caption_font_.setBold(on);
    shadow_font_.setBold(on);
    Mark_Changed(QStringLiteral("FontBold"));
    Showw();
}

void ZelButton::Set_FontItalic(bool on)
{
    caption_font_.setItalic(on);
    shadow_font_.setItalic(on);
    Mark_Changed(QStringLiteral("FontItalic"));
    Showw();
}

void ZelButton::Set_FontName(const QString &name)
{
    caption_font_.setFamily(name);
    shadow_font_.setFamily(name);
    Mark_Changed(QStringLiteral("FontName"));
    Showw();
}

void ZelButton::Set_FontSize(float points)
{
    // QFont takes only sizes above zero; another value changes nothing and leaves the design
    // unmarked.
    if (points <= 0)
        return;
    caption_font_.setPointSizeF(points);
    shadow_font_.setPointSizeF(points);
    Mark_Changed(QStringLiteral("FontSize"));
    Showw();
}

void ZelButton::Set_Disabled(bool on)
{
    disabled_ = on;
    apply_disabled_look();
    Mark_Changed(QStringLiteral("Disabled"));
}

void ZelButton::Set_iconWidth(int twips)
{
    icon_width_ = twips;
    icon_w_ = icon_width_;
    icon_h_ = icon_height_;
    icon_left_ = (width_twips() - icon_w_) / 2;
    icon_top_place_ = (height_twips() - icon_h_) / 2;
    Mark_Changed(QStringLiteral("IconWidth"));
    Showw();
}

void ZelButton::Set_iconHeight(int twips)
{
    icon_height_ = twips;
    icon_w_ = icon_width_;
    icon_h_ = icon_height_;
    icon_left_ = (width_twips() - icon_w_) / 2;
    icon_top_place_ = (height_twips() - icon_h_) / 2;
    Mark_Changed(QStringLiteral("IconHeight"));
    Showw();
}

void ZelButton::Set_UpPicture(const QPixmap &picture)
{
    up_picture_ = picture;
    Mark_Changed(QStringLiteral("UpPicture"));
    Showw();
}

void ZelButton::Set_DownPicture(const QPixmap &picture)
{
    down_picture_ = picture;
    Mark_Changed(QStringLiteral("DownPicture"));
    Showw();
}

void ZelButton::Set_DisPicture(const QPixmap &picture)
{
    dis_picture_ = picture;
    Mark_Changed(QStringLiteral("DisPicture"));
    update();
}

void ZelButton::Set_IconPicture(const QPixmap &picture)
{
    icon_picture_ = picture;
    Mark_Changed(QStringLiteral("IconPicture"));
    Showw();
}

void ZelButton::Set_TType(const QVariant &value)
{
    ttype_ = value;
    // Back to the up look, even while Disabled stays set.
    caption_shown_ = true;
    up_shown_ = true;
    down_shown_ = dis_shown_ = false;
    layout_step(false);
    Showw();
    Mark_Changed(QStringLiteral("TType"));
}

void ZelButton::Set_Border(int style)
{
    border_ = style;
    Mark_Changed(QStringLiteral("Border"));
    Showw();
}

void ZelButton::Set_TAlignH(const QVariant &value)
{
    talign_h_ = value;
    layout_step(false);
    Mark_Changed(QStringLiteral("TAlignH"));
}

void ZelButton::Set_TAlignV(const QVariant &value)
{
    talign_v_ = value;
    layout_step(false);
    Mark_Changed(QStringLiteral("TAlignV"));
}

void ZelButton::Set_TextShadow(int value)
{
    text_shadow_ = value;
    Showw();
    Mark_Changed(QStringLiteral("TextShadow"));
    Showw();
}

void ZelButton::Set_Text(const QString &text)
{
    text_ = text;
    Mark_Changed(QStringLiteral("Text"));
    Showw();
}

void ZelButton::Set_ForeColor(quint32 colour)
{
    fore_color_ = colour;
    Mark_Changed(QStringLiteral("ForeColor"));
    Showw();
}

void ZelButton::Set_ShadowColor(quint32 colour)
{
    shadow_color_ = colour;
    shadow_label_colour_ = colour;
    Mark_Changed(QStringLiteral("ShadowColor"));
    Showw();
}

void ZelButton::Set_IconTop(int twips)
{
    icon_top_ = twips;
    Mark_Changed(QStringLiteral("IconTop"));
    Showw();
}

void ZelButton::Set_IconVisible(bool on)
{
    icon_visible_ = on;
    Mark_Changed(QStringLiteral("IconVisible"));
    Showw();
}

void ZelButton::Set_TextVisible(bool on)
{
    text_visible_ = on;
    Mark_Changed(QStringLiteral("TextVisible"));
    Showw();
}

void ZelButton::Read_Properties(const Property_Bag &bag)
{
    const QFont ambient = Ambient_Font();
    // The whole font is read first and the single settings are laid over it: a bold Font without a
    // FontBold key comes out not bold. A FontSize of zero or below leaves the size that Font
    // brought.
    for (QFont *f : {&caption_font_, &shadow_font_}) {
        *f = bag.read_font(QStringLiteral("Font"), ambient);
        f->setBold(bag.read_bool(QStringLiteral("FontBold"), false));
        f->setItalic(bag.read_bool(QStringLiteral("FontItalic"), false));
        f->setFamily(bag.read_text(QStringLiteral("FontName"), QStringLiteral("Verdana")));
        const double size = bag.read_double(QStringLiteral("FontSize"), 14);
        if (size > 0)
            f->setPointSizeF(size);
    }
    // The fields are filled directly, not through the setters, so loading does not mark the design
    // as changed or lay out the parts time after time.
    up_picture_ = bag.read_picture(QStringLiteral("UpPicture"));
    down_picture_ = bag.read_picture(QStringLiteral("DownPicture"));
    dis_picture_ = bag.read_picture(QStringLiteral("DisPicture"));
    icon_picture_ = bag.read_picture(QStringLiteral("IconPicture"));
    text_shadow_ = bag.read_int(QStringLiteral("TextShadow"), 0);
    disabled_ = bag.read_bool(QStringLiteral("Disabled"), false);
    text_ = bag.read_text(QStringLiteral("Text"), QStringLiteral("Text"));
    ttype_ = bag.read(QStringLiteral("TType"), 0);
    border_ = bag.read_int(QStringLiteral("Border"), 0);
    icon_height_ = bag.read_int(QStringLiteral("IconHeight"), 300);
    // The spelling differs from the IconWidth written below; the bag matches keys without regard
    // to case.
    icon_width_ = bag.read_int(QStringLiteral("iconWidth"), 300);
    talign_h_ = bag.read(QStringLiteral("TAlignH"), 0.5);
    talign_v_ = bag.read(QStringLiteral("TAlignV"), 0.5);
    fore_color_ = bag.read_colour(QStringLiteral("ForeColor"), 0);
    shadow_color_ = bag.read_colour(QStringLiteral("ShadowColor"), 0xFFFFFF);
    shadow_label_colour_ = shadow_color_;
    layout_step(false);
    faces_ = QRectF(0, 0, width_twips() - 15, height_twips() - 15);
    icon_top_ = bag.read_int(QStringLiteral("IconTop"), 0);
    icon_visible_ = bag.read_bool(QStringLiteral("IconVisible"), false);
    text_visible_ = bag.read_bool(QStringLiteral("TextVisible"), true);
    // layout_step has already run Showw, but with the old icon top and visibility settings; this
    // run applies the ones just read.
    Showw();
    // A design stored disabled shows the whole disabled look at once.
    if (disabled_)
        apply_disabled_look();
}

void ZelButton::Write_Properties(Property_Bag &bag) const
{
    // The setters change both fonts alike, so the caption's font speaks for the shadow's. Defaults
    // here must match Read_Properties, because a value equal to its default is left out.
    bag.write(QStringLiteral("Font"), caption_font_, Ambient_Font());
    bag.write(QStringLiteral("FontBold"), caption_font_.bold(), false);
    bag.write(QStringLiteral("FontItalic"), caption_font_.italic(), false);
    bag.write(QStringLiteral("FontName"), caption_font_.family(), QStringLiteral("Verdana"));
    // A font sized in pixels reports -1 here, which the reader passes over in favour of the size
    // in Font.
    bag.write(QStringLiteral("FontSize"), caption_font_.pointSizeF(), 14.0);
    bag.write(QStringLiteral("UpPicture"), Picture_Value(up_picture_), QVariant());
    bag.write(QStringLiteral("DownPicture"), Picture_Value(down_picture_), QVariant());
    bag.write(QStringLiteral("DisPicture"), Picture_Value(dis_picture_), QVariant());
    bag.write(QStringLiteral("IconPicture"), Picture_Value(icon_picture_), QVariant());
    bag.write(QStringLiteral("TType"), ttype_, 0);
    bag.write(QStringLiteral("Border"), border_, 0);
    bag.write(QStringLiteral("Disabled"), disabled_, false);
    bag.write(QStringLiteral("IconWidth"), icon_width_, 300);
    bag.write(QStringLiteral("IconHeight"), icon_height_, 300);
    bag.write(QStringLiteral("TAlignH"), talign_h_, 0.5);
    bag.write(QStringLiteral("TAlignV"), talign_v_, 0.5);
    bag.write(QStringLiteral("TextShadow"), text_shadow_, 0);
    bag.write(QStringLiteral("Text"), text_, QStringLiteral("Text"));
    bag.write(QStringLiteral("ForeColor"), fore_color_, 0u);
    bag.write(QStringLiteral("ShadowColor"), shadow_color_, 0xFFFFFFu);
    bag.write(QStringLiteral("IconTop"), icon_top_, 0);
    bag.write(QStringLiteral("IconVisible"), icon_visible_, false);
    bag.write(QStringLiteral("TextVisible"), text_visible_, true);
}

// Gives the rectangle whose corner is the origin of the coordinates MouseMove reports; the surface
// stands for the whole button.
QRectF ZelButton::part_rect(Part part) const
{
    switch (part) {
    case Part_Caption:
        return Caption_Rect();
    case Part_Shadow:
        return Shadow_Rect();
    case Part_Icon:
        return Icon_Rect();
    case Part_Up:
    case Part_Down:
        return faces_;
    case Part_Surface:
        break;
    }
    return QRectF(0, 0, width_twips(), height_twips());
}

// The topmost visible part under the point; the disabled face takes no
// mouse, so there the surface answers.
ZelButton::Part ZelButton::part_at(QPointF p) const
{
    // Left and top edges belong to a part, right and bottom do not, so parts that touch share no
    // point. The tests below run in the reverse of the painting order, to find what is on top.
    const auto inside = [&p](const QRectF &r) {
        return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
    };
    if (caption_shown_ && inside(Caption_Rect()))
        return Part_Caption;
    if (shadow_shown_ && inside(Shadow_Rect()))
        return Part_Shadow;
    if (icon_shown_ && inside(Icon_Rect()))
        return Part_Icon;
    if (up_shown_ && inside(faces_))
        return Part_Up;
    if (down_shown_ && inside(faces_))
        return Part_Down;
    return Part_Surface;
}

void ZelButton::mousePressEvent(QMouseEvent *event)
{
    // Accepted even when disabled, or Qt would pass the press on to the parent widget.
    event->accept();
    if (disabled_)
        return;
    const QPointF p = to_twips(event->position());
    const int button = Button_Code(event->button());
    const int shift = Shift_Code(event->modifiers());
    // The first button pressed fixes the part; a second one pressed meanwhile does not change it.
    if (!pressing_)
        pressed_part_ = part_at(p);
    pressing_ = true;
    // The surface reports where it was pressed and keeps its face. The other parts switch to the
    // down face and report 0, 0.
    if (pressed_part_ == Part_Surface) {
        Q_EMIT MouseDown(button, shift, float(p.x()), float(p.y()));
        return;
    }
    up_shown_ = false;
    down_shown_ = true;
    update();
    Q_EMIT MouseDown(button, shift, 0, 0);
    if (pressed_part_ == Part_Shadow) {
        const QPointF r = p - shadow_pos_;
        border_ = r.x() >= 0 && r.x() <= width_twips() && r.y() >= 0 && r.y() <= height_twips();
        update();
    }
}

void ZelButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!pressing_)
        return;
    // Comes before the disabled test, so that a button disabled during the press does not stay in
    // the pressing state. With two mouse buttons down, the first release leaves it set.
    if (event->buttons() == Qt::NoButton)
        pressing_ = false;
    if (disabled_)
        return;
    const QPointF p = to_twips(event->position());
    const int button = Button_Code(event->button());
    const int shift = Shift_Code(event->modifiers());
    if (pressed_part_ == Part_Surface) {
        Q_EMIT MouseUp(button, shift, float(p.x()), float(p.y()));
        return;
    }
    // No check is made that the pointer is still on the button: MouseUp comes wherever the press
    // ends.
    up_shown_ = true;
    down_shown_ = false;
    update();
    Q_EMIT MouseUp(button, shift, 0, 0);
}

void ZelButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = to_twips(event->position());
    // While a button is held the pressed part keeps the mouse.
    const Part part = pressing_ ? pressed_part_ : part_at(p);
    // Coordinates are relative to the part: with the caption at 450, 150 a pointer at 700, 200
    // reports 250, 50.
    const QPointF at = part == Part_Surface ? p : p - part_rect(part).topLeft();
    const int button = Button_Code(event->buttons());
    const int shift = Shift_Code(event->modifiers());
    Q_EMIT MouseMove(button, shift, float(at.x()), float(at.y()));
    Check(button, shift, float(at.x()), float(at.y()));
}

void ZelButton::keyPressEvent(QKeyEvent *event)
{
    // Space, Return and Enter act as a click by way of MouseUp alone, with 0 for the button; the
    // faces do not change.
    const bool click_key = event->text() == QLatin1String(" ") || event->key() == Qt::Key_Return ||
                           event->key() == Qt::Key_Enter;
    if (!click_key) {
        Zel_Control::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!disabled_)
        Q_EMIT MouseUp(0, 0, 0, 0);
}

void ZelButton::focusOutEvent(QFocusEvent *event)
{
    border_ = 0;
    update();
    Zel_Control::focusOutEvent(event);
}

void ZelButton::showEvent(QShowEvent *event)
{
    Zel_Control::showEvent(event);
    // Spontaneous events come from the window system, such as a restore from minimised; only a
    // showing by the program is reported.
    if (!event->spontaneous() && !disabled_)
        Q_EMIT Show();
}

void ZelButton::resizeEvent(QResizeEvent *event)
{
    Zel_Control::resizeEvent(event);
    layout_step(true);
}

namespace {

// The colour of a face picture drawn into `face` where `area` (both in the
// button's pixels) lies on it; white where no picture is drawn.
QColor face_colour(const QPixmap &picture, const QRect &face, const QRectF &area)
{
    if (picture.isNull() || face.isEmpty())
        return Qt::white;
    // Scales from face to picture pixels: a picture 200 wide on a face 100 wide gives 2, so an
    // area from 40 to 60 reads the columns from 80 up to 120.
    const double sx = picture.width() / double(face.width());
    const double sy = picture.height() / double(face.height());
    const QRect in_picture =
        QRectF((area.left() - face.left()) * sx, (area.top() - face.top()) * sy, area.width() * sx,
               area.height() * sy)
            .toAlignedRect()
            .intersected(picture.rect());
    // Also keeps the divisor n below from being zero.
    if (in_picture.isEmpty())
        return Qt::white;
    const QImage part = picture.copy(in_picture).toImage().convertToFormat(QImage::Format_RGB32);
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const QRgb c = part.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    const qint64 n = qint64(part.width()) * part.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

} // namespace

void ZelButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRect face = to_pixels(faces_);
    const auto draw_face = [&](const QPixmap &pm, bool framed) {
        if (!pm.isNull())
            p.drawPixmap(face, pm);
        if (framed) {
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            p.drawRect(face.adjusted(0, 0, -1, -1));
        }
    };
    if (dis_shown_)
        draw_face(dis_picture_, false);
    if (down_shown_)
        draw_face(down_picture_, true);
    // The up face is framed only while border_ is 1; the down face above has its frame in any case
    // and the disabled face none.
    if (up_shown_)
        draw_face(up_picture_, border_ == 1);
    if (icon_shown_ && !icon_picture_.isNull())
        p.drawPixmap(to_pixels(Icon_Rect()), icon_picture_);
    // The mnemonic flag hides the ampersand, as caption_size assumes. Rounding twips to pixels can
    // leave the box a little small, so text may run past it.
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip;
    if (Is_Arrow_Glyph(caption_font_.family(), text_)) {
        // The drawn arrow of the symbol font takes no offset shadow: beside a
        // triangle it reads as a bar ("|>"). It keeps its colour where that
        // stands out from the face, else it is black or white.
        const QPainterPath arrow =
            Arrow_Glyph_Path(text_, caption_font_, to_pixels(Caption_Rect()));
        p.setRenderHint(QPainter::Antialiasing);
        if (caption_shown_) {
            const QPixmap &shown = down_shown_ ? down_picture_ : up_picture_;
            p.fillPath(arrow, Legible_Arrow_Colour(Ole_Colour(fore_color_),
                                                   face_colour(shown, face, arrow.boundingRect())));
        } else if (shadow_shown_) {
            p.fillPath(arrow, Ole_Colour(shadow_label_colour_));
        }
        // Ends here, or the character itself would be drawn over the arrow.
        return;
    }
    const auto caption = [&](const QFont &font, const QRectF &twips, quint32 colour) {
        p.setFont(font);
        p.setPen(Ole_Colour(colour));
        p.drawText(to_pixels(twips), flags, text_);
    };
    // The shadow goes first so that the caption lies over it.
    if (shadow_shown_)
        caption(shadow_font_, Shadow_Rect(), shadow_label_colour_);
    if (caption_shown_)
        caption(caption_font_, Caption_Rect(), fore_color_);
}
