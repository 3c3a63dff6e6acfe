/*
 * Runs three modal choosers, for the button style, the form title style and the back design. Each
 * constructor builds the controls, scales them when G_Scale_Mode is 2, clears the canvas and then
 * dresses and draws on it. A click on a sample stores the number in the "init" settings, sets the
 * matching global and accepts. Both accept and reject pass through the class's own done, which
 * sets ended_ to shut out further input and releases lock_.
 */
#include "setup/style_choosers.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/help_keys.h"
#include "dressing/input_border.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "dressing/raster_ops.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/form_controls.h"
#include "platform/persistent_canvas.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "shell/open_forms.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

constexpr quint32 k_back = 0xC0FFFF; // &HBBGGRR: light yellow
constexpr quint32 k_red = 0x0000FF;

QFont verdana(double points)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

ZelLabel *caption_label(QWidget *form, const QString &text, quint32 colour, double points,
                        const QRectF &place)
{
    auto *l = new ZelLabel(form);
    l->setObjectName(QStringLiteral("ZelLabel1"));
    l->Set_AutoSize(false);
    l->Set_Alignment(2);
    l->Set_Font(verdana(points));
    l->Set_ForeColor(colour);
    l->Set_Caption(text);
    Place_Twips(l, place);
    return l;
}

// The choice holds for this run even when it cannot be stored; the user is told.
void save_init(QWidget *form, const char *key, int value)
{
    Settings_Saved(form, settings::setValue(QStringLiteral("init"), QString::fromLatin1(key),
                                            QString::number(value)));
}

} // namespace

// ---- Button_Sel -------------------------------------------------------------

Button_Sel::Button_Sel(QWidget *opener)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint), lock_(opener)
{
    setObjectName(QStringLiteral("Button_Sel"));
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    Take_Owner(this, opener);
    resize(Twips_To_Pixels(7812), Twips_To_Pixels(8724));

    static constexpr double lefts[] = {1692, 3276, 4884};
    for (int n = 1; n <= 27; ++n) {
        // Samples fill rows of three, left to right. n = 5 has column 4 % 3 = 1 and row 4 / 3 = 1,
        // so it stands at left 3276, top 2976.
        const QRectF place(lefts[(n - 1) % 3], 2376 + 600 * ((n - 1) / 3), 1200, 300);
        auto *img = new ImageBox(this);
        img->setObjectName(QStringLiteral("Image1_%1").arg(n));
        img->Set_Stretch(true);
        Place_Twips(img, place);
        connect(img, &ImageBox::MouseUp, this, [this, n] { Image1_Click(n); });
        Image1[size_t(n)] = img;

        // The label takes the same rectangle as its image and is hidden at the end of loading,
        // until F2 brings it up.
        auto *label = new ZelLabel(this);
        label->setObjectName(QStringLiteral("ZelLabel2_%1").arg(n));
        label->Set_AutoSize(false);
        label->Set_Alignment(2);
        label->Set_Font(verdana(9));
        Place_Twips(label, place);
        connect(label, &ZelLabel::Click, this, [this, n] { ZelLabel2_Click(n); });
        ZelLabel2[size_t(n)] = label;
    }
    ZelLabel1 = caption_label(this, QStringLiteral("Click To Select"), k_red, 12,
                              QRectF(1000, 1500, 5750, 348));

    MBX1 = new ZelButton(this);
    MBX1->setObjectName(QStringLiteral("MBX1"));
    MBX1->Set_Text(QStringLiteral("&Print"));
    MBX1->Set_FontName(QStringLiteral("Verdana"));
    MBX1->Set_FontSize(10);
    MBX1->Set_FontBold(true);
    Place_Twips(MBX1, 3156, 7920, 1500, 336);
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });

    // The filter sits on the application so that the function keys are seen whichever child has
    // the focus; the destructor takes it off again.
    qApp->installEventFilter(this);

    // Load.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    // The clear has to come before the dressing, title and pictures, which it would otherwise wipe
    // out.
    persistentCanvas::clear(this, Bgr_Colour(k_back));
    Dress_Dialog(this, 35);
    int size = 36;
    Draw_Title(this, size, QStringLiteral("Select Your Buttons"), Round_Even_Int(550 * G_Scale_Y));
    // Each box type uses two neighbouring pictures: type 1 takes 0 and 1, type 3 takes 4 and 5.
    const int k = G_Box_Type;
    Tile_Picture(this, true, Store_G::Box1(2 * k - 2), Store_G::Box1(2 * k - 1), 1000 * G_Scale_X,
                 1900 * G_Scale_Y, 5750 * G_Scale_X, 5700 * G_Scale_Y);
    // The back picture is stretched over 900 to 6820 across and 1800 to 7650 down (before
    // scaling), which is more than the tiled area, so the tiles show only when there is no back
    // picture.
    const QImage back = Store_G::Back();
    if (!back.isNull())
        Paint_Picture_Twips(
            persistentCanvas::imageOf(this),
            QRectF(900 * G_Scale_X, 1800 * G_Scale_Y, 5920 * G_Scale_X, 5850 * G_Scale_Y), back,
            QRectF(0, 0, Pixels_To_Twips(back.width()), Pixels_To_Twips(back.height())),
            Rop::Src_Copy);
    persistentCanvas::changed(this);
    for (int n = 1; n <= 27; ++n) {
        ZelLabel2[size_t(n)]->hide();
        // Sample n shows picture 2n + 1, from 3 for the first to 55 for the last.
        Image1[size_t(n)]->Set_Picture(Store_Start::ButtonL(2 * n + 1));
    }
    // Print needs the preview and its button sample sheet.
    const bool can_print =
        G_Handovers.preview &&
        (!G_Handovers.preview_draws || G_Handovers.preview_draws(QStringLiteral("ButtonSel")));
    MBX1->Set_Disabled(!can_print);
    Default_Pointer();
}

