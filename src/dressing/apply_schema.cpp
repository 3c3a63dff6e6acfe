/*
 * Dresses a form and its controls from the current look settings and the picture stores.
 * Apply_Schema frames a dialog, or sizes and paints a full-screen form, and control_pass then
 * picks the dressing of a control by its kind. Input borders are drawn on the form or its status
 * bar, not on the control, so backgrounds have to be painted first or they would cover the
 * borders. The one-line text height is measured while a full-screen form is framed and handed down
 * as th. Places and sizes are worked out in twips, with design values multiplied by G_Scale_X and
 * G_Scale_Y.
 */
#include "dressing/apply_schema.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_slider.h"
#include "controls/zel_toggle.h"
#include "dressing/dialog_frame.h"
#include "dressing/emblem.h"
#include "dressing/input_border.h"
#include "dressing/pic_frames.h"
#include "dressing/picture_stores.h"
#include "dressing/raster_ops.h"
#include "dressing/schemes.h"
#include "dressing/slider_skins.h"
#include "platform/form_controls.h"
#include "platform/persistent_canvas.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

#include <algorithm>

namespace {

QPixmap pix(const QImage &img)
{
    return QPixmap::fromImage(img);
}

double tw(int pixels)
{
    return Pixels_To_Twips(pixels);
}

// Maps through every parent up to the window, so a control nested in a container still gets form
// coordinates. Callers draw on frm with the result, so frm has to be that window for the two to
// agree.
QRectF twips_geometry(const QWidget *w)
{
    // The control's place in twips of the form it lies on.
    const QWidget *form = w->window();
    const QPoint at = w->mapTo(form, QPoint(0, 0));
    return QRectF(tw(at.x()), tw(at.y()), tw(w->width()), tw(w->height()));
}

QFont make_font(const QString &name, double points, bool bold, bool italic)
{
    QFont f(name);
    // QFont accepts only sizes above zero; the floor of 1 point covers a zero setting or a very
    // small scale.
    f.setPointSizeF(qMax(1.0, points));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont data_font()
{
    // Data text is one point larger than its setting, before scaling: a size of 9 at a scale of
    // 0.5 gives 5 points.
    return make_font(G_Data_Font, (G_Data_Size + 1) * G_Scale_Y, G_Data_Bold, G_Data_Italic);
}

void set_height(QWidget *w, double twips)
{
    w->resize(w->width(), Twips_To_Pixels(twips));
}

// Input border round a control: each kind of control has the border drawn
// over its own rectangle, inset by that kind's margins (design twips, scaled).
enum class Rect_Kind { A, B, C, D, E, F };

// Works on a copy of the control's rectangle g, given in twips of target, the widget that is drawn
// on. The control itself is not moved or resized.
void input_border(QWidget *target, const QRectF &g, Rect_Kind kind)
{
    const double xs = G_Scale_X, ys = G_Scale_Y;
    double x = g.x(), y = g.y(), w = g.width(), h = g.height();
    switch (kind) {
    case Rect_Kind::A:
        y += 45 * ys, w -= 60 * xs, h -= 60 * ys;
        break;
    case Rect_Kind::B:
        // At scale 1 a box at (1000, 500) of 3000 by 300 gets a border at (1015, 530) of 2940 by
        // 210.
        x += 15 * xs, y += 30 * ys, w -= 60 * xs, h -= 90 * ys;
        break;
    case Rect_Kind::C:
        x += 15 * xs, y += 60 * ys, w -= 60 * xs, h -= 90 * ys;
        break;
    case Rect_Kind::D:
        x += 60 * xs, y += 60 * ys, w -= 105 * xs, h -= 105 * ys;
        break;
    case Rect_Kind::E:
        x += 15 * xs, y += 135 * ys, w -= 60 * xs, h -= 180 * ys;
        break;
    case Rect_Kind::F:
        x += 60 * xs, y += 60 * ys, w -= 90 * xs, h -= 90 * ys;
        break;
    }
    // Each border type owns two neighbouring pictures counted from 0: type 1 takes 0 and 1, type 3
    // takes 4 and 5.
    const int b = G_Box_Type;
    const QImage first = Store_G::Box1(2 * b - 2), second = Store_G::Box1(2 * b - 1);
    // Both halves are needed; if either picture is null the control simply goes without a border.
    if (first.isNull() || second.isNull())
        return;
    Tile_Picture(target, true, first, second, x, y, w, h);
}

// Sets the label font first, then lets one of four cases replace parts of it: dialog with the
// chosen style, dialog with the fixed default, ordinary full-screen form, or menu. The later
// setters win, so the order inside each case matters.
void dress_button(ZelButton *b, bool is_dialog, const Schema_Options &opts)
{
    // Read before any font is set. A Marlett button draws its caption as a symbol, so it keeps
    // that font name; in the label font the symbol would turn into a plain letter.
    const bool glyph = b->FontName() == QLatin1String("Marlett");
    const int s = G_Button_Style;
    auto label_font = [&] {
        if (!glyph)
            b->Set_FontName(G_Label_Font);
        b->Set_FontSize(float(G_Label_Size * G_Scale_Y));
        b->Set_FontBold(G_Label_Bold);
        b->Set_FontItalic(G_Label_Italic);
    };
    auto skin = [&] {
        // Picture 1 is the disabled face shared by all styles. The pressed and raised faces follow
        // in pairs: style 1 uses 2 and 3, style 4 uses 8 and 9.
        b->Set_DisPicture(pix(Store_Start::ButtonL(1)));
        b->Set_DownPicture(pix(Store_Start::ButtonL(2 * s)));
        b->Set_UpPicture(pix(Store_Start::ButtonL(2 * s + 1)));
    };
    auto colours = [&] {
        // Text contrasts with the skin and the shadow contrasts with the text: black on white for
        // a light skin, white on black otherwise.
        const bool light = Skin_Is_Light(s);
        b->Set_ForeColor(light ? 0x000000 : 0xFFFFFF);
        b->Set_ShadowColor(light ? 0xFFFFFF : 0x000000);
    };
    // Has to run after label_font and colours, since it replaces the size and both colours they
    // set.
    auto glyph_look = [&](double talign) {
        b->Set_FontSize(float(14 * G_Scale_Y));
        b->Set_ForeColor(0x0000FF);
        b->Set_ShadowColor(0xFFFFFF);
        b->Set_TextShadow(3);
        b->Set_TAlignH(talign);
    };

    // Rule 1, every button.
    label_font();
    b->Set_TextShadow(3);
    if (is_dialog && G_Butt_Default == 0) {
        set_height(b, 360 * G_Scale_Y);
        skin();
        label_font();
        colours();
        if (glyph)
            glyph_look(0.4);
    } else if (is_dialog) {
        // These are the faces skin() would pick for style 1, used whatever G_Button_Style says.
        // The size becomes 10 points, while name, bold and italic stay as label_font left them.
        b->Set_DisPicture(pix(Store_Start::ButtonL(1)));
        b->Set_DownPicture(pix(Store_Start::ButtonL(2)));
        b->Set_UpPicture(pix(Store_Start::ButtonL(3)));
        b->Set_FontSize(float(10 * G_Scale_Y));
        set_height(b, 360 * G_Scale_Y);
        b->Set_TextShadow(3);
        b->Set_ShadowColor(0xFFFFFF);
        b->Set_ForeColor(0x000000);
        b->Set_TAlignH(0.4);
    } else if (!opts.menu_faces) {
        set_height(b, 360 * G_Scale_Y);
        skin();
        label_font();
        b->Set_TAlignH(0.4);
        colours();
        if (glyph)
            glyph_look(0.3);
    } else {
        // Height and text colours are not touched here; the font and the shadow kind come from the
        // common step above.
        const Scheme_Row row = Scheme(G_Schema);
        b->Set_UpPicture(pix(Store_Start::IL(QLatin1String(row.button_up))));
        b->Set_DownPicture(pix(Store_Start::IL(QLatin1String(row.button_down))));
        b->Set_DisPicture(pix(Store_Start::IL(QLatin1String(row.button_dis))));
        b->Set_TAlignH(0.85);
    }
}

void dress_label(ZelLabel *l, bool is_dialog)
{
    l->Set_FontName(G_Label_Font);
    l->Set_FontSize(float((G_Label_Size + 1) * G_Scale_Y));
    l->Set_FontBold(G_Label_Bold);
    l->Set_FontItalic(G_Label_Italic);
    l->Set_ShadowType(1);
    // The scheme's text colours go with the scheme background, which only full-screen forms are
    // painted with, so a dialog's labels keep their own.
    if (!is_dialog) {
        l->Set_ForeColor(Scheme_Fore(G_Schema));
        l->Set_ShadowColor(Scheme_Shadow(G_Schema));
    }
}

void dress_plain_label(QLabel *l, bool is_dialog)
{
    l->setFont(
        make_font(G_Label_Font, (G_Label_Size + 1) * G_Scale_Y, G_Label_Bold, G_Label_Italic));
    if (!is_dialog) {
        QPalette p = l->palette();
        // The colour is packed with red in the low byte, the reverse of QRgb, so it is taken apart
        // by hand: 0xFF8000 becomes red 0, green 128, blue 255.
        const quint32 c = Scheme_Fore(G_Schema);
        p.setColor(QPalette::WindowText,
                   QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        l->setPalette(p);
    }
}

void dress_toggle(ZELToggle *t, bool is_dialog, const Schema_Options &opts)
{
    if (is_dialog && !opts.chosen_at_one) {
        t->Set_Up_picture(pix(Store_Start::IL3(2)));
        t->Set_Down_Picture(pix(Store_Start::IL3(1)));
    } else if (is_dialog) {
        t->Set_Up_picture(pix(Store_Start::IL3(1)));
        t->Set_Down_Picture(pix(Store_Start::IL3(2)));
    } else {
        // On a full-screen form chosen_at_one plays no part; the scheme decides only the face for
        // the down state.
        t->Set_Up_picture(pix(Store_Start::IL3(1)));
        t->Set_Down_Picture(pix(Store_Start::IL3(Scheme(G_Schema).toggle_on_face)));
    }
}

Qt::Alignment alignment_of(int align)
{
    // 1 is right and 2 is centre; any other value falls back to left.
    switch (align) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

bool is_text_box(const QWidget *w)
{
    // Tested first so that a RichTextBox that is also a QTextEdit is turned away here and reaches
    // its own branch in control_pass.
    if (w->inherits("RichTextBox"))
        return false;
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w);
}

void dress_text_box(QWidget *frm, QWidget *w, bool is_dialog, int th, const Schema_Options &opts)
{
    w->setFont(data_font());
    // A QTextEdit gets only the horizontal part, as paragraph alignment has no use for
    // AlignVCenter. A QPlainTextEdit matches neither cast and takes just the font.
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->setAlignment(alignment_of(G_Align));
    else if (auto *text = qobject_cast<QTextEdit *>(w))
        text->setAlignment(alignment_of(G_Align) & Qt::AlignHorizontal_Mask);
    // Dialog boxes keep their height, which is why th may be 0 for them.
    if (!is_dialog) {
        const bool text1 = Control_Name(w) == QLatin1String("Text1");
        const int index = Control_Index(w);
        // The first entry with this index wins if one is repeated. The search ignores the
        // control's name, so the test below also asks for Text1: an entry {3, 600} at a scale of
        // 0.5 makes Text1(3) 300 twips high.
        const auto own = std::find_if(opts.box_heights.begin(), opts.box_heights.end(),
                                      [index](const Box_Height &b) { return b.text1 == index; });
        if (text1 && own != opts.box_heights.end())
            set_height(w, own->twips * G_Scale_Y);
        else if (text1 || !opts.fit_text1_only)
            set_height(w, th);
    }
    if (!opts.box_borders)
        return;
    if (!opts.disabled_boxes_bordered && !w->isEnabled())
        return;
    // Measured only now, after the height was set; an earlier reading would put the border round
    // the old size.
    input_border(frm, twips_geometry(w), opts.low_text_borders ? Rect_Kind::C : Rect_Kind::B);
}

void full_screen_frame(QWidget *frm, int &th)
{
    const double sx = G_Scale_X, sy = G_Scale_Y;
    frm->move(0, 0);
    // At 15 twips to the pixel and scale 1 this is 1280 by 960 pixels.
    frm->resize(Twips_To_Pixels(19200 * sx), Twips_To_Pixels(14400 * sy));
    frm->setFont(data_font());
    // The form's font must already be the data font, as its line height is what gets measured. A
    // 20-pixel line at 15 twips to the pixel gives 300.
    th = Round_Even_Int(tw(1) * QFontMetricsF(frm->font()).height());
    const QImage back = Store_G::Back();
    if (!back.isNull()) {
        // The source rectangle is the whole picture, so it is stretched to the form whatever its
        // own size.
        QImage &canvas = persistentCanvas::imageOf(frm);
        Paint_Picture_Twips(canvas, QRectF(0, 0, 19200 * sx, 14400 * sy), back,
                            QRectF(0, 0, tw(back.width()), tw(back.height())), Rop::Src_Copy);
        persistentCanvas::changed(frm);
    }
}

void emblem(QWidget *frm, int opacity)
{
    int top = -300, w = 96, h = 96, left = 0;
    Draw_Shadow(frm, top, w, h, opacity, left);
}

// Several controls can share one name and differ only by Control_Index, so this returns a list,
// empty when nothing matches.
template <typename T> QList<T *> named(QWidget *frm, const char *name)
{
    QList<T *> out;
    for (T *c : frm->findChildren<T *>())
        if (Control_Name(c) == QLatin1String(name))
            out.append(c);
    return out;
}

// Step 4: what the form adds. Returns false when the control pass is not to
// run.
bool form_extras(QWidget *frm, const Schema_Options &opts)
{
    const Scheme_Row row = Scheme(G_Schema);
    // Painted over the scheme background that full_screen_frame has just laid down, and before the
    // emblem, which would otherwise be hidden.
    if (opts.backdrop > 0) {
        const QImage back = Store_DG::Image1(opts.backdrop);
        QImage &canvas = persistentCanvas::imageOf(frm);
        Paint_Picture_Twips(canvas, QRectF(0, 0, 19200 * G_Scale_X, 14400 * G_Scale_Y), back,
                            QRectF(0, 0, tw(back.width()), tw(back.height())), Rop::Src_Copy);
        persistentCanvas::changed(frm);
    }
    if (opts.menu_faces) {
        for (ImageBox *i : named<ImageBox>(frm, "Image2"))
            i->Set_Picture(Store_Start::IL(QLatin1String(row.separator)));
        for (ImageBox *i : named<ImageBox>(frm, "ImageF"))
            i->Set_Picture(Store_Start::IL(QLatin1String(row.frame)));
    }
    // Comes after the menu faces, so with both options set the ImageF boxes end up with WFrame.
    if (opts.appointment_pictures) {
        for (ImageBox *i : named<ImageBox>(frm, "ImageF"))
            i->Set_Picture(Store_Start::IL(QStringLiteral("WFrame")));
        const ImageList *fronts = frm->findChild<ImageList *>(QStringLiteral("Fronts"));
        for (ImageBox *i : named<ImageBox>(frm, "Front"))
            if (fronts)
                i->Set_Picture(fronts->Image(row.front));
        for (ImageBox *i : named<ImageBox>(frm, "Status"))
            i->Set_Picture(Store_Start::ButtonL(QStringLiteral("LPA")));
    }
    // Opacity 0 still calls the drawing; only k_no_emblem, which is -1, leaves it out.
    if (opts.emblem != k_no_emblem)
        emblem(frm, opts.emblem);
    return !opts.appointment_pictures;
}

void control_pass(QWidget *frm, bool is_dialog, int th, const Schema_Options &opts)
{
    // The list is taken once, so widgets created while dressing are not visited. The first
    // matching branch below wins, which is why special kinds are tested before the general Qt
    // classes they may derive from.
    const auto controls = frm->findChildren<QWidget *>();
    for (QWidget *w : controls) {
        // Parts inside a Zel control are left to that control; otherwise an inner edit field would
        // get a font and border of its own.
        if (Inside_Zel_Control(w, frm))
            continue;
        if (auto *b = qobject_cast<ZelButton *>(w)) {
            dress_button(b, is_dialog, opts);
        } else if (w->inherits("ZELZoom")) {
            // Works on the whole form rather than on w, so it runs once for each ZELZoom found.
            Set_PicFrames(frm);
        } else if (auto *l = qobject_cast<ZelLabel *>(w)) {
            dress_label(l, is_dialog);
        } else if (auto *pl = qobject_cast<QLabel *>(w)) {
            dress_plain_label(pl, is_dialog);
        } else if (auto *t = qobject_cast<ZELToggle *>(w)) {
            dress_toggle(t, is_dialog, opts);
        } else if (auto *c = qobject_cast<ZelCombo *>(w)) {
            c->setFont(data_font());
            c->Set_Align(G_Align);
            Schema_Combo(c);
            // Setting the alignment again redraws the list with its new pictures.
            c->Set_Align(G_Align);
            if (opts.box_borders && (opts.disabled_boxes_bordered || w->isEnabled()))
                input_border(frm, twips_geometry(w), Rect_Kind::A);
        } else if (is_text_box(w)) {
            dress_text_box(frm, w, is_dialog, th, opts);
        } else if (qobject_cast<QListView *>(w) && !qobject_cast<QTableView *>(w)) {
            w->setFont(data_font());
            // Lists follow box_borders alone; disabled_boxes_bordered concerns only text boxes and
            // drop-down lists.
            if (opts.box_borders)
                input_border(frm, twips_geometry(w), Rect_Kind::D);
        } else if (w->inherits("RichTextBox")) {
            if (opts.rich_text_borders)
                input_border(frm, twips_geometry(w), Rect_Kind::B);
        } else if (auto *pb = qobject_cast<PictureBox *>(w)) {
            if (Control_Name(pb) == QLatin1String("Status")) {
                const QImage bar = Store_Start::ButtonL(QStringLiteral("LPA"));
                QImage &canvas = persistentCanvas::imageOf(pb);
                // The picture is stretched to 60 design twips more than the box's width, so its
                // right end falls outside the box.
                Paint_Picture_Twips(
                    canvas, QRectF(0, 0, tw(pb->width()) + 60 * G_Scale_X, tw(pb->height())), bar,
                    QRectF(0, 0, tw(bar.width()), tw(bar.height())), Rop::Src_Copy);
                persistentCanvas::changed(pb);
            }
            if (opts.picture_box_borders)
                input_border(frm, twips_geometry(pb), Rect_Kind::B);
        } else if (auto *img = qobject_cast<ImageBox *>(w)) {
            if (Control_Name(img) == QLatin1String("Status"))
                img->Set_Picture(Store_Start::ButtonL(QStringLiteral("LPA")));
        } else if (auto *sl = qobject_cast<ZELSlider *>(w)) {
            Schema_Slider(sl, Control_Name(sl).toUpper() == QLatin1String("SLIDER1"));
        } else if (auto *shape = qobject_cast<ShapeBox *>(w)) {
            // A shape with a visible outline of its own gets no input border.
            if (shape->BorderStyle() != 0)
                continue;
            if (opts.shape_borders_in_status) {
                PictureBox *status = nullptr;
                for (PictureBox *p : named<PictureBox>(frm, "Status"))
                    if (Control_Index(p) == 0)
                        status = p;
                // Without a Status(0) the shape stays bare; there is no falling back to the form.
                // mapTo needs the status bar to be an ancestor of the shape, and the border is
                // then placed in the bar's own coordinates.
                if (status) {
                    const QPoint at = shape->mapTo(status, QPoint(0, 0));
                    input_border(
                        status,
                        QRectF(tw(at.x()), tw(at.y()), tw(shape->width()), tw(shape->height())),
                        Rect_Kind::E);
                }
            } else {
                input_border(frm, twips_geometry(shape), Rect_Kind::B);
            }
        } else if (qobject_cast<QTableView *>(w)) {
            // Tables get their border whatever box_borders says.
            input_border(frm, twips_geometry(w), Rect_Kind::F);
        }
    }
}

} // namespace

void Apply_Schema(QWidget *frm, bool is_dialog, const Schema_Options &options)
{
    // Schemes count from 1 and the lookups below use the number as it is. The correction is
    // written back to the global, even when frm is null.
    if (G_Schema < 1)
        G_Schema = 1;
    if (!frm)
        return;
    int th = 0;
    if (is_dialog) {
        const int d = G_Dia_Frame;
        // Frame pictures are paired from 1, unlike the input borders: design 1 takes 1 and 2,
        // design 3 takes 5 and 6. If one is null the frame is left out, but the controls are still
        // dressed.
        const QImage black = Store_DG::Box1(2 * d - 1), white = Store_DG::Box1(2 * d);
        if (!black.isNull() && !white.isNull())
            Draw_Frame(frm, black, white, 0, 0, tw(frm->width()), tw(frm->height()));
    } else {
        full_screen_frame(frm, th);
        if (!form_extras(frm, options))
            return;
    }
    control_pass(frm, is_dialog, th, options);
}

void Dress_Dialog(QWidget *frm, int radius, const Schema_Options &options)
{
    Round_Form(frm, radius);
    Set_ShadowClass(frm);
    Apply_Schema(frm, true, options);
}
