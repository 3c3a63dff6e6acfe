/*
 * Builds one large map out of several pictures: a canvas is loaded or cleared, pieces are added to
 * it through a MapAdd overlay, and the result is saved on closing. The canvas stays at its natural
 * size, and the zoom changes only how the view shows it. Sizes and positions are in twips and
 * become pixels where widgets or the image are touched. The overlay calls back to grow the canvas,
 * paint the piece and report that it is done; while it is up, keys go to it and the buttons ignore
 * the mouse. The zoom and the canvas size are globals shared with the overlay.
 */
#include "slideshow/map_make.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "platform/form_controls.h"
#include "platform/ole_color.h"
#include "platform/picture_convert.h"
#include "platform/picture_loader.h"
#include "platform/safe_file.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "slideshow/map_add.h"
#include "store/state/handovers.h"
#include "store/state/map_state.h"
#include "store/state/shell_state.h"

#include <QCloseEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QSlider>
#include <cmath>

namespace {

const QString k_overwrite = QStringLiteral("File exists - Overwrite ?");

// The view's image: the canvas picture stretched over the whole control.
class Canvas_Image : public QWidget {
public:
    explicit Canvas_Image(QWidget *parent) : QWidget(parent)
    {
        // Qt does not clear the background of an opaque widget, so a paint has to cover the whole
        // exposed area itself; drawing the exposed rectangle from the picture does that.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void Set_Picture(const QImage &picture)
    {
        // The image shares its pixels with the form's canvas until one of them changes. Painting
        // on the canvas afterwards separates the two, so the view keeps the old pixels until Disp
        // hands the canvas over again.
        picture_ = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (picture_.isNull() || width() <= 0 || height() <= 0)
            return;
        QPainter p(this);
        // Only the part on show is scaled, however large the canvas.
        const QRectF shown = event->rect();
        // Picture pixels per widget pixel. For a picture 1000 wide in a widget 500 wide sx is 2,
        // so an exposed strip from 100 to 150 is drawn from picture columns 200 to 300.
        const double sx = double(picture_.width()) / width();
        const double sy = double(picture_.height()) / height();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(
            shown, picture_,
            QRectF(shown.x() * sx, shown.y() * sy, shown.width() * sx, shown.height() * sy));
    }

private:
    QImage picture_;
};

QColor canvas_background()
{
    return translateOleColor(0x80000005); // the system window colour
}

int px(double twips)
{
    return Twips_To_Pixels(twips);
}

// A picture of the map folder read by its content, as the canvas holds it
// (32-bit pixels); *too_large when the picture readers' limit refuses its
// size, told by its header before anything is decoded.
QImage read_map_picture(const QString &path, bool *too_large, QString *error)
{
    *too_large = false;
    FileReadStatus status = FileReadStatus::Read;
    const std::unique_ptr<QFile> file = openRegularFile(path, &status, error);
    if (!file) {
        // The reason is filled in only when opening left none, so the caller has to pass an empty
        // string; an old text would be shown as this file's error.
        if (error->isEmpty())
            *error = QStringLiteral("File not found");
        return {};
    }
    QImageReader reader(file.get());
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && !pictureFitsMemory(size.width(), size.height())) {
        *too_large = true;
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        *error = reader.errorString();
        return {};
    }
    // In place where the formats allow it: a large map is never held twice.
    image.convertTo(QImage::Format_RGB32);
    // A conversion that yields no RGB32 image is reported as a size problem, like the header test
    // above. The null image alone tells failure; the flag only selects the message.
    if (image.isNull() || image.format() != QImage::Format_RGB32) {
        *too_large = true;
        return {};
    }
    return image;
}

bool has_picture_extension(const QString &name)
{
    // Only the end of the name counts, in any case. "Town.JPG" passes, while "town.v2" does not
    // and is saved by the load step as "town.v2.bmp".
    const QString lower = name.toLower();
    for (const char *ext : {".jpg", ".jpeg", ".gif", ".bmp"})
        if (lower.endsWith(QLatin1String(ext)))
            return true;
    return false;
}

QString after_last_separator(const QString &name)
{
    // Without a separator both searches give -1, so the cut is at 0 and the whole name comes back;
    // "old\town.jpg" gives "town.jpg".
    const int cut =
        std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    return name.mid(cut + 1);
}

} // namespace

