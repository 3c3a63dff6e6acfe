/*
 * Shows the picture of the current map record in a full-window zoomable view and prints it, either
 * fitted to one page or tiled over several. Show_Map_View builds the form, calls Form_Load to
 * dress it and load the picture, then runs it modally until close_form or a window close sets
 * closed_. Zooming is driven by Timer1: pressing an arrow sets zoom_step_ and starts the timer,
 * each tick moves the zoom one percent, and releasing stops it. Printing reads the picture file
 * afresh at full size, so the zoom on screen has no effect on paper. Questions to the user are
 * answered through the global G_Answer, which the next question may overwrite.
 */
#include "slideshow/map_view.h"

#include "controls/super_pic_ctl.h"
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
#include "platform/page_target.h"
#include "platform/printer_dialog.h"
#include "platform/safe_file.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "shell/print_system.h"
#include "store/kind_slots.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/store_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <cmath>

namespace {

// Limits, in percent, that the arrow buttons keep to. They are applied only in Timer1_Timer, not
// where the zoom is set elsewhere.
constexpr int k_min_zoom = 5;
constexpr int k_max_zoom = 300;
// Beyond this many twips a tiled print may be too much for a printer.
constexpr double k_large_map = 30000;

const QString k_crlf = QStringLiteral("\r\n");

// Returns a null image when the file cannot be opened or decoded, so callers need only one isNull
// check. The format is taken from the content, so a picture with the wrong extension still loads.
// Auto-transform is off: the pixels stay as stored, and an orientation tag in the file does not
// swap width and height.
QImage read_picture(const QString &path)
{
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    return reader.read();
}

// Asks the reader for the dimensions without decoding the pixels, enough for the caption. An
// invalid QSize means the file could not be opened or its format does not give a size. Like
// read_picture, it reports the stored width and height, untouched by an orientation tag.
QSize picture_size(const QString &path)
{
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

// The printer's orientation; with no device to measure, the page measures
// follow it.
void set_orientation(Page_Target &printer, int orientation)
{
    printer.Set_Orientation(orientation);
    // Only a target without a measurable device takes the fixed page size. It is set again with
    // each change of orientation, because ScaleWidth and ScaleHeight are read afterwards to lay
    // out the pages.
    if (printer.Device_Printable_Twips().isEmpty()) {
        if (orientation == 2)
            printer.Set_Fallback_Twips(16382, 11520);
        else
            printer.Set_Fallback_Twips(11520, 16382);
    }
}

// A plain copy of the source rectangle (twips of the picture) into the target
// rectangle (twips of the page).
void paint_part(Page_Target &printer, const QImage &picture, const QRectF &target,
                const QRectF &source_twips)
{
    // QPainter wants the source in picture pixels while the callers count in twips. At 15 twips a
    // pixel, a source 1440 twips wide becomes 96 pixels. The target stays in twips.
    const double s = 1.0 / k_twips_per_pixel;
    const QRectF source(source_twips.x() * s, source_twips.y() * s, source_twips.width() * s,
                        source_twips.height() * s);
    // The lambda captures by value, so it does not depend on this function's locals if the target
    // runs it later. Copying a QImage only shares its pixels.
    printer.Paint_Twips(
        [picture, target, source](QPainter &p) { p.drawImage(target, picture, source); });
}

void system_box(QWidget *owner, const QString &text)
{
    if (G_Stand_Ins.system_box)
        G_Stand_Ins.system_box(owner, text);
    else
        QMessageBox::warning(owner, QApplication::applicationName(), text);
}

} // namespace

// Builds the controls at their unscaled twip positions and wires their signals. Pictures, scheme,
// scaling and the map itself come later in Form_Load, which has to be called before the form is
// shown.
MapView::MapView(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MapView"));
    // The name a window list shows; the form has no banner.
    setWindowTitle(QStringLiteral("Map Viewer"));
    // Show_Map_View keeps the form on the stack, so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(Twips_To_Pixels(19200), Twips_To_Pixels(14400));
    setAutoFillBackground(true);
    QPalette pal = palette();
    // OLE colours hold blue in the high byte and red in the low one, so 0xFFFFC0 is a pale cyan,
    // not a yellow.
    pal.setColor(QPalette::Window, translateOleColor(0xFFFFC0));
    setPalette(pal);

    const auto make_bar = [this](const char *name, quint32 colour) {
        auto *bar = new PictureBox(this);
        bar->setObjectName(QLatin1String(name));
        bar->setAutoFillBackground(true);
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, translateOleColor(colour));
        bar->setPalette(p);
        return bar;
    };
    Status1 = make_bar("Status(1)", 0x80000005);
    Place_Twips(Status1, 0, 0, 19200, 480);
    Status0 = make_bar("Status(0)", 0xC0FFC0);
    Place_Twips(Status0, -12, 13920, 19200, 528);

