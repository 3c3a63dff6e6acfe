/*
 * Scans one page to a JPEG under a typed name, lets it be turned, mirrored or edited, and hands
 * back name and path in G_Answer and G_Conv_Path. Get_Name settles the name and starts the
 * scanner; the picture comes later through on_image_ready. pending_path_ is where the coming scan
 * is to go, scan_path_ where a picture has been saved, and picture1_ holds its pixels.
 * update_buttons works out from these fields and the scanner which buttons are on. Closing the
 * form also closes the scanner.
 */
#include "slideshow/scan_form.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_zoom.h"
#include "dressing/apply_schema.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/picture_transforms.h"
#include "dressing/title_banner.h"
#include "platform/safe_file.h"
#include "platform/scanner.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "shell/drawing_program.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "dressing/res.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QCloseEvent>
#include <QDir>
#include <QImageReader>
#include <QKeyEvent>
#include <QProgressBar>

namespace {

// The letter-size page that every scan asks for, in inches.
constexpr QRectF k_letter_page(0, 0, 8.5, 11);
constexpr int k_jpeg_quality = 90;

const QString k_name_prompt =
    QStringLiteral("Please Input File Name\r\n 8 Characters long,\r\n(DO NOT INPUT THE EXTENSION)");

struct Transform {
    const char *name;
    const char *caption;
    int y;
    void (*apply)(const QImage &, QImage &);
};

// The position in this table is the index that ZelButton1 and Form_KeyDown use, from 0 for left to
// 3 for mirrored, so the order is fixed. apply reads its first image and fills the second.
constexpr Transform k_transforms[] = {
    {"ZelButton1_0", "Rotate 90 Deg &Left", 3480, Rotate_Left},
    {"ZelButton1_1", "Rotate 90 Deg &Right", 3984, Rotate_Right},
    {"ZelButton1_2", "Upside &Down", 4476, Flip_Vertical},
    {"ZelButton1_3", "Re&verse Left && Right", 4980, Mirror_Picture},
};

// Ctrl keys of the form, besides Enter, Esc, F1 and F4.
enum class Action { OK, Cancel, Edit, Scan, Left, Right, Down, Mirror };
struct Ctrl_Key {
    int key;
    Action action;
};
// Both form_key and Form_KeyDown read this table, so they agree on which Ctrl keys belong to the
// form. A new Action also needs its case in Form_KeyDown.
constexpr Ctrl_Key k_ctrl_keys[] = {
    {Qt::Key_O, Action::OK},   {Qt::Key_C, Action::Cancel}, {Qt::Key_E, Action::Edit},
    {Qt::Key_S, Action::Scan}, {Qt::Key_L, Action::Left},   {Qt::Key_R, Action::Right},
    {Qt::Key_D, Action::Down}, {Qt::Key_V, Action::Mirror},
};

bool write_jpeg(const QImage &image, const QString &path, QString *why)
{
    return saveImageSafely(image, path, "JPG", k_jpeg_quality, why);
}

bool write_bmp(const QImage &image, const QString &path)
{
    return saveImageSafely(image, path, "BMP");
}

// Returns a null image when the file cannot be opened or decoded, which the caller must test. The
// reader only borrows the file, so the file has to stay open until read() is done.
QImage read_picture(const QString &path)
{
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file)
        return {};
    // Pictures are recognised by their content, whatever their name says.
    QImageReader reader(file.get());
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    return reader.read();
}

} // namespace

