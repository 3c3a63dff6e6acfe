/*
 * Draws and drives a drop-down list that is a single widget: closed it is one text row, and
 * opening makes the widget itself taller. items_[0] holds the text on show and the entries start
 * at index 1, so list row r shows items_[val() + r], val() being the slider's position. Choosing
 * an entry sets cur_item_, copies that entry into items_[0] and text_, and ends in draw(). draw()
 * paints into canvas_, which paintEvent() copies out before adding the arrow picture, so a change
 * to the drawn content needs draw() and not just update(). Measures stay in twips until they are
 * handed to Qt.
 */
#include "controls/zel_combo.h"

#include "controls/form_keys.h"
#include "controls/zel_slider.h"
#include "store/state/shell_state.h"
#include "platform/twips.h"
#include "store/pick_list_file.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

namespace {

constexpr quint32 k_focus_fill = 0xE8E8E8;
constexpr quint32 k_light = 0xF8FFFF;           // unfocused row, closed frame, picked text
constexpr double k_designed_slider_width = 255; // twips

double px(double twips)
{
    return twips / k_twips_per_pixel;
}

// Takes two corners, not a corner and a size.
QRectF px_rect(double x1, double y1, double x2, double y2)
{
    return QRectF(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

} // namespace

ZelCombo::ZelCombo(QWidget *parent) : Zel_Control(parent)
{
    // Both are needed for the keyboard and hover paths: StrongFocus lets Tab and clicks bring the
    // focus, and tracking delivers moves with no button held, which mouseMoveEvent() uses to move
    // the highlight.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    font_ = Ambient_Font();
    // Created before any sizing or drawing, since val(), Arrow_Rect(), resizeEvent() and draw()
    // use slider_ without a null check. The combo is its parent and so deletes it.
    slider_ = new ZELSlider(this);
    slider_->resize(Twips_To_Pixels(k_designed_slider_width), slider_->height());
    slider_->hide();
    // Every scroll repaints through this connection; scroll_to() relies on it.
    connect(slider_, &ZELSlider::Change, this, &ZelCombo::draw);
    row_height_ = hy_height() + 30;
    set_slider_range();
    slider_->Set_Val(cur_item_ - 1); // scrolled to the top, as a loaded control
    resize(width(), Row_Pixels());
}

double ZelCombo::w_twips() const
{
    return Pixels_To_Twips(width());
}

double ZelCombo::h_twips() const
{
    return Pixels_To_Twips(height());
}

// Font height in twips, the base of the row height unless DisHeight sets one.
int ZelCombo::hy_height() const
{
    return int(std::nearbyint(QFontMetrics(font_).height() * double(k_twips_per_pixel)));
}

int ZelCombo::Row_Pixels() const
{
    return Twips_To_Pixels(row_height_);
}

// Negative heights are ignored. On a visible widget a real change of size runs resizeEvent(), and
// with it draw(), before this returns.
void ZelCombo::set_height_twips(double twips)
{
    if (twips >= 0)
        resize(width(), Twips_To_Pixels(twips));
}

int ZelCombo::val() const
{
    return slider_->Val();
}

QString ZelCombo::Item(int index) const
{
    return index >= 0 && index < items_.size() ? items_[index] : QString();
}

// The top right corner, as wide as the slider and one row high, in twips. The slider sits in the
// same column below it, so the two never compete for a press.
QRectF ZelCombo::Arrow_Rect() const
{
    const double sw = Pixels_To_Twips(slider_->width());
    return QRectF(w_twips() - sw, 0, sw, row_height_);
}

// Opens its own painter on canvas_. Qt allows one painter at a time on an image, so a caller must
// have ended its own first.
void ZelCombo::outline(double x1, double y1, double x2, double y2, quint32 colour)
{
    QPainter p(&canvas_);
    p.setPen(QPen(Ole_Colour(colour), 0));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom lines at x + width and y + height. On a canvas
    // 200 pixels wide the right line would land on column 200, outside it; taking one off puts it
    // on 199.
    p.drawRect(px_rect(x1, y1, x2, y2).adjusted(0, 0, -1, -1));
    update();
}

// Left edge of a text in twips: align_ 1 is right with a 30 twip margin, 2 is centred, and other
// values give the caller's own margin. With a width of 3000 and a text of 900 that is 2070, 1050
// or align_zero.
double ZelCombo::text_left(const QString &text, int align_zero) const
{
    const double tw = QFontMetrics(font_).horizontalAdvance(text) * double(k_twips_per_pixel);
    switch (align_) {
    case 1:
        return w_twips() - tw - 30;
    case 2:
        return (w_twips() - tw) / 2;
    default:
        return align_zero;
    }
}

// Paints the whole surface into its lasting picture.
void ZelCombo::draw()
{
    // Shown by the number of entries, not by whether the list is open. In a closed control the
    // slider lies below the one row and is clipped away by the widget's edge. The test fits the
    // range: the open list has show_items_ - 1 rows for entries, so scrolling starts at
    // show_items_ entries.
    slider_->setVisible(item_count_ >= show_items_);
    // At least one pixel each way, because a painter cannot open on an empty image.
    if (canvas_.size() != size())
        canvas_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    const double w = w_twips(), h = h_twips(), rh = row_height_;
    QPainter p(&canvas_);
    p.fillRect(canvas_.rect(), Ole_Colour(back_color_));
    // The picture lies behind the text row and the whole list, however far
    // the list has unrolled.
    if (!background_.isNull())
        p.drawPixmap(QRect(QPoint(0, 0), size()), background_);
    p.fillRect(px_rect(0, 0, w - 15, rh), Ole_Colour(has_focus_ ? k_focus_fill : k_light));
    // Closed, the light frame goes under the text: a glyph that reaches
    // below the font's descent (the underscore of "PDF_A4") stays in view.
    if (list_closed_) {
        p.setPen(QPen(Ole_Colour(k_light), 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(px_rect(0, rh, w, rh).adjusted(0, 0, -1, -1));
        p.drawRect(px_rect(0, 0, w - 15, h).adjusted(0, 0, -1, -1));
    }
    p.setFont(font_);
    const QFontMetrics fm(font_);
    const auto print = [&](const QString &text, double left, double top, quint32 colour) {
        p.setPen(Ole_Colour(colour));
        // drawText() takes the baseline, so the ascent turns the row's top into it.
        p.drawText(QPointF(px(left), px(top) + fm.ascent()), text);
    };
    // Read without a range check: items_ must keep its slot 0 at all times, which is why resetting
    // the list puts in one blank string and not an empty list.
    print(items_[0], text_left(items_[0], 90), 15, fore_color_);
    const int v = val();
    // With the slider at 11, row 1 shows entry 12 and row 9 shows entry 20. Indexes past the last
    // entry leave their row blank.
    for (int i = 1; i <= show_items_; ++i) {
        const int at = v + i;
        if (at >= 0 && at < items_.size())
            print(items_[at], text_left(items_[at], 90), i * rh, fore_color_);
    }
    // The row of the current entry: entry 14 with the slider at 11 is row 3. Row 0 is the text
    // row, so a result below 1 means the entry is scrolled off above and gets no highlight; one
    // too far down is clipped by the canvas.
    const int r = cur_item_ - v;
    if (r >= 1) {
        p.fillRect(px_rect(15, r * rh, w - 15, (r + 1) * rh), Qt::black);
        if (cur_item_ < items_.size())
            print(items_[cur_item_], text_left(items_[cur_item_], 30), r * rh + 30, k_light);
        fore_color_ = 0;
    }
    // Must come before outline(), which opens another painter on canvas_.
    p.end();
    if (!list_closed_) {
        outline(0, rh, w, rh, 0);
        outline(0, 0, w - 15, h - 15, 0);
        if (parentWidget())
            parentWidget()->update(); // where the list lay
    }
    update();
}

void ZelCombo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, canvas_);
    // The arrow picture is laid over the canvas at each paint and is not part of it, so
    // Set_Image() and Set_Stretch() need only update().
    if (!image_.isNull()) {
        const QRect arrow(QPointF(px(Arrow_Rect().left()), 0).toPoint(),
                          QSize(slider_->width(), Row_Pixels()));
        if (stretch_)
            p.drawPixmap(arrow, image_);
        else
            p.drawPixmap(arrow.topLeft(), image_);
    }
}

void ZelCombo::resizeEvent(QResizeEvent *event)
{
    Zel_Control::resizeEvent(event);
    // Keep what was drawn where it still fits, as a lasting surface does.
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Ole_Colour(back_color_));
    if (!canvas_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, canvas_);
    }
    canvas_ = grown;
    const double w = w_twips(), h = h_twips();
    const int sw = slider_->width();
    // Room under the text row, less a small gap above and below. For a closed control this is
    // negative, and the slider then keeps its last height until the list opens.
    const double slider_h = h - row_height_ - 30 * G_Scale_Y;
    slider_->move(width() - sw, Twips_To_Pixels(row_height_ + 15 * G_Scale_Y));
    if (slider_h >= 0)
        slider_->resize(sw, Twips_To_Pixels(slider_h));
    draw();
    // After draw(), which would paint over these lines.
    outline(0, row_height_, w - 15, row_height_, k_light);
    outline(0, 0, w - 15, h, k_light);
}