    const auto make_label = [](QWidget *bar, const char *name, int alignment, double left,
                               double width) {
        auto *label = new ZelLabel(bar);
        label->setObjectName(QLatin1String(name));
        label->Set_Alignment(alignment);
        label->Set_FontName(QStringLiteral("Verdana"));
        label->Set_FontSize(12);
        label->Set_FontBold(true);
        Place_Twips(label, left, 84, width, 360);
        return label;
    };
    ZelLabel1 = make_label(Status1, "ZelLabel1", 2, 552, 18552);
    ZelLabel2 = make_label(Status0, "ZelLabel2", 1, 48, 1560);
    ZelLabel2->Set_Caption(QStringLiteral(" Sized To :"));
    ZelLabel3 = make_label(Status0, "ZelLabel3", 0, 1716, 1056);
    ZelLabel3->Set_Caption(QStringLiteral("Adjust"));

    Shape2 = new ShapeBox(Status0);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->Set_BorderStyle(0);
    Place_Twips(Shape2, 2856, 48, 888, 288);
    Image4 = new ImageBox(Status0);
    Image4->setObjectName(QStringLiteral("Image4"));
    Place_Twips(Image4, 2856, 48, 360, 360);
    Image5 = new ImageBox(Status0);
    Image5->setObjectName(QStringLiteral("Image5"));
    Place_Twips(Image5, 3336, 48, 360, 360);
    connect(Image4, &ImageBox::MouseDown, this, [this] { Image4_MouseDown(); });
    connect(Image4, &ImageBox::MouseUp, this, [this] { Image4_MouseUp(); });
    connect(Image5, &ImageBox::MouseDown, this, [this] { Image5_MouseDown(); });
    connect(Image5, &ImageBox::MouseUp, this, [this] { Image5_MouseUp(); });

    SuperPic = new SuperPicCtl(this);
    SuperPic->setObjectName(QStringLiteral("SuperPic"));
    Place_Twips(SuperPic, -24, 492, 19224, 13416);
    // Keeps the percentage right when the zoom changes inside the picture control, not only
    // through the arrow buttons.
    connect(SuperPic, &SuperPicCtl::ZoomChanged, this, [this] { show_zoom(); });