Scan_Form::Scan_Form(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Scan_Form"));
    // Show_Scan_Form keeps the form on the stack, so Qt must not delete it on closing.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(Twips_To_Pixels(13104), Twips_To_Pixels(8592));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Ole_Colour(0xE0E0E0));
    setPalette(pal);

    // The framed preview sizes and centres itself within the limits set at load.
    My_Zoom1 = new ZELZoom(this);
    My_Zoom1->setObjectName(QStringLiteral("My_Zoom1"));
    Place_Twips(My_Zoom1, 2800, 2400, 5000, 5000);

    ZelLabel1 = new ZelLabel(this);
    ZelLabel1->setObjectName(QStringLiteral("ZelLabel1"));
    ZelLabel1->Set_Caption({});
    Place_Twips(ZelLabel1, 300, 8004, 9400, 400);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("Scan_Progress"));
    progress_->setRange(0, 100);
    progress_->hide();
    Place_Twips(progress_, 9936, 8004, 2724, 300);

    for (int i = 0; i < 4; ++i) {
        const Transform &t = k_transforms[i];
        ZelButton1[size_t(i)] = make_button(QLatin1String(t.name), QLatin1String(t.caption), t.y);
        connect(ZelButton1[size_t(i)], &ZelButton::MouseUp, this,
                [this, i] { ZelButton1_MouseUp(i); });
    }
    MBX3 = make_button(QStringLiteral("MBX3"), QStringLiteral("&Scan"), 6000);
    MBX1 = make_button(QStringLiteral("MBX1"), QStringLiteral("&Edit"), 6504);
    MBX4 = make_button(QStringLiteral("MBX4"), QStringLiteral("&Cancel"), 6996);
    MBX2 = make_button(QStringLiteral("MBX2"), QStringLiteral("&OK"), 7500);
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });
    connect(MBX2, &ZelButton::MouseUp, this, [this] { MBX2_MouseUp(); });
    connect(MBX3, &ZelButton::MouseUp, this, [this] { MBX3_MouseUp(); });
    connect(MBX4, &ZelButton::MouseUp, this, [this] { MBX4_MouseUp(); });

    scanner_ = new Scanner(this);
    connect(scanner_, &Scanner::imageReady, this, &Scan_Form::on_image_ready);
    connect(scanner_, &Scanner::failed, this, &Scan_Form::on_scan_failed);
    connect(scanner_, &Scanner::cancelled, this, &Scan_Form::on_scan_cancelled);
    connect(scanner_, &Scanner::progress, this, &Scan_Form::on_progress);
    // Comes last, because it asks scanner_ and sets all eight buttons, which must exist by now.
    update_buttons();
}

Scan_Form::~Scan_Form()
{
    Normal_Pointer();
}

ZelButton *Scan_Form::make_button(const QString &name, const QString &caption, int y)
{
    auto *b = new ZelButton(this);
    b->setObjectName(name);
    b->Set_Text(caption);
    Place_Twips(b, 9936, y, 2724, 396);
    // Key preview: the form sees every key before the button that has the focus.
    b->installEventFilter(this);
    return b;
}

void Scan_Form::dress()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this, 40);
    int size = 42;
    Draw_Title(this, size, QStringLiteral("Tavro"), Round_Even_Int(700 * G_Scale_Y));
    Reset_Borders(this);
    ZelLabel1->Set_ForeColor(0);
    ZelLabel1->Set_ShadowColor(0xFFFFFF);
}

// The figures are for scale 1. The setters get qint16 values, so the largest, 10000, must not be
// scaled beyond 32767, a factor of about 3.27. Set_INC gets 30 at scale 1 and 45 at 1.5, unless
// G_Pic_Original is set.
void Scan_Form::set_preview_limits()
{
    My_Zoom1->Set_MaxHeight(qint16(Round_Even_Int(8500 * G_Scale_Y)));
    My_Zoom1->Set_MaxWidth(qint16(Round_Even_Int(10000 * G_Scale_X)));
    My_Zoom1->Set_CenterX(qint16(Round_Even_Int(5300 * G_Scale_X)));
    My_Zoom1->Set_CenterY(qint16(Round_Even_Int(4900 * G_Scale_Y)));
    My_Zoom1->Set_Start_SizeX(qint16(Round_Even_Int(5000 * G_Scale_X)));
    My_Zoom1->Set_Start_SizeY(qint16(Round_Even_Int(5000 * G_Scale_Y)));
    My_Zoom1->Set_Zoom_Enabled(true);
    My_Zoom1->Set_INC(qint16(Round_Even_Int((G_Pic_Original ? 1000 : 30) * G_Scale_X)));
}

void Scan_Form::Form_Load()
{
    dress();
    set_preview_limits();
    scan_name_.clear();
    Get_Name();
}

