/*
 * Shows the picture named by G_Print_Pic in a preview, with or without a decorative frame, and
 * prints it on a printer the user picks or into a PDF. Loading fills picture1_, which stays
 * unchanged afterwards; printWO and printW each render it anew into picture_res_ and record its
 * size in res_twips_. That rendered image feeds both the preview and the print, so the two show
 * the same content. Printing passes through the system's print dialog first, then goes to the
 * report printer as a job or is painted directly.
 */
#include "printtools/photo_print.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/picture_frame_pieces.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/ole_color.h"
#include "platform/safe_file.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "platform/page_target.h"
#include "platform/printer_dialog.h"
#include "printtools/printer_list.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"

#include <QFrame>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QDir>
#include <QFileInfo>

namespace {

// A picture with a side above this is halved before rendering.
constexpr double k_half_above = 20000; // twips
constexpr double k_print_times = 5;
constexpr double k_print_step = 0.95;

constexpr int k_help_topic = 16;
constexpr int k_keys_page = 34;

QSizeF twips_of(const QImage &image)
{
    return QSizeF(image.width(), image.height()) * k_twips_per_pixel;
}

// At least one pixel each way, since a QImage with a zero side is null and could not be painted
// on.
QSize pixels_of(const QSizeF &twips)
{
    return QSize(qMax(1, Round_Even_Int(twips.width() / k_twips_per_pixel)),
                 qMax(1, Round_Even_Int(twips.height() / k_twips_per_pixel)));
}

ZelButton *button(QWidget *form, const QString &name, const QString &text, int top)
{
    auto *b = new ZelButton(form);
    b->setObjectName(name);
    b->Set_Text(text);
    Place_Twips(b, 12636, top, 1600, 400);
    return b;
}

} // namespace

// The form owns its widgets through Qt's parent link. The event filter is installed last, because
// findChildren only sees widgets that already exist.
PhotoPrint2::PhotoPrint2(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("PhotoPrint2"));
    setModal(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, translateOleColor(0xE0E0E0));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(Twips_To_Pixels(14868), Twips_To_Pixels(7512));

    shape1_ = new QFrame(this);
    shape1_->setObjectName(QStringLiteral("Shape1"));
    shape1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape1_->setLineWidth(3);
    shape1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setScaledContents(true);
    image1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Shown only: it takes no clicks (a disabled label would grey the picture).
    image1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    image1_->setVisible(false);
    Place_Twips(image1_, 996, 1932, 6000, 3492);
    shape1_->setGeometry(image1_->geometry());

    select_caption_ = new ZelLabel(this);
    select_caption_->setObjectName(QStringLiteral("ZelLabel1"));
    select_caption_->Set_Caption(QStringLiteral("Please Select Printer :"));
    Place_Twips(select_caption_, 7536, 1932, 6612, 300);
    printers_ = new ZelCombo(this);
    printers_->setObjectName(QStringLiteral("ZelCombo4"));
    QFont list_font(QStringLiteral("MS Sans Serif"));
    list_font.setPointSizeF(7.8);
    printers_->Set_Font(list_font);
    printers_->Set_ShowItems(8);
    Place_Twips(printers_, 7536, 2436, 6612, 276);

    toggle_ = new ZELToggle(this);
    toggle_->setObjectName(QStringLiteral("ZELToggle1"));
    Place_Twips(toggle_, 7536, 5712, 420, 420);
    connect(toggle_, &ZELToggle::Click, this, [this] { ZELToggle1_Click(); });
    toggle_caption_ = new ZelLabel(this);
    toggle_caption_->setObjectName(QStringLiteral("ZelLabel2"));
    Place_Twips(toggle_caption_, 8268, 5760, 3000, 300);

    print_ = button(this, QStringLiteral("ZelButton1"), QStringLiteral("&Print"), 5280);
    quit_ = button(this, QStringLiteral("ZelButton2"), QStringLiteral("&Quit"), 5760);
    connect(print_, &ZelButton::MouseUp, this, [this] { ZelButton1_MouseUp(); });
    connect(quit_, &ZelButton::MouseUp, this, [this] { ZelButton2_MouseUp(); });

    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// False means no picture was named and the form should not be shown. A file that cannot be read