// Opening unrolls the list in steps of 60 twips; closing makes it one row.
void ZelCombo::arrow_press()
{
    // The unrolled list reaches over sibling widgets, so it has to be on top of them.
    raise();
    update();
    if (list_closed_) {
        // The text row counts as one of show_items_. With rows of 300 twips and 10 items the
        // target is 3000, reached from 300 in 45 steps of 60, and 9 entries can be seen.
        const double target = double(row_height_) * show_items_;
        while (h_twips() < target) {
            const int before = height();
            set_height_twips(h_twips() + 60);
            if (height() <= before)
                break; // the size is held back: never loop without growing
        }
        // Set only after the unrolling, so each step is drawn with the closed control's light
        // frame and the dark frame appears once, at full height.
        list_closed_ = false;
        draw();
    } else {
        set_height_twips(row_height_);
        list_closed_ = true;
        draw();
    }
}

void ZelCombo::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const QPointF at(Pixels_To_Twips(1) * event->position().x(),
                     Pixels_To_Twips(1) * event->position().y());
    if (Arrow_Rect().contains(at)) {
        arrow_press();
        return;
    }
    // Row 3 with the slider at 11 picks entry 14. A press on a blank row past the last entry
    // leaves items_[0] as it was.
    const int row = int(std::floor(at.y() / row_height_));
    // The text row shows the chosen text, whatever the scroll: a press there
    // keeps it instead of taking an entry that is not on show.
    cur_item_ = row == 0 ? 0 : row + val();
    if (cur_item_ >= 0 && cur_item_ < items_.size())
        items_[0] = items_[cur_item_];
    text_ = items_[0];
    list_closed_ = false;
    draw();
    set_height_twips(row_height_);
    // Raised last, when the text, the current entry and the height are already those of the new
    // choice. A press on the arrow returns earlier and raises nothing.
    Q_EMIT MouseDown(Button_Code(event->button()), Shift_Code(event->modifiers()), float(at.x()),
                     float(at.y()));
}