// The result is joined to "Temp.bmp" without a separator, so G_People_Dir and G_Pic_Dir must both
// end in "/".
QString Scan_Form::scratch_folder() const
{
    return G_Folder == G_People_Dir ? G_People_Dir : G_Pic_Dir;
}

QString Scan_Form::target_folder() const
{
    if (G_Folder == G_People_Dir)
        return G_People_Dir;
    return With_Slash(Path_In(G_Pic_Dir, G_Kind));
}

// Repeats the prompt until a usable name is given, then stores it and starts the scanner. An empty
// answer closes the form, also when the Scan button led here. For an existing file "1" overwrites,
// "3" asks for another name, and any other answer returns with the earlier name and path
// untouched.
void Scan_Form::Get_Name()
{
    QString name;
    QString path;
    for (;;) {
        Input_Msg(this, k_name_prompt, QString());
        // Copied at once, because the message boxes below use G_Answer for their own answers.
        const QString answer = G_Answer;
        if (answer.isEmpty()) {
            G_Answer.clear();
            close_form();
            return;
        }
        // The name is used in a picture folder: it must stay a bare name there.
        if (!Is_Typed_File_Name(answer)) {
            Show_MsgL(this, QLatin1String(k_typed_file_name_rule), 2, 1);
            continue;
        }
        // At most eight characters are kept, so "Grandmother" is stored as "Grandmot.jpg"; the
        // test for an existing file uses the shortened name.
        name = answer.left(8) + QStringLiteral(".jpg");
        path = Path_In(target_folder(), name);
        if (!File_Exists(path))
            break;
        G_Answer.clear();
        Show_MsgL(this, QStringLiteral("File Name exists. Overwrite ?"), 2, 3);
        if (G_Answer == QLatin1String("1"))
            break; // the old file is replaced only once the new picture has arrived
        if (G_Answer == QLatin1String("3")) {
            Show_MsgL(this, QStringLiteral("Please Input a New Name"), 2, 1);
            continue;
        }
        return;
    }
    scan_name_ = name;
    pending_path_ = path;
    ZelLabel1->Set_Caption(scan_name_);
    if (!start_scan()) {
        G_Answer.clear();
        close_form();
    }
}

// Opens the device if need be, sets the page and starts. A false return means the user has already
// been told, and Get_Name then closes the form.
bool Scan_Form::start_scan()
{
    if (!scanner_->isOpen() && !scanner_->open()) {
        const bool none = Scanner::devices().isEmpty();
        Show_Msg(
            this,
            none ? QStringLiteral("No scanner was found. Please connect a scanner and try again.")
                 : QStringLiteral("The scanner could not be opened: %1")
                       .arg(scanner_->errorString()),
            1, 1);
        return false;
    }
    scanner_->setFrameInches(k_letter_page);
    if (!scanner_->start()) {
        Show_Msg(
            this,
            QStringLiteral("The scanner could not be started: %1").arg(scanner_->errorString()), 1,
            1);
        scanner_->close();
        return false;
    }
    progress_->setValue(0);
    progress_->show();
    // Only after start(), since update_buttons asks the scanner whether it is busy.
    update_buttons();
    return true;
}

bool Scan_Form::Scanning() const
{
    return scanner_->isScanning();
}

void Scan_Form::on_progress(int percent)
{
    progress_->setValue(percent);
}

// Keeps the image, releases the scanner, then saves. scan_path_ is emptied first and set only when
// the JPEG has been written, so a failed save leaves an empty path and a null picture1_, and
// update_buttons then turns OK and the four transforms off.
void Scan_Form::on_image_ready(const QImage &image)
{
    scan_path_.clear();
    picture1_ = image;
    scanner_->close();
    progress_->hide();
    // The scratch bitmap is only a by-product; a failure to write it is skipped.
    write_bmp(picture1_, scratch_folder() + QStringLiteral("Temp.bmp"));
    makePrivatePath(QFileInfo(pending_path_).absolutePath());
    if (QString why; write_jpeg(picture1_, pending_path_, &why)) {
        scan_path_ = pending_path_;
    } else {
        picture1_ = QImage();
        Show_Msg(this, QStringLiteral("The scanned picture could not be saved:\r\n") + why, 1, 1);
    }
    show_preview();
    update_buttons();
}