Button_Sel::~Button_Sel()
{
    qApp->removeEventFilter(this);
}

void Button_Sel::Image1_Click(int index)
{
    if (ended_ || index < 1 || index > 27)
        return;
    save_init(this, "button", index);
    G_Button_Style = index;
    accept();
}

// The report kind must be set before the preview is called. The chooser still holds its lock
// during that call and then rejects, so printing leaves the button style as it was.
void Button_Sel::MBX1_MouseUp()
{
    if (ended_ || !G_Handovers.preview || MBX1->Disabled())
        return;
    G_Report_Kind = QStringLiteral("ButtonSel");
    G_Handovers.preview(this);
    reject();
}

void Button_Sel::Show_Labels()
{
    // These samples get black text with a white shadow, the rest white text with a black one: 12
    // is dark, 13 is light.
    static constexpr int dark_text[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 25, 27};
    for (int n = 1; n <= 27; ++n) {
        const bool dark =
            std::find(std::begin(dark_text), std::end(dark_text), n) != std::end(dark_text);
        ZelLabel *l = ZelLabel2[size_t(n)];
        l->Set_Caption(QStringLiteral("Index %1").arg(n));
        l->Set_ForeColor(dark ? 0x000000 : 0xFFFFFF);
        l->Set_ShadowColor(dark ? 0xFFFFFF : 0x000000);
        l->Set_ShadowType(1);
        l->show();
        // Image and label share one place, so the label has to be lifted above the image to be
        // seen.
        l->raise();
    }
}

void Button_Sel::Hide_Labels()
{
    for (int n = 1; n <= 27; ++n)
        ZelLabel2[size_t(n)]->hide();
}

// Returning true swallows a key and false lets it travel on. Keys with a modifier, such as Alt+P
// for Print, pass through. Escape is swallowed because QDialog would otherwise reject on it.
bool Button_Sel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !Key_For(this, watched) || ended_)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (Key_Shift(key) != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_F1:
        Help_Keys::Show_Help(this, 16);
        return true;
    case Qt::Key_F2:
        Show_Labels();
        return true;
    case Qt::Key_F3:
        Hide_Labels();
        return true;
    case Qt::Key_F4:
        Help_Keys::Show_Keys(this, 6);
        return true;
    case Qt::Key_Escape:
        return true; // only a sample or Print ends the chooser
    default:
        return false;
    }
}

void Button_Sel::done(int result)
{
    // Set first, so that a click or key arriving while the dialog closes is ignored.
    ended_ = true;
    lock_.release();
    QDialog::done(result);
}

// ---- SelTitle -----------------------------------------------------------------

int Title_Style_At(double y, double scale_y)
{
    const float f = float(scale_y);
    if (float(y) < 1501 * f)
        return 0;
    for (int k = 1; k <= 8; ++k)
        if (float(y) <= float(1500 + 1000 * k) * f)
            return k;
    return 9;
}