// Moves the highlight only; items_[0] and text_ wait for a press or a key. Over the text row
// cur_item_ becomes val(), which draw() takes as no highlight.
void ZelCombo::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at(Pixels_To_Twips(1) * event->position().x(),
                     Pixels_To_Twips(1) * event->position().y());
    if (Arrow_Rect().contains(at))
        return;
    cur_item_ = int(std::floor(at.y() / row_height_)) + val();
    draw();
}

// Makes the current entry the chosen text. If cur_item_ is outside the list, the text on show
// stays and text_ is set to it.
void ZelCombo::copy_current()
{
    if (cur_item_ >= 0 && cur_item_ < items_.size())
        items_[0] = items_[cur_item_];
    text_ = items_[0];
    draw();
}

void ZelCombo::scroll_to(int value)
{
    slider_->Set_Val(value); // repaints through Change
}

// The hosting form is reached by name, as the collection, accounts and
// details forms offer it; a form without it gets nothing.
void ZelCombo::call_form_keydown(int key_code, int shift)
{
    // Climbs from the parent and stops at the first widget that takes the call, either through the
    // Form_Key_Receiver interface or as an invokable method with this exact signature. Widgets
    // further up are not told.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *form = dynamic_cast<Form_Key_Receiver *>(w)) {
            form->Form_KeyDown(key_code, shift);
            return;
        }
        if (w->metaObject()->indexOfMethod("Form_KeyDown(int,int)") >= 0) {
            QMetaObject::invokeMethod(w, "Form_KeyDown", Q_ARG(int, key_code), Q_ARG(int, shift));
            return;
        }
    }
}

