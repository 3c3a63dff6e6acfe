/*
 * Runs a modal chooser that paints a sheet of sample designs on its own persistent canvas and
 * turns a click into a stored look setting. G_Sheet_Mode picks everything: the painter, the
 * caption, the hit test, the global and the settings key. The constructor paints the sheet once; a
 * mouse press then goes through Form_MouseDown to choose, which stores the design and accepts,
 * while Print hands over to the preview and rejects. Both ends pass through done, which sets
 * ended_ so that later clicks and keys are ignored, and releases the opener. Keys arrive through
 * an application-wide event filter.
 */
#include "setup/frame_sel.h"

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
#include "platform/persistent_canvas.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "setup/sheet_bands.h"
#include "shell/open_forms.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/setup_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {

// The form's size in twips before scaling; the sheet painters give their positions in the same
// unscaled measure.
constexpr double k_form_w = 13296;
constexpr double k_form_h = 10836;
constexpr quint32 k_back = 0xE0E0E0;
constexpr int k_help_topic = 16;
constexpr int k_keys_page = 20;

// Scales without rounding, as the sheets of modes 2 and 4 and the common panel need: at a scale of
// 1.25, 1850 becomes 2312.5 and stays so. Mixing this with rx or ry within one sheet would shift
// samples against each other.
double sx(double v)
{
    return v * G_Scale_X;
}
double sy(double v)
{
    return v * G_Scale_Y;
}
// Modes 1, 3 and 5 round each scaled measure to whole twips.
double rx(double v)
{
    return Round_Even_Int(v * G_Scale_X);
}
double ry(double v)
{
    return Round_Even_Int(v * G_Scale_Y);
}

// The full picture as a source rectangle in twips, the unit Paint_Picture_Twips is given for both
// its rectangles.
QRectF whole(const QImage &src)
{
    return QRectF(0, 0, Pixels_To_Twips(src.width()), Pixels_To_Twips(src.height()));
}

void copy_into(QImage &dst, const QRectF &r, const QImage &src)
{
    // A picture that is missing from the store leaves its place on the sheet unpainted; the other
    // samples still appear.
    if (!src.isNull())
        Paint_Picture_Twips(dst, r, src, whole(src), Rop::Src_Copy);
}

// A picture pair: the first OR, the second AND, into the same rectangle.
void pair_into(QImage &dst, const QRectF &r, const QImage &first, const QImage &second)
{
    // Both steps combine with the pixels already there, so whatever is to show through the pair
    // must be painted before this call, and the two pictures cannot change places.
    if (!first.isNull())
        Paint_Picture_Twips(dst, r, first, whole(first), Rop::Src_Paint);
    if (!second.isNull())
        Paint_Picture_Twips(dst, r, second, whole(second), Rop::Src_And);
}

// Text of the chooser's font with its top-left corner at (x, y) twips.
void print_at(QImage &dst, const QFont &font, double x, double y, const QString &text,
              const QColor &colour)
{
    QPainter p(&dst);
    p.setFont(font);
    p.setPen(colour);
    const QFontMetricsF fm(font, &dst);
    // drawText places the baseline, not the top of the text, so the font's ascent is added after
    // the change from twips to pixels.
    p.drawText(QPointF(x / k_twips_per_pixel, y / k_twips_per_pixel + fm.ascent()), text);
}

} // namespace

// The QDialog base gets no parent; the opener is tied in through lock_ and Take_Owner instead.
Frame_Sel::Frame_Sel(QWidget *opener)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint), lock_(opener)
{
    setObjectName(QStringLiteral("Frame_Sel"));
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    Take_Owner(this, opener);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(12);
    f.setBold(true);
    setFont(f);

    MBX1 = new ZelButton(this);
    MBX1->setObjectName(QStringLiteral("MBX1"));
    MBX1->Set_Text(QStringLiteral("&Print"));
    MBX1->Set_FontName(QStringLiteral("Verdana"));
    MBX1->Set_FontSize(11.4f);
    MBX1->Set_FontBold(true);
    MBX1->Set_TextShadow(3);
    MBX1->Set_ShadowColor(0xFFFFFF);
    Place_Twips(MBX1, 516, 408, 1500, 336);
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });

    ZelLabel1 = new ZelLabel(this);
    ZelLabel1->setObjectName(QStringLiteral("ZelLabel1"));
    ZelLabel1->Set_AutoSize(false);
    ZelLabel1->Set_Alignment(2);
    ZelLabel1->Set_FontName(QStringLiteral("Verdana"));
    ZelLabel1->Set_FontSize(12);
    ZelLabel1->Set_FontBold(true);
    ZelLabel1->Set_ForeColor(0x0000FF);
    ZelLabel1->Set_ShadowColor(0xFFFFFF);
    ZelLabel1->Set_ShadowType(3);
    Place_Twips(ZelLabel1, 1932, 1860, 9420, 348);

    // Installed on the application so that keys reach the form whichever control has the focus;
    // eventFilter therefore has to sort out events meant for other windows, and the destructor
    // takes the filter off again.
    qApp->installEventFilter(this);

    // Load.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    // Clearing wipes the canvas, so it must come before the dressing, the title and the sheet.
    persistentCanvas::clear(this, Bgr_Colour(k_back));
    Dress_Dialog(this, 35);
    int size = 48;
    Draw_Title(this, size, QStringLiteral("Please Select"), Round_Even_Int(600 * G_Scale_Y));
    paint_sheet();

    // Print needs the preview and its sample sheet of this mode; until both
    // are there the button stays visibly off.
    const Sheet_Mode_Info *info = Sheet_Mode(G_Sheet_Mode);
    // preview_draws is an optional question to the preview: when it is not set, having a preview
    // is enough; when it is set, it must answer yes for this mode's print kind.
    const bool can_print = info && G_Handovers.preview &&
                           (!G_Handovers.preview_draws ||
                            G_Handovers.preview_draws(QString::fromLatin1(info->print_kind)));
    MBX1->Set_Disabled(!can_print);
    Default_Pointer();
}