MapMake::MapMake(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MapMake"));
    // The name a window list shows; the form has no banner.
    setWindowTitle(QStringLiteral("Map Assembly"));
    // Show_Map_Make keeps the form on the stack, so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(Twips_To_Pixels(19200), Twips_To_Pixels(14400));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(pal);
    Place_Twips(Picture1, 0, 0, 18885, 13725);
    Image1 = new Canvas_Image(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Place_Twips(Image1, 0, 0, 3495, 3405);

    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Place_Twips(Slider1, 0, 13620, 19200, 300);
    Slider2 = new QSlider(Qt::Vertical, this);
    Slider2->setObjectName(QStringLiteral("Slider2"));
    // A vertical track bar counts downwards here, as the view scrolls.
    Slider2->setInvertedAppearance(true);
    Place_Twips(Slider2, 18888, -72, 336, 13716);
    // Scrolling is nothing but moving the image inside Picture1, which clips it. Code that blocks
    // the sliders' signals has to call place_image itself, as CL does.
    connect(Slider1, &QSlider::valueChanged, this, [this] { place_image(); });
    connect(Slider2, &QSlider::valueChanged, this, [this] { place_image(); });

    Status = new QWidget(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setAutoFillBackground(true);
    Place_Twips(Status, 0, 13920, 19200, 480);

    const auto make_label = [this](const char *name, double left, double top, double width) {
        auto *label = new ZelLabel(Status);
        label->setObjectName(QLatin1String(name));
        label->Set_Alignment(2);
        label->Set_FontName(QStringLiteral("Verdana"));
        label->Set_FontSize(12);
        label->Set_FontBold(true);
        Place_Twips(label, left, top, width, 336);
        return label;
    };
    UC = make_label("UC", 552, 108, 1896);
    UC2 = make_label("UC2", 2892, 72, 9564);

    Image4 = new ImageBox(Status);
    Image4->setObjectName(QStringLiteral("Image4"));
    Place_Twips(Image4, 120, 108, 345, 345);
    Image5 = new ImageBox(Status);
    Image5->setObjectName(QStringLiteral("Image5"));
    Place_Twips(Image5, 2520, 108, 345, 345);
    // The mouse on the zoom buttons waits, like the buttons, while a piece is up.
    connect(Image4, &ImageBox::MouseDown, this, [this] {
        if (!piece_showing_)
            Image4_MouseDown();
    });
    // The test for a piece sits in these connections and not in the methods, because the overlay
    // calls Image4_MouseUp and Image5_MouseUp itself while it is up.
    connect(Image4, &ImageBox::MouseUp, this, [this] {
        if (!piece_showing_)
            Image4_MouseUp();
    });
    connect(Image5, &ImageBox::MouseDown, this, [this] {
        if (!piece_showing_)
            Image5_MouseDown();
    });
    connect(Image5, &ImageBox::MouseUp, this, [this] {
        if (!piece_showing_)
            Image5_MouseUp();
    });

    MBX4 = make_button(QStringLiteral("MBX4"), QStringLiteral("Clea&r"), 12612);
    MBX2 = make_button(QStringLiteral("MBX2"), QStringLiteral("&Add Map"), 14256);
    MBX3 = make_button(QStringLiteral("MBX3"), QStringLiteral("&Load Map"), 15876);
    MBX1 = make_button(QStringLiteral("MBX1"), QStringLiteral("&Close"), 17508);
    // Close acts on the press, the other three buttons on the release.
    connect(MBX1, &ZelButton::MouseDown, this, [this] {
        if (!piece_showing_)
            MBX1_MouseDown();
    });
    connect(MBX2, &ZelButton::MouseUp, this, [this] {
        if (!piece_showing_)
            MBX2_MouseUp();
    });
    connect(MBX3, &ZelButton::MouseUp, this, [this] {
        if (!piece_showing_)
            MBX3_MouseUp();
    });
    connect(MBX4, &ZelButton::MouseUp, this, [this] {
        if (!piece_showing_)
            MBX4_MouseUp();
    });

    // Key preview: the form sees every key before the control with the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

MapMake::~MapMake() = default;

ZelButton *MapMake::make_button(const QString &name, const QString &caption, int left)
{
    auto *b = new ZelButton(Status);
    b->setObjectName(name);
    b->Set_Text(caption);
    b->Set_FontName(QStringLiteral("Verdana"));
    b->Set_FontBold(true);
    b->Set_TextShadow(3);
    Place_Twips(b, left, 72, 1596, 336);
    return b;
}

QString MapMake::map_folder() const
{
    return With_Slash(Path_In(G_Pic_Dir, QStringLiteral("M")));
}

void MapMake::Form_Load()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    // The kind on entry is noted before it is replaced; the other order would lose it.
    G_Return_Kind = G_Kind;
    G_Kind = QStringLiteral("MAPM");
    Apply_Schema(this, false, {.emblem = k_no_emblem});

    for (ZelButton *b : {MBX1, MBX2, MBX3, MBX4}) {
        b->Set_DisPicture(QPixmap::fromImage(Store_Start::ButtonL(QStringLiteral("Dis"))));
        b->Set_UpPicture(QPixmap::fromImage(Store_Start::ButtonL(QStringLiteral("Up"))));
        b->Set_DownPicture(QPixmap::fromImage(Store_Start::ButtonL(QStringLiteral("Down"))));
        b->Set_ShadowColor(0xFFFFFF);
        b->Set_ForeColor(0);
        b->Set_FontSize(float(10 * G_Scale_Y));
        b->move(b->x(), px(45 * G_Scale_Y));
        b->Set_TAlignH(0.5);
    }
    Image4->Set_Picture(Store_Start::SliderL(QStringLiteral("AL")));
    Image5->Set_Picture(Store_Start::SliderL(QStringLiteral("AR")));
    UC->move(UC->x(), px(30 * G_Scale_Y));
    Image4->move(Image4->x(), px(60 * G_Scale_Y));
    Image5->move(Image5->x(), px(60 * G_Scale_Y));

    // From the bottom up: status bar, horizontal slider, the view above it.
    Status->move(Status->x(), height() - Status->height());
    Slider1->move(Slider1->x(), Status->y() - Slider1->height());
    Slider2->setGeometry(Slider2->x(), 0, Slider2->width(), Slider1->y());
    Picture1->resize(Picture1->width(), Slider1->y());

    for (ZelLabel *label : {UC, UC2}) {
        label->Set_ForeColor(0);
        label->Set_ShadowColor(0xFFFFFF);
    }
    UC2->Set_Caption(QString());

    map_file_.clear();
    CL();
    Reset_Borders(this);
    Normal_Pointer();
    // Add is enabled by a successful load or by Clear, so a piece added with the button has a
    // canvas the user chose to start from.
    MBX2->Set_Disabled(true);
    // Load and Add choose their pictures with the picture chooser.
    MBX3->Set_Disabled(!G_Handovers.picture_chooser);
}

// Starts over with an empty canvas exactly as large as the view. It asks nothing: unsaved work is
// gone, and with changed_ false and no file name neither Close nor Load offers to save.
void MapMake::CL()
{
    Picture1->move(0, 0);
    Picture1->resize(Slider2->x(), Slider1->y());
    canvas_w_ = Pixels_To_Twips(Picture1->width());
    canvas_h_ = Pixels_To_Twips(Picture1->height());
    canvas_ = QImage(Picture1->size(), QImage::Format_RGB32);
    canvas_.fill(canvas_background());
    G_Canvas_W = Round_Even_Int(canvas_w_);
    G_Canvas_H = Round_Even_Int(canvas_h_);

    for (QSlider *s : {Slider1, Slider2}) {
        // With the signals blocked, the image is not moved for each slider change, but once by
        // place_image below. The range of 0 to 1 stands for a canvas with nothing to scroll.
        const QSignalBlocker quiet(s);
        s->setRange(0, 1);
        s->setValue(0);
    }
    // The steps are worked out from G_Canvas_W and G_Canvas_H, so those have to be set first.
    set_slider_steps();
    place_image();

    piece_showing_ = false;
    // Disp sizes the image by the zoom, so the reset to 100 must come before it.
    G_Map_Zoom = 100;
    set_zoom_caption();
    Disp();
    map_file_.clear();
    changed_ = false;
}

void MapMake::set_slider_steps()
{
    // A page is a tenth of the canvas and a single step a hundredth: 18000 twips give 1800 and
    // 180.
    Slider1->setPageStep(Round_Even_Int(G_Canvas_W / 10.0));
    Slider1->setSingleStep(Round_Even_Int(G_Canvas_W / 100.0));
    Slider2->setPageStep(Round_Even_Int(G_Canvas_H / 10.0));
    Slider2->setSingleStep(Round_Even_Int(G_Canvas_H / 100.0));
}

void MapMake::Disp()
{
    // The widget takes the size of the zoomed canvas, and the picture is stretched into it at
    // paint time. A canvas of 18000 twips at zoom 50 makes the image 9000 twips wide, with canvas_
    // unchanged.
    Image1->resize(px(G_Map_Zoom * G_Canvas_W / 100.0), px(G_Map_Zoom * G_Canvas_H / 100.0));
    // The cast relies on the constructor having created Image1 as a Canvas_Image.
    static_cast<Canvas_Image *>(Image1)->Set_Picture(canvas_);
}

double MapMake::Image1_Left() const
{
    // Taken from the slider and not from the widget, whose position is rounded to pixels.
    // MapAdd::Paste uses this value to find the piece's place on the canvas.
    return -Slider1->value();
}

double MapMake::Image1_Top() const
{
    return -Slider2->value();
}

void MapMake::place_image()
{
    Image1->move(px(Image1_Left()), px(Image1_Top()));
}

void MapMake::set_zoom_caption()
{
    UC->Set_Caption(QStringLiteral("Zoom ") + QString::number(double(G_Map_Zoom)) +
                    QStringLiteral("%"));
}

void MapMake::Image4_MouseDown()
{
    Image4->Set_Picture(Store_Start::SliderL(QStringLiteral("BL")));
}

void MapMake::Image5_MouseDown()
{
    Image5->Set_Picture(Store_Start::SliderL(QStringLiteral("BR")));
}

void MapMake::Image4_MouseUp()
{
    Image4->Set_Picture(Store_Start::SliderL(QStringLiteral("AL")));
    // From 100 in steps of 10 the zoom goes down to 10 and, in Image5_MouseUp, up to 200. At the
    // limit the zoom stays, but the view is still refreshed.
    if (G_Map_Zoom > 10)
        G_Map_Zoom -= 10;
    after_zoom();
}

void MapMake::Image5_MouseUp()
{
    Image5->Set_Picture(Store_Start::SliderL(QStringLiteral("AR")));
    if (G_Map_Zoom < 200)
        G_Map_Zoom += 10;
    after_zoom();
}

void MapMake::after_zoom()
{
    // One redraw of the view for the label, the overlay and the image.
    Picture1->setUpdatesEnabled(false);
    set_zoom_caption();
    // Only the overlay's size follows the new zoom; its position on the form stays where the user
    // moved it.
    if (piece_showing_ && overlay_)
        overlay_->Resize_Twips(G_Map_Zoom * G_Piece_W / 100.0, G_Map_Zoom * G_Piece_H / 100.0);
    Disp();
    Picture1->setUpdatesEnabled(true);
}

bool MapMake::save_bitmap(const QString &path, QString *error)
{
    // The format is BMP whatever extension the path has. Loading goes by content, so a bitmap
    // saved under a name ending in ".jpg" can still be read back.
    return saveImageSafely(canvas_, path, "BMP", -1, error);
}

bool MapMake::ask_overwrite(const QString &path)
{
    // A free name needs no question. An existing one is asked about through G_Answer, which
    // overwrites what was typed, so callers copy the name out before calling this.
    if (!File_Exists(path))
        return true;
    G_Answer.clear();
    Show_Msg(this, k_overwrite, 2, 3);
    return G_Answer == QLatin1String("1");
}

void MapMake::MBX3_MouseUp()
{
    if (!G_Handovers.picture_chooser)
        return;
    const QString folder = map_folder();
    makePrivatePath(folder);

    // A map that has a file name is offered for saving before it is replaced, whether or not it
    // changed.
    if (!map_file_.trimmed().isEmpty()) {
        // Cleared so that a "1" left over from an earlier question cannot pass for a yes.
        G_Answer.clear();
        Show_Msg(this, QStringLiteral("Save Current Map ?"), 2, 3);
        if (G_Answer == QLatin1String("1")) {
            Input_Msg(this,
                      QStringLiteral("Please enter the File Name\r\nWithout Drive or "
                                     "Directory\r\nLeave Blank, if you do not wish to save the "
                                     "file"),
                      after_last_separator(map_file_));
            // A blank name means: do not save, and the load goes on.
            QString name = G_Answer;
            if (!name.trimmed().isEmpty()) {
                // The map is saved in the map folder and nowhere else.
                if (!Is_Typed_File_Name(name)) {
                    Show_Msg(this, QLatin1String(k_typed_file_name_rule), 2, 1);
                    // A refused name gives up the whole load, as do a declined overwrite and a
                    // failed write below. The current canvas stays, and the user can start again.
                    return;
                }
                // Saved as a bitmap the picture chooser lists.
                if (!has_picture_extension(name.trimmed()))
                    name += QStringLiteral(".bmp");
                const QString path = folder + name;
                if (!ask_overwrite(path))
                    return;
                QString error;
                if (!save_bitmap(path, &error)) {
                    Show_Msg(this, QStringLiteral("Error : ") + error, 0, 1);
                    return;
                }
                changed_ = false;
                Busy_Pointer();
            }
        }
    }

    G_Folder = folder;
    G_Answer.clear();
    G_Handovers.picture_chooser(this);
    Normal_Pointer();
    map_file_ = G_Answer;
    if (G_Answer.isEmpty())
        return;

    bool too_large = false;
    QString error;
    const QImage picture = read_map_picture(folder + G_Answer, &too_large, &error);
    // The canvas is replaced only after the read has succeeded, so a failure leaves the old map on
    // show.
    if (picture.isNull()) {
        if (too_large)
            Show_Msg(this, QStringLiteral("Sorry picture too large"), 0, 1);
        else
            Show_Msg(this, QStringLiteral("Error : ") + error, 0, 1);
        return;
    }
    canvas_ = picture;
    canvas_w_ = Pixels_To_Twips(canvas_.width());
    canvas_h_ = Pixels_To_Twips(canvas_.height());

    const auto range = [](double canvas, double view) {
        // The slider covers what the canvas has beyond the view at natural size, and at least 1,
        // as for an empty canvas. A canvas of 24000 in a view of 18885 gives 5115; one of 3000
        // would give a negative value and gets 1.
        const int over = Round_Even_Int(canvas - view);
        return over > 0 ? over : 1;
    };
    for (QSlider *s : {Slider1, Slider2}) {
        const QSignalBlocker quiet(s);
        s->setMinimum(0);
    }
    Slider1->setMaximum(range(canvas_w_, Pixels_To_Twips(Picture1->width())));
    Slider2->setMaximum(range(canvas_h_, Pixels_To_Twips(Picture1->height())));
    Slider1->setValue(0);
    Slider2->setValue(0);
    G_Canvas_W = Round_Even_Int(canvas_w_);
    G_Canvas_H = Round_Even_Int(canvas_h_);
    set_slider_steps();
    G_Map_Zoom = 100;
    set_zoom_caption();
    // A loaded map counts as changed, so Close asks for a name even if no piece was added.
    changed_ = true;
    Disp();
    MBX2->Set_Disabled(false);
}

void MapMake::MBX2_MouseUp()
{
    if (!G_Handovers.picture_chooser || piece_showing_)
        return;
    // Load stays disabled from here on, also when no piece is chosen, until Clear enables it
    // again.
    MBX3->Set_Disabled(true);
    // Set before the chooser opens, so no second piece can be started meanwhile. The overlay_
    // pointer is still null then, which is why the key handlers test both before they forward a
    // key.
    piece_showing_ = true;
    G_Answer.clear();
    auto *overlay = new MapAdd(this);
    if (!overlay->Form_Load()) {
        // This overlay was never shown and overlay_ does not point to it yet, so it can be deleted
        // at once.
        delete overlay;
        piece_showing_ = false;
        return;
    }
    overlay_ = overlay;
    UC2->Set_Caption(QStringLiteral("Showing Map to Add at ") +
                     QString::number(int(std::floor(G_Map_Alpha / 2.55))) +
                     QStringLiteral("% Transparency"));
    overlay_->Show_At(0, 0);
}

// Called from MapAdd::finish for a paste as well as a drop. That call comes out of the overlay's
// own key handling, so the overlay is released with deleteLater; deleting it directly would
// destroy an object whose methods are still running.
void MapMake::Overlay_Closed()
{
    if (overlay_) {
        overlay_->deleteLater();
        overlay_ = nullptr;
    }
    UC2->Set_Caption(QString());
    // After a paste the view still holds the old pixels; this hands it the changed canvas at its
    // possibly larger size.
    Disp();
    piece_showing_ = false;
    activateWindow();
    // The focus was on the overlay, now hidden, so the form takes it back to keep receiving keys.
    setFocus(Qt::OtherFocusReason);
}

void MapMake::MBX4_MouseUp()
{
    CL();
    MBX2->Set_Disabled(!G_Handovers.picture_chooser);
    MBX3->Set_Disabled(!G_Handovers.picture_chooser);
}

void MapMake::MBX1_MouseDown()
{
    // Nothing pasted or loaded since the last save or clear: nothing to keep.
    if (!changed_) {
        close_form();
        return;
    }
    QString name = after_last_separator(map_file_);
    // Takes off a dot and three letters, as the prompt asks for a name without extension:
    // "town.jpg" is suggested as "town". An empty name stays empty.
    name.chop(4);
    Input_Msg(this,
              QStringLiteral("Please enter the File Name, Leave Blank, if you do not wish to "
                             "save the file\r\nDO NOT ENTER THE FILE EXTENSION"),
              name);
    // A copy is needed because ask_overwrite clears and reuses G_Answer before the name is last
    // used.
    const QString answer = G_Answer;
    // A blank answer closes the form and gives up the changes.
    if (answer.trimmed().isEmpty()) {
        close_form();
        return;
    }
    // The map is saved in the map folder and nowhere else; the canvas stays
    // for another name.
    if (!Is_Typed_File_Name(answer)) {
        Show_Msg(this, QLatin1String(k_typed_file_name_rule), 2, 1);
        return;
    }
    const QString folder = map_folder();
    makePrivatePath(folder);
    const QString target = folder + answer + QStringLiteral(".jpg");
    // Declining to overwrite returns to the form with the canvas intact and still marked as
    // changed.
    if (!ask_overwrite(target))
        return;

    // Written straight from the canvas: no work file ever lies among the
    // pictures.
    PictureConverter WP;
    if (!WP.writeJpeg(canvas_, target)) {
        // The canvas stays, so the user can try another name. The writer's
        // error names the file and says why.
        Show_Msg(this, QStringLiteral("The map could not be saved:\r\n") + WP.errorString(), 0, 1);
        return;
    }
    changed_ = false;
    close_form();
}

void MapMake::close_form()
{
    if (closed_)
        return;
    // closeEvent lets the form go only when this is set, and it keeps a second call from ending
    // the dialog again.
    closed_ = true;
    // A piece can still be up when the form is closed from outside; it goes away unpasted.
    if (overlay_) {
        overlay_->deleteLater();
        overlay_ = nullptr;
    }
    Busy_Pointer();
    G_Kind = QStringLiteral("M");
    done(QDialog::Accepted);
}

void MapMake::Paint_Piece(const QImage &piece, double x, double y, double w, double h)
{
    if (piece.isNull() || canvas_.isNull())
        return;
    QPainter p(&canvas_);
    // The piece replaces the pixels beneath it. The see-through look of the overlay serves only to
    // line it up and does not get into the canvas.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Position and size come in twips of the unzoomed canvas and are turned into pixels here. At
    // 15 twips to the pixel, a piece 3000 twips wide covers 200 pixels.
    const double s = 1.0 / k_twips_per_pixel;
    p.drawImage(QRectF(x * s, y * s, w * s, h * s), piece);
}

bool MapMake::Resize_Canvas(double w, double h)
{
    // The canvas only grows. A smaller width or height is raised to the present one, so a caller
    // can enlarge one direction and pass the other as it is.
    w = std::max(w, canvas_w_);
    h = std::max(h, canvas_h_);
    // Part of a pixel needs a whole one, so 200.2 becomes 201. The tiny amount taken off keeps
    // rounding noise just above 200 from adding an empty pixel row or column.
    const int pw = int(std::ceil(w / k_twips_per_pixel - 1e-9));
    const int ph = int(std::ceil(h / k_twips_per_pixel - 1e-9));
    if (pw != canvas_.width() || ph != canvas_.height()) {
        // Both refusals come before any member is changed, so after a false the canvas and its
        // size still belong together.
        if (!pictureFitsMemory(pw, ph))
            return false;
        QImage grown(pw, ph, QImage::Format_RGB32);
        if (grown.isNull())
            return false;
        grown.fill(canvas_background());
        QPainter p(&grown);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, canvas_);
        // An image that is still being painted on is copied in full when assigned. Ending the
        // painter first lets canvas_ share the new pixels.
        p.end();
        canvas_ = grown;
    }
    // The exact twips are kept even when the pixel size did not change, so growth of less than a
    // pixel is not lost.
    canvas_w_ = w;
    canvas_h_ = h;
    return true;
}

// A false lets the key go on to the control or dialog, so keys without a meaning here keep their
// normal effect. Callers forward keys to the overlay first while a piece is up, so this runs only
// without one.
bool MapMake::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier) {
        if (key == Qt::Key_F1) {
            Help_Keys::Show_Help(this, 24);
            return true;
        }
        if (key == Qt::Key_F4) {
            Help_Keys::Show_Keys(this, 26);
            return true;
        }
        return false;
    }
    if (mods != Qt::ControlModifier)
        return false;
    // The Ctrl keys act even while their button is disabled.
    switch (key) {
    case Qt::Key_C:
        MBX1_MouseDown();
        return true;
    case Qt::Key_L:
        MBX3_MouseUp();
        return true;
    case Qt::Key_A:
        MBX2_MouseUp();
        return true;
    case Qt::Key_R:
        MBX4_MouseUp();
        return true;
    case Qt::Key_Plus:
        if (!keypad)
            return false;
        Image5_MouseUp();
        return true;
    case Qt::Key_Minus:
        if (!keypad)
            return false;
        Image4_MouseUp();
        return true;
    default:
        return false;
    }
}

