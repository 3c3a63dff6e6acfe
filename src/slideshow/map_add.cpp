/*
 * Lets the user pick a picture from the map folder, lay it half-transparent over the assembly
 * form, line it up with the keys and paste it into the form's canvas or drop it. Form_Load must
 * succeed before Show_At, since it supplies the picture and its size in twips. From then on the
 * keys change the position, the scale or the shared G_Map_Alpha, and the owner's status label
 * follows scale and alpha. Paste and Drop both end in finish, which hands control back to the
 * owner, and the owner deletes the overlay.
 */
#include "slideshow/map_add.h"

#include "controls/zel_label.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "platform/files.h"
#include "platform/picture_loader.h"
#include "platform/safe_file.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "slideshow/map_make.h"
#include "store/state/handovers.h"
#include "store/state/map_state.h"
#include "store/state/shell_state.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QSlider>
#include <cmath>

namespace {

// The two moves are in twips, the scale step is in percentage points, and the alpha step counts on
// the 0 to 255 scale of G_Map_Alpha.
constexpr int k_small_move = 15;
constexpr int k_large_move = 1500;
constexpr float k_scale_step = 0.1f;
constexpr int k_alpha_step = 10;

} // namespace

MapAdd::MapAdd(MapMake *owner) : QWidget(owner), owner_(owner)
{
    setObjectName(QStringLiteral("MapAdd"));
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

// The chooser gets its folder through G_Folder and answers in G_Answer. The answer is cleared
// first, so a cancelled choice, or no chooser at all, reads as blank and ends in false. The caller
// then deletes the overlay, which was never shown.
bool MapAdd::Form_Load()
{
    G_Map_Alpha = 170;
    G_Folder = With_Slash(Path_In(G_Pic_Dir, QStringLiteral("M")));
    G_Answer.clear();
    if (G_Handovers.picture_chooser)
        G_Handovers.picture_chooser(owner_);
    if (G_Answer.trimmed().isEmpty())
        return false;

    // A piece that cannot be read is no piece: nothing is shown.
    const std::unique_ptr<QFile> file = openRegularFile(G_Folder + G_Answer);
    if (!file)
        return false;
    QImageReader reader(file.get());
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // The size is tested from the header, before the pixels are decoded. A format that does not
    // tell its size passes here, and read() decides.
    if (size.isValid() && !pictureFitsMemory(size.width(), size.height())) {
        Show_MsgL(owner_, QStringLiteral("Sorry picture too large"), 0, 1);
        G_Answer.clear();
        return false;
    }
    pic_ = reader.read();
    if (pic_.isNull()) {
        G_Answer.clear();
        return false;
    }
    G_Piece_W = int(Pixels_To_Twips(pic_.width()));
    G_Piece_H = int(Pixels_To_Twips(pic_.height()));
    // The piece starts at the canvas zoom, so both show at one scale. A piece 6000 twips wide at
    // zoom 50 gives an overlay 3000 twips wide.
    piece_zoom_ = G_Map_Zoom;
    Resize_Twips(G_Map_Zoom * G_Piece_W / 100.0, G_Map_Zoom * G_Piece_H / 100.0);
    return true;
}

void MapAdd::Show_At(int left, int top)
{
    Set_Position_Twips(left, top);
    show();
    raise();
    // The assembly form hands every key its controls get to the overlay.
    setFocus(Qt::OtherFocusReason);
}

void MapAdd::Set_Position_Twips(int left, int top)
{
    // The twips are kept as given and the pixel position is derived from them, so rounding does
    // not add up over many small moves. There is no limit: the piece may lie partly or wholly off
    // the view, also at negative positions.
    left_ = left;
    top_ = top;
    move(Twips_To_Pixels(left_), Twips_To_Pixels(top_));
}

void MapAdd::Resize_Twips(double w, double h)
{
    resize(std::max(1, Twips_To_Pixels(w)), std::max(1, Twips_To_Pixels(h)));
    update();
}

QString MapAdd::Status_Text() const
{
    // The figure grows as the piece gets more solid, because paintEvent uses the same alpha as its
    // opacity: 170 / 2.55 is 66.67, shown as 66.
    return QStringLiteral("Map to Add at Zoom ") + QString::number(double(piece_zoom_), 'g', 7) +
           QStringLiteral("%") + QString::number(int(std::floor(G_Map_Alpha / 2.55))) +
           QStringLiteral("% Transparency");
}

void MapAdd::resize_to_scale()
{
    Resize_Twips(piece_zoom_ * G_Piece_W / 100.0, piece_zoom_ * G_Piece_H / 100.0);
}

void MapAdd::scale_step(float by)
{
    // The limit is tested before the step, so the scale can end just past it: at 200 it stays, but
    // from 199.95 it still goes to about 200.05.
    if (by < 0 ? piece_zoom_ > 10 : piece_zoom_ < 200)
        piece_zoom_ += by;
    resize_to_scale();
    owner_->UC2->Set_Caption(Status_Text());
}

void MapAdd::alpha_step(int by)
{
    // Starting from the 170 set by Form_Load in steps of 10, alpha runs from 30 to 250: 240 is
    // still below 246 and steps to 250, while 30 is not above 30 and stays.
    if (by > 0 ? G_Map_Alpha < 246 : G_Map_Alpha > 30)
        G_Map_Alpha = qint16(G_Map_Alpha + by);
    update();
    owner_->UC2->Set_Caption(Status_Text());
}

bool MapAdd::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Once pasted or dropped, the overlay lives on until its deferred deletion runs. A key that
    // arrives in between is swallowed, so it cannot paste a second time.
    if (done_)
        return true;
    const bool keypad = modifiers & Qt::KeypadModifier;
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Escape:
            Drop();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Paste();
            return true;
        case Qt::Key_Left:
            Set_Position_Twips(left_ - k_small_move, top_);
            return true;
        case Qt::Key_Right:
            Set_Position_Twips(left_ + k_small_move, top_);
            return true;
        case Qt::Key_Up:
            Set_Position_Twips(left_, top_ - k_small_move);
            return true;
        case Qt::Key_Down:
            Set_Position_Twips(left_, top_ + k_small_move);
            return true;
        case Qt::Key_PageDown:
            Set_Position_Twips(left_, top_ + k_large_move);
            return true;
        case Qt::Key_PageUp:
            Set_Position_Twips(left_, top_ - k_large_move);
            return true;
        case Qt::Key_Home:
            Set_Position_Twips(left_ - k_large_move, top_);
            return true;
        case Qt::Key_End:
            Set_Position_Twips(left_ + k_large_move, top_);
            return true;
        case Qt::Key_Minus:
            if (keypad)
                scale_step(-k_scale_step);
            return true;
        case Qt::Key_Plus:
            if (keypad)
                scale_step(k_scale_step);
            return true;
        case Qt::Key_F4:
            Help_Keys::Show_Keys(this, 51);
            // Activated again: back at the piece's own scale.
            resize_to_scale();
            setFocus(Qt::OtherFocusReason);
            return true;
        default:
            return true;
        }
    }
    // With a modifier only the keypad's plus and minus act: Shift changes the alpha, Ctrl the
    // canvas zoom through the owner's own button methods. Other keys are swallowed, so nothing
    // else on the form reacts while the piece is up.
    if (!keypad || (key != Qt::Key_Plus && key != Qt::Key_Minus))
        return true;
    if (mods == Qt::ShiftModifier)
        alpha_step(key == Qt::Key_Plus ? k_alpha_step : -k_alpha_step);
    else if (mods == Qt::ControlModifier)
        key == Qt::Key_Plus ? owner_->Image5_MouseUp() : owner_->Image4_MouseUp();
    return true;
}