Frame_Sel::~Frame_Sel()
{
    qApp->removeEventFilter(this);
}

void Frame_Sel::paint_sheet()
{
    // A mode outside 1 to 5 paints no sheet and sets no caption.
    switch (G_Sheet_Mode) {
    case 1:
        B_Sel();
        break;
    case 2:
        F_Sel();
        break;
    case 3:
        Border_Sel();
        break;
    case 4:
        Dia_Sel();
        break;
    case 5:
        Sel_DiaBK();
        break;
    default:
        break;
    }
}

// The framed panel the sheets of modes 2 to 5 lie on.
void Frame_Sel::panel(double width_less, double height_less)
{
    const double w = Pixels_To_Twips(width()), h = Pixels_To_Twips(height());
    const int k = G_Box_Type;
    // Store_G::Box1 counts from 0 and holds two pictures for each border type: type 1 uses 0 and
    // 1, type 3 uses 4 and 5.
    Tile_Picture(this, true, Store_G::Box1(2 * k - 2), Store_G::Box1(2 * k - 1), sx(660), sy(2390),
                 w - sx(1240), h - sy(2940));
    QImage &img = persistentCanvas::imageOf(this);
    copy_into(img, QRectF(sx(600), sy(2300), w - sx(width_less), h - sy(height_less)),
              Store_G::Back());
}

void Frame_Sel::B_Sel()
{
    QImage &img = persistentCanvas::imageOf(this);
    const double cell_h = ry(1700);
    // The width follows from the already rounded height, so each cell has the proportions given by
    // G_Aspect.
    const double cell_w = Round_Even_Int(cell_h * G_Aspect);
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 4; ++r) {
            // Samples are numbered down the columns, four to a column: column 3, row 2 is number
            // 10. Print_Labels uses the same formula, and the hit test has to agree with it.
            const int n = (c - 1) * 4 + r;
            const QRectF cell(rx(700) + rx(2000) * (c - 1), ry(600) + ry(1900) * r, cell_w, cell_h);
            // Each sample goes through the shared current background, which therefore changes 24
            // times during this loop.
            Store_G::Set_Back(Store_G::Image1(n));
            copy_into(img, cell, Store_G::Back());
            QPainter p(&img);
            p.setPen(QPen(Qt::black, 1));
            // A one-pixel outline would fall one pixel outside on the right and bottom, so the
            // rectangle is shrunk to keep it within the cell.
            p.drawRect(Twips_Rect_To_Pixels(cell).adjusted(0, 0, -1, -1));
        }
    // Puts the background of the chosen scheme back. Without this the shared background would stay
    // at sample 24, and whatever reads Store_G::Back() later would get the wrong picture.
    Store_G::Set_Back(Store_G::Image1(G_Schema));
    ZelLabel1->Set_Caption(QString::fromLatin1(Sheet_Mode(1)->caption));
    persistentCanvas::changed(this);
}

void Frame_Sel::F_Sel()
{
    panel(1140, 2760);
    ZelLabel1->Set_Caption(QString::fromLatin1(Sheet_Mode(2)->caption));
    QImage &img = persistentCanvas::imageOf(this);
    // Six columns of four, numbered down the columns. The unscaled step is 1.28 * 1500 = 1920
    // twips and a sample is 1536 wide, which leaves a gap of 384.
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 4; ++r)
            copy_into(img,
                      QRectF(sx(1.28 * (750 + 1500 * (c - 1))), sy(1.28 * (2050 + 1500 * (r - 1))),
                             sx(1536), sy(1536)),
                      Store_Start::Frames((c - 1) * 4 + r));
    persistentCanvas::changed(this);
}