// Shift+Tab is caught here because QWidget::event() uses it to move the focus and may never pass
// it to keyPressEvent(). The form hears of it first, then the base class moves the focus.
bool ZelCombo::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backtab)
        call_form_keydown(0, 1);
    return Zel_Control::event(event);
}

void ZelCombo::keyPressEvent(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // The position before this key; the tests and scroll steps below all count from it.
    const int v = val();
    const int step = show_items_ - 1;
    switch (event->key()) {
    case Qt::Key_Down:
        if (shift) {
            // Forces arrow_press() to open, even if the list is already open.
            list_closed_ = true;
            arrow_press();
            break;
        }
        if (cur_item_ < item_count_)
            ++cur_item_;
        // Entries v + 1 to v + show_items_ - 1 are in view. With 10 items and the slider at 0,
        // stepping from entry 9 to 10 fails the test, so the list scrolls to 1 and entry 10 takes
        // row 9.
        if (v < cur_item_ && cur_item_ < v + show_items_)
            copy_current();
        else {
            scroll_to(v + 1);
            copy_current();
        }
        break;
    case Qt::Key_Up:
        if (shift) {
            list_closed_ = false;
            arrow_press();
            break;
        }
        if (cur_item_ > 1)
            --cur_item_;
        // With the slider at 3, going from entry 4 to 3 leaves the view; scrolling to 2 brings
        // entry 3 into row 1.
        if (v < cur_item_ && cur_item_ < v + show_items_)
            copy_current();
        else {
            scroll_to(v - 1);
            copy_current();
        }
        break;
    case Qt::Key_PageDown:
        // The bound keeps cur_item_ + step inside the list. With 20 entries and 10 items, entry 5
        // moves to 14 and the slider from 0 to 9, so the highlight stays on row 5. From entry 11
        // on only the view may still move.
        if (cur_item_ < item_count_ - show_items_ + 1) {
            cur_item_ += step;
            copy_current();
        }
        if (v < cur_item_ && cur_item_ < v + step)
            copy_current();
        else {
            scroll_to(v + step);
            copy_current();
        }
        break;
    case Qt::Key_PageUp:
        // The reverse of page down: entry 14 with the slider at 9 goes back to entry 5 and slider
        // 0. Entries up to step have no full page above them and stay.
        if (cur_item_ > step) {
            cur_item_ -= step;
            copy_current();
        }
        if (v < cur_item_ && cur_item_ < v + step)
            copy_current();
        else {
            scroll_to(v - step);
            copy_current();
        }
        break;
    case Qt::Key_Space:
        if (cur_item_ >= 0 && cur_item_ < items_.size())
            items_[0] = items_[cur_item_];
        text_ = items_[0];
        list_closed_ = false;
        draw();
        set_height_twips(row_height_);
        call_form_keydown(40, 0);
        // Left unaccepted, so Qt also offers the key to the parent widget, besides the call just
        // made.
        event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The number at the start of the tag is the key code handed to the form: "17;x" sends 17.
        // A tag without a leading number, or with zero, a negative or one too large for an int,
        // sends nothing.
        static const QRegularExpression lead(QStringLiteral("^\\s*[+-]?\\d+"));
        const auto m = lead.match(my_tag_);
        const int n = m.hasMatch() ? m.captured(0).trimmed().toInt() : 0;
        if (n > 0)
            call_form_keydown(n, 0);
        event->ignore();
        return;
    }
    default:
        // No search by typed letters; the key goes on to the form.
        Zel_Control::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ZelCombo::focusInEvent(QFocusEvent *event)
{
    Zel_Control::focusInEvent(event);
    raise();
    has_focus_ = true;
    // With G_Combo_Open on, gaining the focus unrolls the list; the flag is set first so that
    // arrow_press() opens and does not toggle.
    if (G_Combo_Open) {
        list_closed_ = true;
        arrow_press();
    }
    draw();
}

void ZelCombo::focusOutEvent(QFocusEvent *event)
{
    Zel_Control::focusOutEvent(event);
    lower();
    update();
    has_focus_ = false;
    if (G_Combo_Open) {
        list_closed_ = false;
        arrow_press();
    }
    // Also rolls up a list opened by hand while G_Combo_Open is off. The flag goes first, so the
    // redraw caused by the new height already has the closed look.
    list_closed_ = true;
    draw();
    set_height_twips(row_height_);
    // Last, since the redraws above would wipe these lines.
    outline(0, row_height_, w_twips(), row_height_, k_light);
    outline(0, 0, w_twips() - 15, h_twips() - 15, k_light);
}

// Position 0 puts entry 1 in row 1. With 20 entries and 10 items the maximum is 11, where rows 1
// to 9 show entries 12 to 20, and a page is 9. Short lists give a maximum of zero or less, and
// draw() hides the slider for them. Call it after a change of item_count_ or show_items_.
void ZelCombo::set_slider_range()
{
    slider_->Set_LargeChange(show_items_ - 1);
    slider_->Set_MaxVal(item_count_ - show_items_ + 1);
    slider_->Set_MinVal(0);
    slider_->Set_SmallChange(1);
}

// A file that cannot be read leaves the list empty.
void ZelCombo::read_list(const QString &path)
{
    // The extension is compared without regard to case; other files are not opened.
    if (!path.right(4).toUpper().endsWith(QLatin1String(".ZEL"))) {
        item_count_ = 0;
        return;
    }
    QStringList entries;
    Read_Pick_List(path, &entries);
    // The blank in front keeps slot 0 for the text row and gives entry n the index n. The slider's
    // range is left to the caller.
    items_ = QStringList{QString()} + entries;
    item_count_ = int(entries.size());
}

void ZelCombo::Set_FileName(const QString &path)
{
    file_name_ = path;
    Mark_Changed(QStringLiteral("FileName"));
    read_list(path);
    set_slider_range();
    Mark_Changed(QStringLiteral("ListItems"));
    draw();
}

void ZelCombo::Set_Image(const QPixmap &picture)
{
    image_ = picture;
    Mark_Changed(QStringLiteral("Image"));
    update();
}

void ZelCombo::Set_Stretch(bool on)
{
    stretch_ = on;
    Mark_Changed(QStringLiteral("Stretch"));
    update();
}

void ZelCombo::Set_Text(const QString &text)
{
    text_ = text;
    // The text need not be one of the entries. cur_item_ stays where it was, so the next Down or
    // Up continues from the old entry.
    items_[0] = text;
    Mark_Changed(QStringLiteral("Text"));
    set_height_twips(row_height_);
    draw();
}

void ZelCombo::Set_Align(int value)
{
    align_ = value;
    Mark_Changed(QStringLiteral("Align"));
    draw();
}

void ZelCombo::Set_ShowItems(int value)
{
    // A set DisHeight holds the control to a single row, whatever value is asked for.
    show_items_ = dis_height_ > 0 ? 1 : value;
    Mark_Changed(QStringLiteral("ShowItems"));
    set_slider_range();
    update();
}

void ZelCombo::Clear()
{
    // Keeps the blank slot 0 that draw() reads. The slider's range is set again by the next
    // AddItem() or Set_FileName().
    items_ = QStringList{QString()};
    item_count_ = 0;
    file_name_.clear();
    draw();
}

// Appends at index item_count_, after raising the count, and scrolls back to the top. The first
// entry after Clear() makes the count 1 and goes to items_[1], leaving the text row alone.
void ZelCombo::AddItem(const QString &F_AddedItem)
{
    ++item_count_;
    while (items_.size() <= item_count_)
        items_ << QString();
    items_[item_count_] = F_AddedItem;
    slider_->Set_MaxVal(item_count_ - show_items_ + 1);
    slider_->Set_Val(0);
    slider_->Set_MinVal(0);
    slider_->Set_SmallChange(1);
    // Pages by a tenth of the range here, and by at least 2: 200 entries with 10 items give a
    // maximum of 191 and a page of 19.
    slider_->Set_LargeChange(qMax(2, int(std::floor(slider_->MaxVal() / 10.0))));
    draw();
}

// Stores the value only; unlike AddItem() it puts nothing into the list.
void ZelCombo::Set_AddedItem(const QString &text)
{
    added_item_ = text;
    Mark_Changed(QStringLiteral("AddedItem"));
    draw();
}

void ZelCombo::Set_Enabled(bool on)
{
    setEnabled(on);
    Mark_Changed(QStringLiteral("Enabled"));
    // The text colour doubles as the enabled look, so this replaces a ForeColor set earlier. The
    // canvas takes it at the next draw().
    fore_color_ = on ? 0 : k_light_grey;
}

void ZelCombo::Set_BackColor(quint32 colour)
{
    // Not drawn here; the colour shows from the next draw() on.
    back_color_ = colour;
    Mark_Changed(QStringLiteral("BackColor"));
}

void ZelCombo::Set_ForeColor(quint32 colour)
{
    fore_color_ = colour;
    Mark_Changed(QStringLiteral("ForeColor"));
}

void ZelCombo::Set_Font(const QFont &font)
{
    font_ = font;
    Mark_Changed(QStringLiteral("Font"));
    // DisHeight wins over the font's own height. A font 240 twips high gives rows of 270; with
    // DisHeight at 300 they stay at 330 whatever the font. The widget's own height is not changed
    // here.
    row_height_ = (dis_height_ > 0 ? dis_height_ : hy_height()) + 30;
    draw();
}

void ZelCombo::Set_FontName(const QString &name)
{
    font_.setFamily(name);
    Mark_Changed(QStringLiteral("FontName"));
    row_height_ = (dis_height_ > 0 ? dis_height_ : hy_height()) + 30;
    draw();
}

void ZelCombo::Set_FontSize(float points)
{
    // Qt accepts only point sizes above zero, so others leave the font's size alone.
    if (points > 0)
        font_.setPointSizeF(points);
    Mark_Changed(QStringLiteral("FontSize"));
    row_height_ = (dis_height_ > 0 ? dis_height_ : hy_height()) + 30;
    draw();
}

void ZelCombo::Set_FontBold(bool on)
{
    font_.setBold(on);
    Mark_Changed(QStringLiteral("FontBold"));
    row_height_ = (dis_height_ > 0 ? dis_height_ : hy_height()) + 30;
    draw();
}

void ZelCombo::Set_FontItalic(bool on)
{
    font_.setItalic(on);
    Mark_Changed(QStringLiteral("FontItalic"));
    row_height_ = (dis_height_ > 0 ? dis_height_ : hy_height()) + 30;
    draw();
}

// This and the picture properties that follow live in the slider, with no copy here. The setters
// still mark the change on the combo, because it is the combo that writes them to its bag.
QPixmap ZelCombo::UpperUpPic() const
{
    return slider_->UpperUpPic();
}

void ZelCombo::Set_UpperUpPic(const QPixmap &picture)
{
    slider_->Set_UpperUpPic(picture);
    Mark_Changed(QStringLiteral("UpperUpPic"));
}

QPixmap ZelCombo::UpperDownPic() const
{
    return slider_->UpperDownPic();
}

void ZelCombo::Set_UpperDownPic(const QPixmap &picture)
{
    slider_->Set_UpperDownPic(picture);
    Mark_Changed(QStringLiteral("UpperDownPic"));
}

QPixmap ZelCombo::LowerUpPic() const
{
    return slider_->LowerUpPic();
}

void ZelCombo::Set_LowerUpPic(const QPixmap &picture)
{
    slider_->Set_LowerUpPic(picture);
    Mark_Changed(QStringLiteral("LowerUpPic"));
}

QPixmap ZelCombo::LowerDownPic() const
{
    return slider_->LowerDownPic();
}

void ZelCombo::Set_LowerDownPic(const QPixmap &picture)
{
    slider_->Set_LowerDownPic(picture);
    Mark_Changed(QStringLiteral("LowerDownPic"));
}

QPixmap ZelCombo::SliderUpPic() const
{
    return slider_->SliderUpPic();
}

void ZelCombo::Set_SliderUpPic(const QPixmap &picture)
{
    slider_->Set_SliderUpPic(picture);
    Mark_Changed(QStringLiteral("SliderUpPic"));
}

QPixmap ZelCombo::SliderDownPic() const
{
    return slider_->SliderDownPic();
}

void ZelCombo::Set_SliderDownPic(const QPixmap &picture)
{
    slider_->Set_SliderDownPic(picture);
    Mark_Changed(QStringLiteral("SliderDownPic"));
}

QPixmap ZelCombo::BackPic() const
{
    return slider_->BackPic();
}

void ZelCombo::Set_BackPic(const QPixmap &picture)
{
    slider_->Set_BackPic(picture);
    Mark_Changed(QStringLiteral("BackPic"));
}

int ZelCombo::slider_Width() const
{
    return slider_->slider_Width();
}

void ZelCombo::Set_slider_Width(int twips)
{
    slider_->Set_slider_Width(twips);
    Mark_Changed(QStringLiteral("slider_Width"));
}

void ZelCombo::Set_BackGround(const QPixmap &picture)
{
    background_ = picture;
    Mark_Changed(QStringLiteral("BackGround"));
}

// A positive height replaces the font's as the base of the row and cuts the list to one row. Zero
// or less goes back to the font's height but leaves show_items_ as it is; Set_ShowItems() can then
// raise it again.
void ZelCombo::Set_DisHeight(int twips)
{
    dis_height_ = twips;
    Mark_Changed(QStringLiteral("DisHeight"));
    int base = hy_height();
    if (twips > 0) {
        show_items_ = 1;
        base = twips;
    }
    row_height_ = base + 60;
}

void ZelCombo::Set_MyTag(const QString &tag)
{
    my_tag_ = tag;
    Mark_Changed(QStringLiteral("MyTag"));
}

// Fills the fields directly, without the setters, so loading marks nothing as changed. The order
// matters: the font and DisHeight come before the row height, and the entries before the slider's
// range.
void ZelCombo::Read_Properties(const Property_Bag &bag)
{
    align_ = bag.read_int(QStringLiteral("Align"), 0);
    const QString name = bag.read_text(QStringLiteral("FontName"), QStringLiteral("Verdana"));
    back_color_ = bag.read_colour(QStringLiteral("BackColor"), 0x80FF80);
    // A stored font object replaces the name; a design with only a name keeps it.
    if (bag.contains(QStringLiteral("Font"))) {
        font_ = bag.read_font(QStringLiteral("Font"), Ambient_Font());
    } else {
        font_ = Ambient_Font();
        font_.setFamily(name);
    }
    // Applied over a stored font object too, so these keys, and FontSize when above zero, decide
    // even when Font is present.
    font_.setBold(bag.read_bool(QStringLiteral("FontBold"), false));
    font_.setItalic(bag.read_bool(QStringLiteral("FontItalic"), false));
    const double size = bag.read_double(QStringLiteral("FontSize"), 10);
    if (size > 0)
        font_.setPointSizeF(size);
    fore_color_ = bag.read_colour(QStringLiteral("ForeColor"), 0);
    image_ = bag.read_picture(QStringLiteral("Image"));
    stretch_ = bag.read_bool(QStringLiteral("Stretch"), false);
    file_name_ = bag.read_text(QStringLiteral("FileName"), QString());
    setEnabled(bag.read_bool(QStringLiteral("Enabled"), true));
    // Without a stored track the slider keeps its own.
    if (bag.contains(QStringLiteral("BackPic")))
        slider_->Set_BackPic(bag.read_picture(QStringLiteral("BackPic")));
    slider_->Set_LowerDownPic(bag.read_picture(QStringLiteral("LowerDownPic")));
    slider_->Set_SliderDownPic(bag.read_picture(QStringLiteral("SliderDownPic")));
    slider_->Set_SliderUpPic(bag.read_picture(QStringLiteral("SliderUpPic")));
    slider_->Set_UpperDownPic(bag.read_picture(QStringLiteral("UpperDownPic")));
    slider_->Set_UpperUpPic(bag.read_picture(QStringLiteral("UpperUpPic")));
    slider_->Set_LowerUpPic(bag.read_picture(QStringLiteral("LowerUpPic")));
    background_ = bag.read_picture(QStringLiteral("BackGround"));
    show_items_ = bag.read_int(QStringLiteral("ShowItems"), 10);
    dis_height_ = bag.read_int(QStringLiteral("DisHeight"), 0);
    slider_->Set_slider_Width(bag.read_int(QStringLiteral("slider_Width"), 600));
    // The key is "Tag" although the property is MyTag; Write_Properties() uses the same key, and
    // the two must stay alike.
    my_tag_ = bag.read_text(QStringLiteral("Tag"), QString());

    row_height_ = (dis_height_ > 0 ? dis_height_ : hy_height()) + 30;
    // Reset before read_list(), which leaves items_ untouched when the extension does not match.
    items_ = QStringList{QString()};
    text_.clear();
    added_item_.clear();
    item_count_ = 0;
    if (!file_name_.isEmpty())
        read_list(file_name_);
    list_closed_ = true;
    set_height_twips(hy_height() + 30);
    slider_->Set_LargeChange(show_items_ - 1);
    slider_->Set_MaxVal(item_count_ - show_items_ + 1);
    slider_->Set_MinVal(0);
    slider_->Set_SmallChange(1);
    // Puts the current entry in row 1: for entry 1 the position is 0.
    slider_->Set_Val(cur_item_ - 1);
    draw();
}

// Every key is written; the entries come back from the pick-list file.
void ZelCombo::Write_Properties(Property_Bag &bag) const
{
    bag.write(QStringLiteral("Align"), align_);
    bag.write(QStringLiteral("FontName"), font_.family());
    bag.write(QStringLiteral("BackColor"), back_color_);
    bag.write(QStringLiteral("Font"), font_);
    bag.write(QStringLiteral("FontBold"), font_.bold());
    bag.write(QStringLiteral("FontItalic"), font_.italic());
    // For a font sized in pixels Qt reports -1 here; Read_Properties() then skips the value and
    // keeps the size of the font it has.
    bag.write(QStringLiteral("FontSize"), font_.pointSizeF());
    bag.write(QStringLiteral("ForeColor"), fore_color_);
    bag.write(QStringLiteral("Image"), Picture_Value(image_));
    bag.write(QStringLiteral("Stretch"), stretch_);
    bag.write(QStringLiteral("FileName"), file_name_);
    bag.write(QStringLiteral("Enabled"), isEnabled());
    bag.write(QStringLiteral("BackPic"), Picture_Value(BackPic()));
    bag.write(QStringLiteral("LowerDownPic"), Picture_Value(LowerDownPic()));
    bag.write(QStringLiteral("SliderDownPic"), Picture_Value(SliderDownPic()));
    bag.write(QStringLiteral("SliderUpPic"), Picture_Value(SliderUpPic()));
    bag.write(QStringLiteral("UpperDownPic"), Picture_Value(UpperDownPic()));
    bag.write(QStringLiteral("UpperUpPic"), Picture_Value(UpperUpPic()));
    bag.write(QStringLiteral("LowerUpPic"), Picture_Value(LowerUpPic()));
    bag.write(QStringLiteral("BackGround"), Picture_Value(background_));
    bag.write(QStringLiteral("ShowItems"), show_items_);
    bag.write(QStringLiteral("DisHeight"), dis_height_);
    bag.write(QStringLiteral("slider_Width"), slider_Width());
    bag.write(QStringLiteral("Tag"), my_tag_);
}