void MapAdd::Paste()
{
    // The overlay's place on the form becomes a place on the unzoomed canvas by taking off the
    // scroll offset and dividing by the zoom. With left_ 1500, the slider at 600 and zoom 200, x
    // is (1500 + 600) / 2 = 1050 twips.
    const double z = G_Map_Zoom / 100.0;
    const double x = (left_ - owner_->Image1_Left()) / z;
    const double y = (top_ - owner_->Image1_Top()) / z;
    const double w = piece_zoom_ * G_Piece_W / 100.0;
    const double h = piece_zoom_ * G_Piece_H / 100.0;
    const int noted_w = G_Canvas_W;
    const int noted_h = G_Canvas_H;

    bool told = false;
    // Called once for each direction in which the piece sticks out, to the right and downwards. A
    // refused growth leaves the canvas as it was and is told only once, even when both directions
    // fail. The paste still goes on, and the part beyond the canvas edge is cut off.
    const auto grow = [&](double new_w, double new_h, QSlider *slider, double max) {
        if (!owner_->Resize_Canvas(new_w, new_h) && !told) {
            Show_MsgL(this, QStringLiteral("Sorry this map is too large to handle"), 0, 1);
            told = true;
            G_Canvas_W = noted_w;
            G_Canvas_H = noted_h;
        }
        slider->setMaximum(Round_Even_Int(max));
        const QSizeF size = owner_->Canvas_Twips();
        G_Canvas_W = Round_Even_Int(size.width());
        G_Canvas_H = Round_Even_Int(size.height());
    };
    if (x + w > owner_->Canvas_Twips().width())
        grow(x + w, owner_->Canvas_Twips().height(), owner_->Slider1, x + w);
    if (y + h > owner_->Canvas_Twips().height())
        grow(owner_->Canvas_Twips().width(), y + h, owner_->Slider2, y + h);

    owner_->Paint_Piece(pic_, x, y, w, h);
    owner_->Mark_Changed();
    finish();
}

void MapAdd::Drop()
{
    finish();
}

// The owner schedules the deletion of this object in Overlay_Closed, so done_ must be set before
// that call, and nothing after it should count on the overlay still being in use.
void MapAdd::finish()
{
    if (done_)
        return;
    done_ = true;
    hide();
    owner_->Overlay_Closed();
}

void MapAdd::paintEvent(QPaintEvent *)
{
    // The overlay blends itself over the view, so the canvas shows through.
    QPainter p(this);
    p.setOpacity(std::clamp(G_Map_Alpha, qint16(0), qint16(255)) / 255.0);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), pic_);
}

void MapAdd::keyPressEvent(QKeyEvent *event)
{
    // The event is accepted whatever the key. Left unaccepted, it would go on to the parent form,
    // which forwards keys to this overlay, and the key would act twice.
    Form_KeyDown(event->key(), event->modifiers());
    event->accept();
}