void Scan_Form::on_scan_failed(const QString &message)
{
    scanner_->close();
    progress_->hide();
    Show_Msg(this, QStringLiteral("The scanner stopped: %1").arg(message), 1, 1);
    // Cleared after the message box, so nothing it may leave in G_Answer reaches the caller as a
    // name.
    G_Answer.clear();
    G_Conv_Path.clear();
    close_form();
}

// Unlike a failure, a cancelled scan leaves the form open, with any earlier picture and its
// scan_path_ kept.
void Scan_Form::on_scan_cancelled()
{
    scanner_->close();
    progress_->hide();
    update_buttons();
}

void Scan_Form::show_preview()
{
    // Read from the file every time: after an edit in the drawing program the
    // file is what counts.
    My_Zoom1->Set_Picture(scan_path_);
}

// A picture counts only if it is both saved and in memory. OK needs more: with "A.jpg" saved and a
// scan for "B.jpg" cancelled, scan_path_ still names A and pending_path_ names B, so OK stays off
// until a scan for the name on show succeeds.
void Scan_Form::update_buttons()
{
    const bool busy = Scanning();
    const bool have_picture = !scan_path_.isEmpty() && !picture1_.isNull();
    for (size_t i = 0; i < ZelButton1.size(); ++i)
        ZelButton1[i]->Set_Disabled(busy || !have_picture);
    MBX1->Set_Disabled(busy || scan_name_.isEmpty());
    // OK hands back the picture of the name on show, so it waits for that picture.
    MBX2->Set_Disabled(busy || !have_picture || scan_path_ != pending_path_);
    MBX3->Set_Disabled(busy);
}

// Ctrl keys come here without looking at the disabled buttons, so the picture is tested again. The
// result goes to picture2 and replaces picture1_ only once it has been saved; after a failed save
// picture1_ and the preview stay as they were.
void Scan_Form::ZelButton1_MouseUp(int index)
{
    if (index < 0 || index > 3 || !k_transforms[index].apply || picture1_.isNull() ||
        scan_path_.isEmpty())
        return;
    Busy_Pointer();
    QImage picture2;
    k_transforms[index].apply(picture1_, picture2);
    // The transformed picture is kept as it is; the file is written from it,
    // so that turning back gives back the very pixels of the scan.
    if (QString why; write_jpeg(picture2, scan_path_, &why)) {
        picture1_ = picture2;
        show_preview();
    } else {
        Normal_Pointer();
        Show_Msg(this, QStringLiteral("The picture could not be saved:\r\n") + why, 1, 1);
    }
    Normal_Pointer();
}

// editing_ holds the state and the caption only shows it: the first press starts the drawing
// program, the next one reads the file back.
void Scan_Form::MBX1_MouseUp()
{
    if (G_Draw_Prog.trimmed().isEmpty()) {
        Show_Msg(this,
                 QStringLiteral("No Drawing program specified, please use the Set Up to specify"),
                 1, 1);
        MBX1->Set_Text(QStringLiteral("Edit"));
        editing_ = false;
        return;
    }
    if (!editing_) {
        // The path goes to the program as one argument, never through a shell.
        if (!Start_Drawing_Program(scan_path_)) {
            Show_Msg(this,
                     QStringLiteral("The drawing program %1 could not be started")
                         .arg(G_Draw_Prog.trimmed()),
                     1, 1);
            return;
        }
        editing_ = true;
        MBX1->Set_Text(QStringLiteral("Refresh"));
        return;
    }
    // Refresh: take the picture as the drawing program saved it.
    if (!scan_path_.isEmpty()) {
        const QImage edited = read_picture(scan_path_);
        // A file that cannot be read leaves picture1_ as it was. Otherwise later turns start from
        // the edited pixels, not from the scan.
        if (!edited.isNull())
            picture1_ = edited;
    }
    show_preview();
    editing_ = false;
    MBX1->Set_Text(QStringLiteral("&Edit"));
    update_buttons();
}