    MBX3 = make_button(QStringLiteral("MBX3"), QStringLiteral("&Print"), 15648);
    MBX1 = make_button(QStringLiteral("MBX1"), QStringLiteral("&Quit"), 17340);
    connect(MBX3, &ZelButton::MouseDown, this, [this] { MBX3_MouseDown(); });
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // Key preview: the form sees every key before the control with the focus.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

MapView::~MapView() = default;

ZelButton *MapView::make_button(const QString &name, const QString &caption, int left)
{
    auto *b = new ZelButton(Status0);
    b->setObjectName(name);
    b->Set_Text(caption);
    b->Set_FontName(QStringLiteral("Verdana"));
    b->Set_FontSize(11.4f);
    b->Set_FontBold(true);
    b->Set_TextShadow(3);
    Place_Twips(b, left, 108, 1608, 336);
    return b;
}

// Path of the current record's picture in the M folder, or an empty string when no record is
// current or the name is unusable. Only a bare file name is accepted, so a record cannot lead to a
// file outside that folder.
QString MapView::Map_Path() const
{
    if (G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size())
        return {};
    const QString name = G_Records[G_Cur_Rec].Main_Pic();
    if (!Is_Bare_File_Name(name.trimmed()))
        return {};
    return Path_In(With_Slash(Path_In(G_Pic_Dir, QStringLiteral("M"))), name.trimmed());
}

void MapView::Form_Load()
{
    // Scaling comes before the background is drawn, because the ground image below takes its size
    // from SuperPic.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    // The caption bar and the map cover the whole top, so no emblem is
    // painted: only a sliver of it would show between them.
    Apply_Schema(this, false, {.emblem = k_no_emblem, .shape_borders_in_status = true});
    Timer1->stop();

    // The viewer's background: the scheme's picture stretched over it.
    const QImage back = Store_G::Back();
    if (!back.isNull()) {
        QImage ground(SuperPic->size(), QImage::Format_RGB32);
        QPainter p(&ground);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), ground.size()), back);
        p.end();
        SuperPic->Set_BackPic(ground);
    }

    // Set after Apply_Schema so that black text with a white shadow holds whatever the scheme
    // chose.
    for (ZelLabel *label : {ZelLabel1, ZelLabel2, ZelLabel3}) {
        label->Set_ForeColor(0);
        label->Set_ShadowColor(0xFFFFFF);
    }
    for (ZelButton *b : {MBX1, MBX3}) {
        b->Set_DisPicture(QPixmap::fromImage(Store_Start::ButtonL(1)));
        b->Set_UpPicture(QPixmap::fromImage(Store_Start::ButtonL(3)));
        b->Set_DownPicture(QPixmap::fromImage(Store_Start::ButtonL(2)));
        b->Set_ForeColor(0);
        b->Set_ShadowColor(0xFFFFFF);
        b->move(b->x(), Twips_To_Pixels(90 * G_Scale_Y));
    }
    // Print needs the shared printer.
    MBX3->Set_Disabled(!G_Handovers.report_printer);
    Image4->Set_Picture(Store_Start::SliderL(QStringLiteral("AL")));
    Image5->Set_Picture(Store_Start::SliderL(QStringLiteral("AR")));

    const QString path = Map_Path();
    if (!path.isEmpty())
        SuperPic->LoadImage(path);

    for (ZelLabel *label : {ZelLabel1, ZelLabel2, ZelLabel3})
        label->move(label->x(), Twips_To_Pixels(90 * G_Scale_Y));

    // With no readable size the caption is left alone; the rest of the form still comes up. At 15
    // twips a pixel, a picture 1000 pixels wide is 15000 twips, and 15000 / 1440 = 10.4 gives 10
    // inches.
    const QSize size = path.isEmpty() ? QSize() : picture_size(path);
    if (size.isValid() && G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size()) {
        // Whole inches, the fraction dropped.
        const int inches_w = int(Pixels_To_Twips(size.width()) / 1440);
        const int inches_h = int(Pixels_To_Twips(size.height()) / 1440);
        ZelLabel1->Set_Caption(G_Records[G_Cur_Rec].Fields[Map_Field::Caption] +
                               QStringLiteral(" : ") + QString::number(inches_w) +
                               QStringLiteral(" x ") + QString::number(inches_h) +
                               QStringLiteral(" Inch"));
    }
    Reset_Borders(this);

    // The form opens at 40 percent. The label is refreshed directly, so it is right whether or not
    // this call raises ZoomChanged.
    SuperPic->Set_Zoom(40);
    show_zoom();
    Normal_Pointer();
}

void MapView::show_zoom()
{
    // The fraction is cut off, so 39.6 shows as 39 %, whereas Timer1_Timer rounds before it steps.
    ZelLabel3->Set_Caption(QString::number(int(SuperPic->Zoom())) + QStringLiteral(" %"));
}