// still returns true: the form then opens with an empty preview and an empty printer list.
bool PhotoPrint2::Form_Load()
{
    if (G_Print_Pic.trimmed().isEmpty()) {
        Show_Msg(this, QStringLiteral("No Picture Available"), 0, 1);
        return false;
    }
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this, 35);
    int size = 36;
    Draw_Title(this, size, QStringLiteral("Photo Printing"), Round_Even_Int(G_Scale_Y * 700));
    Reset_Borders(this);

    // Only a regular file is read: a pipe or a device would block the form.
    // It is checked as it is opened, so nothing put in its place meanwhile
    // is waited on either.
    const std::unique_ptr<QFile> file = openRegularFile(G_Print_Pic);
    // Declared after file, so it is destroyed first and never holds a device that is gone.
    QImageReader reader;
    if (file)
        reader.setDevice(file.get());
    picture1_ = file ? reader.read() : QImage();
    if (picture1_.isNull()) {
        const QString why =
            file ? reader.errorString() : QStringLiteral("File not found: ") + G_Print_Pic;
        Show_Msg(this, why, 0, 1);
        return true;
    }
    frame_ = Store_Start::Frames(Report_Frame_Design());
    picture_res_ = picture1_;
    res_twips_ = twips_of(picture1_);

    toggle_->Set_Value(1);
    toggle_caption_->Set_Caption(QStringLiteral("Do Not Print Frame"));
    printWO();

    // The current printer by its exact name. Each printer is asked what it
    // takes; one that cannot describe itself (no paper it can print on) is
    // left out of the list.
    Refresh_Print_System();
    const QString current = Current_Printer_Name();
    QStringList names;
    for (const QString &name : Installed_Printers()) {
        const std::optional<Printer_Facts> facts = Printer_Facts_Of(name);
        if (facts && (!facts->real || !facts->papers.isEmpty()))
            names << name;
    }
    int noted = 0;
    // Entries count from 1, so that 0 can stand for no match. If a name occurs twice, the later
    // entry is the one noted.
    for (int entry = 1; entry <= names.size(); ++entry) {
        printers_->AddItem(names[entry - 1]);
        if (!current.isEmpty() && names[entry - 1] == current)
            noted = entry;
    }
    // The list shows its text (and closes to one row) once every entry is in.
    printers_->Set_Text(noted ? names[noted - 1] : QString());
    if (noted)
        printers_->Set_MyTag(QString::number(noted));
    return true;
}

// Halves both sides once, which keeps the proportions: 50000 by 30000 twips becomes 25000 by
// 15000. A side of exactly 20000 is left alone.
QSizeF PhotoPrint2::picture_twips() const
{
    const QSizeF t = twips_of(picture1_);
    return t.width() > k_half_above || t.height() > k_half_above ? t / 2 : t;
}

// Without a printer only the preview is renewed. Filling with white first matters for pictures
// with transparent parts, which would otherwise show whatever the fresh image memory held. The
// inner block ends the painter before the image is handed on.
void PhotoPrint2::printWO(QPrinter *printer)
{
    if (picture1_.isNull())
        return;
    res_twips_ = picture_twips();
    QImage res(pixels_of(res_twips_), QImage::Format_RGB32);
    res.fill(Qt::white);
    {
        QPainter p(&res);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(0, 0), res.size()), picture1_);
    }
    picture_res_ = res;
    if (printer)
        print_res(*printer);
    Adjust();
}