SelTitle::SelTitle(QWidget *opener)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint), lock_(opener)
{
    setObjectName(QStringLiteral("SelTitle"));
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    Take_Owner(this, opener);
    resize(Twips_To_Pixels(11784), Twips_To_Pixels(11316));
    ZelLabel1 = caption_label(this, QStringLiteral("Click to Select"), k_red, 10.2,
                              QRectF(1000, 10620, 9784, 300));
    // Must be read before the banner loop, which overwrites G_Title_Style and leaves it at 9.
    found_style_ = G_Title_Style;

    // Load.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    persistentCanvas::clear(this, Bgr_Colour(k_back));
    // Dressed as "TSTYLE", the dressing leaves out the dialog background, so
    // the banners stand on the form's own colour.
    G_Return_Kind = G_Kind;
    G_Kind = QStringLiteral("TSTYLE");
    Dress_Dialog(this, 15);
    G_Kind = G_Return_Kind;
    // The style goes through the global before each Draw_Title call, so each banner appears in its
    // own style, 1000 twips below the last. These positions and the limits in Title_Style_At have
    // to change together.
    for (int k = 0; k <= 9; ++k) {
        G_Title_Style = k;
        int size = 36;
        Draw_Title(this, size, QStringLiteral("Tavro"),
                   Round_Even_Int((500 + 1000 * k) * G_Scale_Y));
    }
    Default_Pointer();
}

// Covers a dialog destroyed without passing through done; after a choice the new style is kept.
SelTitle::~SelTitle()
{
    if (!chosen_)
        G_Title_Style = found_style_;
}

void SelTitle::Form_MouseDown(double y)
{
    if (ended_)
        return;
    const int style = Title_Style_At(y, G_Scale_Y);
    save_init(this, "title", style);
    G_Title_Style = style;
    // Must be set before accept, because accept runs done, which would put the old style back.
    chosen_ = true;
    accept();
}

void SelTitle::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Qt reports the position in pixels, while the style limits are in twips.
    Form_MouseDown(event->position().y() * k_twips_per_pixel);
}

void SelTitle::done(int result)
{
    ended_ = true;
    // A close without a click changes nothing: the banners' style goes.
    if (!chosen_)
        G_Title_Style = found_style_;
    // Released only after the style is settled, so the opener does not get going again with a
    // banner's style in the global.
    lock_.release();
    QDialog::done(result);
}

// ---- Paper --------------------------------------------------------------------

Paper::Paper(QWidget *opener)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint), lock_(opener)
{
    setObjectName(QStringLiteral("Paper"));
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    Take_Owner(this, opener);
    resize(Twips_To_Pixels(8004), Twips_To_Pixels(4404));
    static constexpr double lefts[] = {500, 3000, 5500};
    for (int i = 0; i < 3; ++i) {
        auto *box = new ImageBox(this);
        box->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        box->Set_Stretch(false);
        Place_Twips(box, lefts[i], 1944, 2000, 2000);
        connect(box, &ImageBox::MouseUp, this, [this, i] { Picture1_Click(i); });
        Picture1[size_t(i)] = box;
    }
    ZelLabel1 = caption_label(this, QStringLiteral("Click to Select"), 0x000000, 10.2,
                              QRectF(500, 1500, 7000, 300));

    // Load.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    persistentCanvas::clear(this, Bgr_Colour(k_back));
    Dress_Dialog(this, 35, {.picture_box_borders = true});
    int size = 28;
    Draw_Title(this, size, QStringLiteral("Tavro"), Round_Even_Int(500 * G_Scale_Y));
    // Picture1_Click has its own copy of this table; both must keep the same order, or a box would
    // store a design other than the one it shows. Box 1 shows and stores 25.
    static constexpr int designs[] = {1, 25, 0};
    for (int i = 0; i < 3; ++i)
        Picture1[size_t(i)]->Set_Picture(Store_DG::Image1(designs[i]));
    Default_Pointer();
}

Paper::~Paper() = default;

void Paper::Picture1_Click(int index)
{
    static constexpr int designs[] = {1, 25, 0};
    if (ended_ || index < 0 || index > 2)
        return;
    // Set before saving, since the stored value is read back from the global.
    G_Back_Design = designs[index];
    save_init(this, "patt", G_Back_Design);
    accept();
}

// Nothing needs restoring here, because this chooser changes G_Back_Design only on a click.
void Paper::done(int result)
{
    ended_ = true;
    lock_.release();
    QDialog::done(result);
}