bool MapView::Timer_On() const
{
    return Timer1->isActive();
}

// Only starts the repeat; the first step comes with the first tick, 50 ms later. A press shorter
// than that leaves the zoom as it was.
void MapView::Image4_MouseDown()
{
    Image4->Set_Picture(Store_Start::SliderL(QStringLiteral("BL")));
    zoom_step_ = -1;
    Timer1->start();
}

void MapView::Image5_MouseDown()
{
    Image5->Set_Picture(Store_Start::SliderL(QStringLiteral("BR")));
    zoom_step_ = 1;
    Timer1->start();
}

void MapView::Image4_MouseUp()
{
    Image4->Set_Picture(Store_Start::SliderL(QStringLiteral("AL")));
    Timer1->stop();
}

void MapView::Image5_MouseUp()
{
    Image5->Set_Picture(Store_Start::SliderL(QStringLiteral("AR")));
    Timer1->stop();
}

void MapView::Timer1_Timer()
{
    // Rounds first so that a fractional zoom moves onto whole percents, then steps and clamps. At
    // 5 a step down stays at 5, and a zoom of 320 set elsewhere would come back to 300 on the next
    // step either way. At 50 ms a tick, a held arrow moves up to about 20 percent a second.
    const int zoom =
        std::clamp(Round_Even_Int(SuperPic->Zoom()) + zoom_step_, k_min_zoom, k_max_zoom);
    SuperPic->Set_Zoom(zoom);
    show_zoom();
    // The held button stays pressed and the repeat goes on.
    if (zoom_step_ == -1)
        Image4_MouseDown();
    else if (zoom_step_ == 1)
        Image5_MouseDown();
}

void MapView::MBX1_MouseUp()
{
    // The busy pointer stays on after the form has gone; Show_Map_View puts the normal one back
    // once exec returns.
    Busy_Pointer();
    close_form();
}

void MapView::close_form()
{
    if (closed_)
        return;
    // Set before done so that a second call, from a key or a button, returns at once and the
    // dialog ends only once.
    closed_ = true;
    Timer1->stop();
    done(QDialog::Accepted);
}

void MapView::MBX3_MouseDown()
{
    // Ctrl+P calls this directly, past the disabled state of the button, so the printer has to be
    // checked here as well.
    if (!G_Handovers.report_printer)
        return;
    // print_map returns from many places, some with the busy pointer showing. Restoring the
    // pointer here covers them all.
    print_map();
    Normal_Pointer();
}

namespace {

// The print job of a map is named after the map: its title, else its file.
QString map_job_title()
{
    QString name;
    if (G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size()) {
        name = G_Records[G_Cur_Rec].Fields[Map_Field::Caption].trimmed();
        if (name.isEmpty())
            name = G_Records[G_Cur_Rec].Main_Pic().trimmed();
    }
    return name.isEmpty() ? QStringLiteral("Map") : QStringLiteral("Map ") + name;
}

} // namespace