void Frame_Sel::Border_Sel()
{
    panel(1140, 2760);
    ZelLabel1->Set_Caption(QString::fromLatin1(Sheet_Mode(3)->caption));
    QImage &img = persistentCanvas::imageOf(this);
    for (int c = 0; c <= 1; ++c)
        for (int r = 0; r <= 2; ++r) {
            // Two columns of three: c = 1, r = 2 gives border 6, whose pair is Box1(10) and
            // Box1(11).
            const int d = 3 * c + r + 1;
            pair_into(img,
                      QRectF(rx(3000) + rx(4000) * c, ry(3500) + ry(2000) * r, rx(3000), ry(1500)),
                      Store_G::Box1(2 * d - 2), Store_G::Box1(2 * d - 1));
        }
    persistentCanvas::changed(this);
}

void Frame_Sel::Dia_Sel()
{
    panel(1100, 2800);
    ZelLabel1->Set_Caption(QString::fromLatin1(Sheet_Mode(4)->caption));
    QImage &img = persistentCanvas::imageOf(this);
    // Every frame is shown over the dialog background now in use, so the user sees the two
    // together.
    const QImage back = Store_DG::Image1(G_Dia_Back);
    // Frames 1 to 6 form the top row. The background square of 1408 twips starts 50 right of and
    // 60 below its 1536 frame, so it ends inside the frame on every side.
    for (int d = 1; d <= 6; ++d) {
        copy_into(img, QRectF(sx(1850.0 * d - 700), sy(2560), sx(1408), sy(1408)), back);
        // Store_DG::Box1 is indexed from 1 here, unlike Store_G::Box1: frame 1 is the pair 1 and
        // 2, frame 18 the pair 35 and 36.
        pair_into(img, QRectF(sx(1850.0 * d - 750), sy(2500), sx(1536), sy(1536)),
                  Store_DG::Box1(2 * d - 1), Store_DG::Box1(2 * d));
    }
    for (int c = 0; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r) {
            // Continues the numbering after the top row: c = 0, r = 1 is frame 7 and c = 3, r = 3
            // is frame 18. Here the background fills the same square as the frame.
            const int d = 3 * c + r + 6;
            const QRectF sq(sx(1.28 * (1250 + 2200 * c)), sy(1.28 * (2000 + 1400 * r)), sx(1536),
                            sy(1536));
            copy_into(img, sq, back);
            pair_into(img, sq, Store_DG::Box1(2 * d - 1), Store_DG::Box1(2 * d));
        }
    persistentCanvas::changed(this);
}

void Frame_Sel::Sel_DiaBK()
{
    panel(1140, 2760);
    ZelLabel1->Set_Caption(QString::fromLatin1(Sheet_Mode(5)->caption));
    QImage &img = persistentCanvas::imageOf(this);
    // The dialog frame now in use surrounds each sample, the counterpart of Dia_Sel.
    const int f = G_Dia_Frame;
    for (int c = 0; c <= 1; ++c)
        for (int r = 0; r <= 2; ++r) {
            // The dialog backgrounds take pictures 25 to 30 of the store: c = 0, r = 0 gives 25
            // and c = 1, r = 2 gives 30. The sample's number is thus also the picture's index.
            const int n = 3 * c + r + 25;
            copy_into(img,
                      QRectF(rx(2000) + rx(5000) * c - rx(90), ry(2560) + ry(2600) * r, rx(4180),
                             ry(2380)),
                      Store_DG::Image1(n));
            // Painted after the background and larger than it: unscaled, the frame reaches 210
            // twips further left and right and 60 further up and down.
            pair_into(img,
                      QRectF(rx(2000) + rx(5000) * c - rx(300), ry(2500) + ry(2600) * r, rx(4600),
                             ry(2500)),
                      Store_DG::Box1(2 * f - 1), Store_DG::Box1(2 * f));
        }
    persistentCanvas::changed(this);
}

void Frame_Sel::Print_Labels()
{
    QImage &img = persistentCanvas::imageOf(this);
    const QFontMetricsF fm(font(), &img);
    // One width is measured for every label, so the labels of a column start at the same x whether
    // the number has one digit or two.
    const double text_w = Pixels_To_Twips(1) * fm.horizontalAdvance(QStringLiteral("Text   "));
    // The sample numbers that get pale text over a black copy; the others get black text over a
    // white copy. A changed background picture may need its number added or removed here.
    static constexpr int dark_ground[] = {2, 3, 8, 9, 11, 12, 13, 23};
    for (int c = 1; c <= 6; ++c)
        for (int r = 1; r <= 4; ++r) {
            const int n = (c - 1) * 4 + r;
            const double x = (rx(1700) - text_w) / 2 + rx(600) + rx(2000) * (c - 1);
            const double y = ry(600) + ry(1900) * r;
            const bool dark = std::find(std::begin(dark_ground), std::end(dark_ground), n) !=
                              std::end(dark_ground);
            const QString text = QStringLiteral("Text %1").arg(n);
            // The contrasting copy lies 15 twips up and to the left and is drawn first, so that
            // the main text covers it.
            print_at(img, font(), x - 15, y + 85, text, dark ? Qt::black : Qt::white);
            print_at(img, font(), x, y + 100, text, dark ? QColor(255, 255, 208) : Qt::black);
        }
    persistentCanvas::changed(this);
}