// Enter and Ctrl+O also come here, so the button's disabled state is tested first.
void Scan_Form::MBX2_MouseUp()
{
    if (MBX2->Disabled())
        return;
    G_Answer = scan_name_;
    G_Conv_Path = scan_path_;
    close_form();
}

void Scan_Form::MBX3_MouseUp()
{
    if (Scanning())
        return;
    Get_Name();
}

// Clears what the caller would read, but a picture that an earlier scan has already saved stays on
// disk.
void Scan_Form::MBX4_MouseUp()
{
    // A scan under way stops and leaves nothing behind.
    scanner_->close();
    G_Answer.clear();
    G_Conv_Path.clear();
    close_form();
}

// Shared ending of OK, Cancel and failures; G_Answer is set before it. The dialog code is Rejected
// even after OK, so success shows only in the globals. closed_ is set before done(), as closeEvent
// empties those globals while it is false.
void Scan_Form::close_form()
{
    scanner_->close();
    progress_->hide();
    closed_ = true;
    Normal_Pointer();
    done(QDialog::Rejected);
}

void Scan_Form::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier) {
        for (const Ctrl_Key &k : k_ctrl_keys) {
            if (k.key != key)
                continue;
            switch (k.action) {
            case Action::OK:
                MBX2_MouseUp();
                break;
            case Action::Cancel:
                MBX4_MouseUp();
                break;
            case Action::Edit:
                // MBX1_MouseUp does not test the disabled state itself.
                if (!MBX1->Disabled())
                    MBX1_MouseUp();
                break;
            case Action::Scan:
                MBX3_MouseUp();
                break;
            case Action::Left:
                ZelButton1_MouseUp(0);
                break;
            case Action::Right:
                ZelButton1_MouseUp(1);
                break;
            case Action::Down:
                ZelButton1_MouseUp(2);
                break;
            case Action::Mirror:
                ZelButton1_MouseUp(3);
                break;
            }
            return;
        }
        // Ctrl with a key outside the table ends here, so Ctrl+Enter does not count as OK.
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        MBX2_MouseUp();
        break;
    case Qt::Key_Escape:
        MBX4_MouseUp();
        break;
    case Qt::Key_F1:
        Help_Keys::Show_Help(this, 4);
        break;
    case Qt::Key_F4:
        Help_Keys::Show_Keys(this, 40);
        break;
    default:
        break;
    }
}

namespace {
// Must let through just what Form_KeyDown handles, since an accepted key goes no further. Shift
// and Alt are not looked at: Shift+Esc cancels like Esc.
bool form_key(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier) {
        for (const Ctrl_Key &k : k_ctrl_keys)
            if (k.key == key)
                return true;
        return false;
    }
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
           key == Qt::Key_F1 || key == Qt::Key_F4;
}
} // namespace

// Esc is caught before QDialog sees it; QDialog would reject the dialog directly, past
// MBX4_MouseUp, which stops the scanner and clears the results.
void Scan_Form::keyPressEvent(QKeyEvent *event)
{
    if (form_key(event->key(), event->modifiers())) {
        Form_KeyDown(event->key(), event->modifiers());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// make_button installs this on the buttons; returning true keeps a used key, such as Enter, from
// also reaching the focused one.
bool Scan_Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (form_key(k->key(), k->modifiers())) {
            Form_KeyDown(k->key(), k->modifiers());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Scan_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Normal_Pointer();
    if (const QScreen *s = screen())
        move(s->geometry().center() - rect().center());
}

void Scan_Form::closeEvent(QCloseEvent *event)
{
    // Closing the window any other way counts as Cancel.
    if (!closed_) {
        scanner_->close();
        G_Answer.clear();
        G_Conv_Path.clear();
        closed_ = true;
    }
    QDialog::closeEvent(event);
}

// exec() would show again a form that Form_Load has already closed, hence the test of Closed().
void Show_Scan_Form(QWidget *owner)
{
    Scan_Form form(owner);
    form.Form_Load();
    if (!form.Closed())
        form.exec();
}