// Runs the whole print: read the picture, set up the printer, ask how to print, then lay out and
// send the pages. Up to the choice of mode every refusal simply returns, before anything has been
// painted. W and H are the map's size in twips, at the same scale as the page measures.
void MapView::print_map()
{
    const QImage picture = read_picture(Map_Path());
    if (picture.isNull()) {
        system_box(this, QStringLiteral("The map picture could not be read."));
        return;
    }
    double W = Pixels_To_Twips(picture.width());
    double H = Pixels_To_Twips(picture.height());

    Page_Target &printer = G_Handovers.report_printer();
    if (G_Handovers.printer_setup)
        G_Handovers.printer_setup(this, printer.Orientation());
    // A cancelled set-up ends the print; there is nothing to tell.
    QPrinter device(QPrinter::HighResolution);
    // The dialog works on a QPrinter of its own: the shared printer's settings are copied into it
    // here and copied back only after the user confirms. A cancelled dialog therefore leaves its
    // changes behind.
    Printer_From_Target(printer, device);
    const bool confirmed = G_Stand_Ins.print_dialog
                               ? G_Stand_Ins.print_dialog(this, device)
                               : QPrintDialog(&device, this).exec() == QDialog::Accepted;
    if (!confirmed)
        return;
    // With PDF output there is no printer name to carry over, so the choice of device is skipped.
    if (device.outputFormat() != QPrinter::PdfFormat)
        Choose_Printer(printer, device.printerName(), G_Stand_Ins.print_pdf_file);
    Target_From_Printer(device, printer);
    // Kept because orientation_step turns the printer to suit the map and may have to turn it back
    // to the user's choice.
    const int chosen = printer.Orientation();
    printer.Scale_Twips();

    G_Answer.clear();
    Show_Msg(this,
             QStringLiteral("Some printers will not accept all settings") + k_crlf +
                 QStringLiteral(" You may have to set them from the control panel"),
             1, 2);
    if (G_Answer == QLatin1String("2"))
        return;
    Input_Msg(this,
              QStringLiteral("Enter 1 to print the map ") + k_crlf +
                  QStringLiteral("on the current paper size") + k_crlf +
                  QStringLiteral("Enter 2 the print the map on many") + k_crlf +
                  QStringLiteral("sheets of the current paper size"),
              QString());
    // Copied at once, because the questions in orientation_step and about the map's size reuse
    // G_Answer before the mode is tested.
    const QString mode = G_Answer;
    if (mode.isEmpty())
        return;
    printer.Set_Job_Title(map_job_title());
    // Width over height. Halving both W and H further down leaves it valid.
    const float R = float(W / H);

    // Turns the page to landscape (2) for a map wider than high, else to portrait (1), a square
    // map included. If that differs from the user's choice, answer 1 restores the choice. It must
    // run before ScaleWidth and ScaleHeight are read, since turning the page swaps them.
    const auto orientation_step = [&] {
        const int orientation = R > 1 ? 2 : 1;
        set_orientation(printer, orientation);
        if (chosen != orientation) {
            G_Answer.clear();
            Show_MsgL(this,
                      QStringLiteral("You have selected an orientation different from that of "
                                     "the map") +
                          k_crlf + QStringLiteral("Select YES to retain your selection"),
                      2, 3);
            if (G_Answer == QLatin1String("1"))
                set_orientation(printer, chosen);
        }
    };
    const auto progress = [&](int page, int pages) {
        Show_MsgL(this,
                  QStringLiteral("Printing page ") + QString::number(page) +
                      QStringLiteral(" of ") + QString::number(pages) + QStringLiteral(" pages"),
                  1, 5);
        Busy_Pointer();
    };

    if (mode == QLatin1String("1")) {
        Busy_Pointer();
        orientation_step();
        double w = printer.ScaleWidth();
        const double h = printer.ScaleHeight();
        // Starts at the full page width and shrinks by 5 percent until the height w / R fits. On a
        // page of 16382 by 11520 with R = 1.2, w goes 16382, 15563, 14785, 14045, 13343, whose
        // height of 11119 fits. The result can thus fall a little short of the largest possible
        // size. A map smaller than the page is enlarged.
        while (w / R > h)
            w *= 0.95;
        progress(1, 1);
        // Centred both ways; in the example above the left margin is (16382 - 13343) / 2, about
        // 1519 twips.
        const QRectF target((printer.ScaleWidth() - w) / 2, (printer.ScaleHeight() - w / R) / 2, w,
                            w / R);
        paint_part(printer, picture, target, QRectF(0, 0, W, H));
        if (!printer.EndDoc())
            return; // the printer's own message says why

    } else if (mode == QLatin1String("2")) {
        Busy_Pointer();
        orientation_step();
        bool half = false;
        if (W > k_large_map || H > k_large_map) {
            G_Answer.clear();
            Show_MsgL(this,
                      QStringLiteral("This map may cause pronting problems due to its size") +
                          k_crlf +
                          QStringLiteral(" Select Yes to reduce the size of the printout") +
                          k_crlf + QStringLiteral("Or you may try to print without print preview"),
                      2, 3);
            if (G_Answer == QLatin1String("1")) {
                // Only the page count uses the halved size. The source rectangles stay in
                // full-size twips and are widened by f instead, so nothing is resampled
                // beforehand.
                W /= 2;
                H /= 2;
                half = true;
            }
        }
        const double pw = printer.ScaleWidth();
        const double ph = printer.ScaleHeight();
        // Whole pages, the last one partly filled: an exact fit prints no
        // empty sheet.
        const int columns = std::max(1, int(std::ceil(W / pw - 1e-9)));
        const int rows = std::max(1, int(std::ceil(H / ph - 1e-9)));
        const int total = columns * rows;
        // Twips of the map per twip of paper. A map of 40000 by 20000, halved to 20000 by 10000,
        // needs 2 columns and 1 row on a 16382 by 11520 page, and each sheet takes a piece of
        // 32764 by 23040.
        const double f = half ? 2 : 1;
        int n = 0;
        // Sheets come out column by column, each from top to bottom.
        for (int c = 1; c <= columns; ++c) {
            for (int r = 1; r <= rows; ++r) {
                ++n;
                progress(n, total);
                // At the right and bottom edges the source reaches past the picture. QPainter then
                // cuts the target in the same proportion, so the last piece keeps its scale and
                // the rest of the sheet stays blank.
                paint_part(printer, picture, QRectF(0, 0, pw, ph),
                           QRectF(f * pw * (c - 1), f * ph * (r - 1), f * pw, f * ph));
                // Only between sheets: a new page after the last one would add an empty sheet.
                if (n < total)
                    printer.NewPage();
                Busy_Pointer();
            }
        }
        if (!printer.EndDoc())
            return; // the printer's own message says why
    }
    Show_MsgL(this, QStringLiteral("Finished printing"), 1, 5);
}