void Frame_Sel::Redraw()
{
    // Clearing also removes the numbers Print_Labels has drawn. What follows paints the background
    // grid whatever the mode, so the caller must check for mode 1 first.
    persistentCanvas::clear(this, Bgr_Colour(k_back));
    Apply_Schema(this, true);
    int size = 72;
    Draw_Title(this, size, QStringLiteral("Please Select"), Round_Even_Int(400 * G_Scale_Y));
    B_Sel();
}

void Frame_Sel::Form_MouseDown(double x, double y)
{
    if (ended_)
        return;
    bool missed = false;
    int design = Sheet_Design_At(G_Sheet_Mode, x, y, G_Scale_X, G_Scale_Y, &missed);
    // Zero means there is no design to take, and the chooser stays open.
    if (design == 0)
        return;
    // missed reports that the click hit no sample and design is the mode's fallback. Mode 2 alone
    // tells the user so; the other modes take the fallback silently.
    if (missed && G_Sheet_Mode == 2)
        Show_Msg(this, QStringLiteral("Default Frame Selected"), 1, 1);
    choose(design);
}

void Frame_Sel::choose(int design)
{
    const Sheet_Mode_Info *info = Sheet_Mode(G_Sheet_Mode);
    switch (G_Sheet_Mode) {
    case 1:
        G_Schema = design;
        break;
    case 2:
        G_Pic_Frame = design;
        break;
    case 3:
        G_Box_Type = design;
        break;
    case 4:
        G_Dia_Frame = design;
        break;
    case 5:
        G_Dia_Back = design;
        break;
    }
    // The global is set before the setting is written, and the chooser closes whichever way the
    // write goes.
    Settings_Saved(this, settings::setValue(QStringLiteral("init"), QString::fromLatin1(info->key),
                                            QString::number(design)));
    // In modes 1 and 5 a current picture is kept besides the number, and it has to be changed
    // along with it.
    if (G_Sheet_Mode == 1)
        Store_G::Set_Back(Store_G::Image1(design));
    else if (G_Sheet_Mode == 5)
        Store_DG::Set_DiaBack(Store_DG::Image1(design));
    accept();
}

void Frame_Sel::MBX1_MouseUp()
{
    const Sheet_Mode_Info *info = Sheet_Mode(G_Sheet_Mode);
    // Ctrl+P calls this without going through the button, so the disabled state has to be tested
    // here as well.
    if (ended_ || !info || !G_Handovers.preview || MBX1->Disabled())
        return;
    // Set before the call, because the preview is handed only the form and not the kind of sheet
    // to show.
    G_Report_Kind = QString::fromLatin1(info->print_kind);
    G_Handovers.preview(this);
    reject();
}

void Frame_Sel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Mouse positions come in pixels, while the hit test works in twips.
    Form_MouseDown(event->position().x() * k_twips_per_pixel,
                   event->position().y() * k_twips_per_pixel);
}

bool Frame_Sel::eventFilter(QObject *watched, QEvent *event)
{
    // Events other than key presses, keys that Key_For does not assign to this form, and keys
    // after the end take the normal route.
    if (event->type() != QEvent::KeyPress || !Key_For(this, watched) || ended_)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers shift = Key_Shift(key);
    if (shift == Qt::ControlModifier && key->key() == Qt::Key_P) {
        MBX1_MouseUp();
        return true;
    }
    // With any other modifier the key is left to the control that has the focus.
    if (shift != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_F1:
        Help_Keys::Show_Help(this, k_help_topic);
        return true;
    case Qt::Key_F4:
        Help_Keys::Show_Keys(this, k_keys_page);
        return true;
    case Qt::Key_F2:
        // Built for the background grid: on the other sheets it does nothing.
        if (G_Sheet_Mode == 1)
            Print_Labels();
        return true;
    case Qt::Key_F3:
        if (G_Sheet_Mode == 1)
            Redraw();
        return true;
    // Swallowed because QDialog would otherwise reject itself on Escape.
    case Qt::Key_Escape:
        return true; // only a click ends the chooser
    default:
        return false;
    }
}

void Frame_Sel::done(int result)
{
    // accept and reject both arrive here. The flag goes up first, and the opener is released
    // before the base class hides the dialog.
    ended_ = true;
    lock_.release();
    QDialog::done(result);
}