// Returns before touching picture_res_ when the picture or the frame is null, so the last
// rendering stays in place.
void PhotoPrint2::printW(QPrinter *printer)
{
    if (picture1_.isNull() || frame_.isNull())
        return;
    const int design = Report_Frame_Design();
    const QSizeF pic = picture_twips();
    const double pw = pic.width(), ph = pic.height();
    // The border is a thirtieth of the sum of both sides: a picture of 6000 by 3000 twips gets 300
    // all round, making the result 6600 by 3600.
    const double B = (pw + ph) / 30;
    res_twips_ = QSizeF(pw + 2 * B, ph + 2 * B);
    QImage res(pixels_of(res_twips_), QImage::Format_RGB32);
    res.fill(Qt::white);
    {
        QPainter p(&res);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Lets the drawing below use twips although the image is measured in pixels.
        p.scale(1.0 / k_twips_per_pixel, 1.0 / k_twips_per_pixel);
        const QSizeF corner =
            Frame_Corner(Frame_Inset(design), Square_Corners(design), frame_.size());
        Paint_Frame_Pieces(p, frame_, corner, B, B, pw, ph, 15);
        // Drawn after the frame pieces, so the photo covers them wherever they overlap.
        p.drawImage(QRectF(B, B, pw, ph), picture1_);
    }
    picture_res_ = res;
    if (printer)
        print_res(*printer);
    Adjust();
}

void PhotoPrint2::print_res(QPrinter &printer)
{
    // A print queue gets the page as a job of the report printer, which
    // tells the user when the queue refuses it; a PDF is written here.
    if (printer.outputFormat() != QPrinter::PdfFormat && G_Handovers.report_printer) {
        print_to_queue(printer);
        return;
    }
    // A point is 20 twips, so a printable area of 595 by 842 points is 11900 by 16840 twips.
    const QSizeF area = printer.pageLayout().paintRect(QPageLayout::Point).size() * 20.0;
    // Without a printable area there is nothing to fit the picture to.
    if (!(area.width() > 0) || !(area.height() > 0))
        return;
    printed_twips_ = fitted(area);
    QPainter p;
    if (!p.begin(&printer))
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Device dots per twip: at 600 dots per inch this is 600 / 1440, about 0.417.
    const double s = printer.resolution() / 1440.0;
    p.scale(s, s);
    p.drawImage(printed_twips_, picture_res_);
    if (!p.end())
        Show_Msg(this,
                 QStringLiteral("The picture could not be saved as ") +
                     QDir::toNativeSeparators(printer.outputFileName()),
                 0, 1);
}

// Starts at five times the rendered size and shrinks by 5 percent until both sides fit, then
// centres the result. For 6000 by 4000 twips on an area of 11520 by 16382, the start of 30000 by
// 20000 takes 19 steps to reach about 11321 by 7547, placed near 100, 4417. A small picture stays
// at five times its size rather than filling the page. Both sides of the area must be above zero,
// or the loop has no size to settle on.
QRectF PhotoPrint2::fitted(const QSizeF &area) const
{
    double w = k_print_times * res_twips_.width();
    double h = k_print_times * res_twips_.height();
    while (w > area.width() || h > area.height()) {
        w *= k_print_step;
        h *= k_print_step;
    }
    return QRectF((area.width() - w) / 2, (area.height() - h) / 2, w, h);
}

// Works on the shared report printer, so the printer, page settings, title and scale are set for
// this job before anything is measured or painted. The fallback sides are swapped for landscape.
void PhotoPrint2::print_to_queue(const QPrinter &device)
{
    Page_Target &target = G_Handovers.report_printer();
    const bool landscape = device.pageLayout().orientation() == QPageLayout::Landscape;
    Choose_Printer(target, device.printerName(), QString());
    Target_From_Printer(device, target);
    // The job is the photo's, not the last report's.
    target.Set_Job_Title(QStringLiteral("Photo ") + QFileInfo(G_Print_Pic.trimmed()).fileName());
    target.Set_Fallback_Twips(landscape ? 16382 : 11520, landscape ? 11520 : 16382);
    target.Scale_Twips();
    const QSizeF area(target.Page_Width_Twips(), target.Page_Height_Twips());
    printed_twips_ = fitted(area);
    // The lambda holds references to these two locals, which stay alive until after EndDoc.
    const QImage picture = picture_res_;
    const QRectF at = printed_twips_;
    target.Paint_Twips([&](QPainter &p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(at, picture);
    });
    target.EndDoc();
}