// Returns true when the key was used, which stops it from going further. It serves both
// eventFilter and keyPressEvent, so a key acts the same whichever control has the focus.
bool MapView::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Other modifiers, such as the keypad flag, are dropped so that they do not keep a key from
    // matching.
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Escape:
            // Taken here before QDialog sees Escape, so the key ends the form through close_form
            // like the Quit button instead of through reject.
            close_form();
            return true;
        case Qt::Key_F1:
            Help_Keys::Show_Help(this, 24);
            return true;
        case Qt::Key_F4:
            Help_Keys::Show_Keys(this, 27);
            return true;
        case Qt::Key_Up:
            Image5_MouseUp();
            return true;
        case Qt::Key_Down:
            Image4_MouseUp();
            return true;
        default:
            return false;
        }
    }
    if (mods == Qt::ControlModifier) {
        if (key == Qt::Key_Q) {
            MBX1_MouseUp();
            return true;
        }
        if (key == Qt::Key_P) {
            MBX3_MouseDown();
            return true;
        }
    }
    return false;
}

void MapView::keyPressEvent(QKeyEvent *event)
{
    if (Form_KeyDown(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool MapView::eventFilter(QObject *watched, QEvent *event)
{
    // A key used here never reaches the control that had the focus; others pass on to it as usual.
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (Form_KeyDown(k->key(), k->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void MapView::closeEvent(QCloseEvent *event)
{
    // A close by the window system does not come through close_form, so the flag and the timer are
    // dealt with here too.
    closed_ = true;
    Timer1->stop();
    QDialog::closeEvent(event);
}

void Show_Map_View(QWidget *owner)
{
    MapView form(owner);
    form.Form_Load();
    // A form already closed while loading must not be run: exec would show it again and wait for a
    // second close.
    if (!form.Closed())
        form.exec();
    Normal_Pointer();
}