void MapMake::keyPressEvent(QKeyEvent *event)
{
    if (piece_showing_ && overlay_) {
        overlay_->Form_KeyDown(event->key(), event->modifiers());
        event->accept();
        return;
    }
    // Esc is no key of this form: it does not close it unsaved.
    if (Form_KeyDown(event->key(), event->modifiers()) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool MapMake::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched != overlay_) {
        auto *k = static_cast<QKeyEvent *>(event);
        // While a piece is up its overlay holds every key.
        if (piece_showing_ && overlay_) {
            overlay_->Form_KeyDown(k->key(), k->modifiers());
            return true;
        }
        // A handled key is stopped here and never reaches the control. Esc is not handled, so it
        // comes to keyPressEvent once the control leaves it, and is swallowed there.
        if (Form_KeyDown(k->key(), k->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MapMake::closeEvent(QCloseEvent *event)
{
    // Closed from outside (the window manager, the program's Exit), the
    // assembly leaves as Close does: a changed map is offered for saving
    // first, and a name refused or a failed write keeps it open.
    if (!closed_)
        MBX1_MouseDown();
    // Tested again because MBX1_MouseDown may have closed the form in the meantime; if it did not,
    // the user backed out or the save failed.
    if (!closed_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Show_Map_Make(QWidget *owner)
{
    // The form lives only for this call: exec returns after close_form has ended the dialog, and
    // the form is then destroyed. The owner is its parent, but does not get to delete it.
    MapMake form(owner);
    form.Form_Load();
    if (!form.Closed())
        form.exec();
}