// Fits the preview by the photo's own proportions, also when the frame is on. At scale 1 a picture
// 1.5 times as wide as high gets 5500 by 3667 twips; one with a ratio of 0.75 gets 3600 by 4800. A
// square one takes the second branch.
void PhotoPrint2::Adjust()
{
    image1_->setVisible(false);
    image1_->clear();
    // Nothing loaded: the preview stays empty.
    if (picture1_.isNull() || picture1_.height() == 0)
        return;
    image1_->setPixmap(QPixmap::fromImage(picture_res_));
    const double a = double(picture1_.width()) / picture1_.height();
    double w = 0, h = 0;
    if (a > 1) {
        w = 5500 * G_Scale_X;
        h = 5500 * G_Scale_Y / a;
    } else {
        h = 4800 * G_Scale_Y;
        w = a * 4800 * G_Scale_X;
    }
    const double form_w = Pixels_To_Twips(width()), form_h = Pixels_To_Twips(height());
    // Centres the preview a quarter of the way across the form: with a form 14868 wide and w =
    // 5500 the left edge is 4684 - 3717 = 967.
    image1_twips_ = QRectF((form_w - w) / 2 - form_w / 4, (form_h - h) / 2 + 500 * G_Scale_Y, w, h);
    Place_Twips(image1_, image1_twips_);
    shape1_->setGeometry(image1_->geometry());
    image1_->setVisible(true);
    shape1_->raise();
}

void PhotoPrint2::ZELToggle1_Click()
{
    if (toggle_->Value() == 1) {
        toggle_caption_->Set_Caption(QStringLiteral("Do Not Print Frame"));
        printWO();
    } else {
        toggle_caption_->Set_Caption(QStringLiteral("Print Frame"));
        printW();
    }
    // printWO and printW already do this unless they return early; then this call redraws the
    // preview.
    Adjust();
}

// A name without facts, an empty one included, or one that is not a real printer leads to PDF
// output. The dialog works on the same QPrinter, so print_res looks at the format only after the
// user's choice.
void PhotoPrint2::ZelButton1_MouseUp()
{
    QPrinter printer(QPrinter::HighResolution);
    const QString name = printers_->Text();
    const std::optional<Printer_Facts> facts = Printer_Facts_Of(name);
    if (facts && facts->real)
        printer.setPrinterName(name);
    else
        printer.setOutputFormat(QPrinter::PdfFormat);
    // Only what the user confirms in the printer's dialog is printed.
    const bool confirmed = G_Stand_Ins.print_dialog
                               ? G_Stand_Ins.print_dialog(this, printer)
                               : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
    if (!confirmed)
        return;
    if (toggle_->Value() == 1)
        printWO(&printer);
    else
        printW(&printer);
}

void PhotoPrint2::ZelButton2_MouseUp()
{
    accept();
}

bool PhotoPrint2::form_key(QKeyEvent *key)
{
    return Help_Keys::Take_Key(this, key, k_help_topic, k_keys_page,
                               {
                                   {Qt::Key_P, true, [this] { ZelButton1_MouseUp(); }},
                                   {Qt::Key_Q, true, [this] { ZelButton2_MouseUp(); }},
                                   {Qt::Key_Return, false, [this] { ZelButton2_MouseUp(); }},
                                   {Qt::Key_Enter, false, [this] { ZelButton2_MouseUp(); }},
                               });
}

// Acts on the release and skips auto-repeat, so holding a key down does not trigger its action
// again and again.
bool PhotoPrint2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat() &&
        form_key(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void PhotoPrint2::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat() || !form_key(event))
        QDialog::keyReleaseEvent(event);
}

// When Form_Load returns false the dialog is never shown; its message has already told the user
// why.
void Show_Photo_Print(QWidget *owner)
{
    PhotoPrint2 form(owner);
    if (form.Form_Load())
        form.exec();
}
