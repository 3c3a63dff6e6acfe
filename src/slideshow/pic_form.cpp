/*
 * Shows the pictures of one folder one at a time and places the chosen one in G_Folder. Form_Load
 * and the Directory button pass a folder to list_folder, and show_first then puts up its first
 * entry. Slider, arrow keys and Delete settle pic_index_, take pic_path_ from it through
 * entry_path and call Get_Pic. Dialogs answer through G_Answer, which also carries the result, so
 * it is read straight after each dialog and close_with writes it last. An empty pic_path_ stands
 * for no picture on show.
 */
#include "slideshow/pic_form.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_slider.h"
#include "controls/zel_zoom.h"
#include "dressing/apply_schema.h"
#include "dressing/emblem.h"
#include "dressing/messages.h"
#include "dressing/title_banner.h"
#include "platform/picture_convert.h"
#include "platform/busy_pointer.h"
#include "platform/safe_file.h"
#include "shell/dirr.h"
#include "shell/drawing_program.h"
#include "shell/m_help.h"
#include "shell/m_keys.h"
#include "platform/files.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "dressing/res.h"
#include "platform/twips.h"
#include "store/report_select.h"
#include "platform/values.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>

// QDir ignores case in name filters unless QDir::CaseSensitive is set, so "*.jpg" also finds
// "A.JPG". An empty extension list gives no pattern at all, and QDir then lists every readable
// file.
QStringList Picture_Files(const QString &folder, const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &e : extensions)
        patterns << QStringLiteral("*") + e;
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

namespace {

const QStringList k_picture_extensions = {QStringLiteral(".jpg"), QStringLiteral(".gif"),
                                          QStringLiteral(".bmp")};

// Buttons along the bottom edge, left to right.
constexpr int k_button_y = 8496;
constexpr int k_button_w = 1596;
constexpr int k_button_h = 396;
constexpr int k_form_w = 11220;
constexpr int k_form_h = 9228;

// Spreads five buttons with equal gaps: (11220 - 5 * 1596) / 6 = 540 twips. Button 1 starts at
// 2676 and button 4 at 9084, which ends at 10680 and leaves 540 at the right edge.
int button_x(int index)
{
    const int gap = (k_form_w - 5 * k_button_w) / 6;
    return gap + index * (k_button_w + gap);
}

struct Key_Step {
    int key;
    int by;
};
constexpr Key_Step k_steps[] = {
    {Qt::Key_Left, -1}, {Qt::Key_Right, 1}, {Qt::Key_Down, -10}, {Qt::Key_Up, 10}};

bool converts(const QString &path)
{
    const QString tail = path.right(4).toUpper();
    return tail == QLatin1String(".BMP") || tail == QLatin1String(".GIF");
}

// The same folder on disk, however the two paths are spelled.
bool same_folder(const QString &a, const QString &b)
{
    // canonicalFilePath returns an empty string for a path that does not exist; the emptiness test
    // keeps two missing folders from counting as one.
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

} // namespace

Pic_Form::Pic_Form(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Pic_Form"));
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Ole_Colour(0xE0E0E0));
    setPalette(pal);

    My_Zoom1 = new ZELZoom(this);
    My_Zoom1->setObjectName(QStringLiteral("My_Zoom1"));
    Place_Twips(My_Zoom1, (k_form_w - 5600) / 2, 1400, 5600, 5600);

    UC = new ZelLabel(this);
    UC->setObjectName(QStringLiteral("UC"));
    UC->Set_Alignment(2);
    Place_Twips(UC, 600, 7392, k_form_w - 1200, 360);
    UC2 = new ZelLabel(this);
    UC2->setObjectName(QStringLiteral("UC2"));
    UC2->Set_Alignment(2);
    Place_Twips(UC2, 300, 7764, k_form_w - 600, 360);

    Slider2 = new ZELSlider(this);
    Slider2->setObjectName(QStringLiteral("Slider2"));
    Slider2->Set_Alignment(false);
    Place_Twips(Slider2, (k_form_w - 8304) / 2, 8172, 8304, 264);
    connect(Slider2, &ZELSlider::Change, this, &Pic_Form::Slider2_Change);

    ZelButton1 = make_button(QStringLiteral("ZelButton1"), QStringLiteral("Delete"), 0);
    MBX4 = make_button(QStringLiteral("MBX4"), QStringLiteral("&Cancel"), 1);
    MBX3 = make_button(QStringLiteral("MBX3"), QStringLiteral("&Directory"), 2);
    MBX1 = make_button(QStringLiteral("MBX1"), QStringLiteral("&Edit"), 3);
    MBX2 = make_button(QStringLiteral("MBX2"), QStringLiteral("&OK"), 4);
    connect(ZelButton1, &ZelButton::MouseUp, this, [this] { ZelButton1_MouseUp(); });
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });
    connect(MBX2, &ZelButton::MouseUp, this, [this] { MBX2_MouseUp(); });
    connect(MBX3, &ZelButton::MouseUp, this, [this] { MBX3_MouseUp(); });
    connect(MBX4, &ZelButton::MouseUp, this, [this] { MBX4_MouseUp(); });
}

Pic_Form::~Pic_Form()
{
    Normal_Pointer();
}

ZelButton *Pic_Form::make_button(const QString &name, const QString &caption, int index)
{
    auto *b = new ZelButton(this);
    b->setObjectName(name);
    b->Set_Text(caption);
    Place_Twips(b, button_x(index), k_button_y, k_button_w, k_button_h);
    // Key preview: the form sees every key before the button with the focus.
    b->installEventFilter(this);
    return b;
}

void Pic_Form::dress()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this, 40);
    Normal_Pointer();
    int size = 42;
    Draw_Title(this, size, QStringLiteral("Tavro"), Round_Even_Int(600 * G_Scale_Y));
}

// Prepares the viewer and finds the first folder. A G_Folder shorter than three characters is
// taken as unset and the folder picker asks instead; a cancelled picker closes the form before it
// is shown.
void Pic_Form::Form_Load()
{
    dress();
    MBX1->Set_Disabled(false);
    MBX3->Set_Disabled(!G_Handovers.folder_picker);
    update();

    My_Zoom1->Set_MaxHeight(qint16(Round_Even_Int(7000 * G_Scale_Y)));
    My_Zoom1->Set_MaxWidth(qint16(Round_Even_Int(9000 * G_Scale_X)));
    My_Zoom1->Set_CenterX(qint16(Round_Even_Int(5600 * G_Scale_X)));
    My_Zoom1->Set_CenterY(qint16(Round_Even_Int(4500 * G_Scale_Y)));
    My_Zoom1->Set_Start_SizeX(qint16(Round_Even_Int(4800 * G_Scale_X)));
    My_Zoom1->Set_Start_SizeY(qint16(Round_Even_Int(4800 * G_Scale_Y)));
    My_Zoom1->Set_Zoom_Enabled(true);
    connect(My_Zoom1, &ZELZoom::Picture_Too_Large, this, [this] { Tell_Picture_Too_Large(this); });
    My_Zoom1->Set_INC(qint16(Round_Even_Int((G_Pic_Original ? 1000 : 30) * G_Scale_X)));
    Reset_Borders(this);

    pic_last_ = 0;
    pic_index_ = 0;
    pic_path_.clear();
    QString folder;
    if (G_Folder.trimmed().size() < 3) {
        Pick_Folder(this);
        if (G_Answer.trimmed().isEmpty()) {
            close_with(QString());
            return;
        }
        folder = G_Answer;
    } else {
        folder = G_Folder.left(std::max<qsizetype>(0, G_Folder.lastIndexOf(QLatin1Char('/'))));
    }
    list_folder(folder);
    show_first();
}

void Pic_Form::list_folder(const QString &folder)
{
    // Slashes at the end go, so that entry_path can join with exactly one; a lone "/" is kept.
    // pic_last_ is the last index, not the count, and is -1 for an empty folder.
    source_ = folder;
    while (source_.size() > 1 && source_.endsWith(QLatin1Char('/')))
        source_.chop(1);
    files_ = Picture_Files(source_, k_picture_extensions);
    pic_last_ = int(files_.size()) - 1;
    list_rule();
}

// Sets the slider and the Edit button from pic_last_. Both need at least two pictures, which is
// what pic_last_ > 0 means. For 25 pictures pic_last_ is 24 and the large step 24 / 10 = 2.
void Pic_Form::list_rule()
{
    const bool several = pic_last_ > 0;
    // Signals are blocked, so a value moved by the new range cannot call Slider2_Change while
    // pic_index_ still belongs to the old list.
    QSignalBlocker quiet(Slider2);
    Slider2->setVisible(several);
    Slider2->Set_MinVal(0);
    Slider2->Set_MaxVal(several ? pic_last_ : 0);
    Slider2->Set_LargeChange(several ? pic_last_ / 10 : 0);
    Slider2->Set_SmallChange(several ? 1 : 0);
    MBX1->Set_Disabled(!several);
}

QString Pic_Form::entry_path(int index) const
{
    // Callers may pass any index: one outside the list gives an empty path, which the rest of the
    // form takes as no picture. That is how an empty folder gets through show_first with index 0.
    if (index < 0 || index >= files_.size() || files_[index].trimmed().isEmpty())
        return {};
    return source_ + QLatin1Char('/') + files_[index];
}

void Pic_Form::show_first()
{
    pic_index_ = 0;
    Slider2->Set_Val(0); // its Change shows the first file
    // Path and picture are set here too, so the first file appears even if the slider already
    // stood at 0 and sends no Change.
    pic_path_ = entry_path(0);
    Get_Pic();
}

// Shows what pic_index_ and pic_path_ point to and changes neither, so callers set both first.
// Index 2 in a folder of ten gives "Record 3 of 10".
void Pic_Form::Get_Pic()
{
    Normal_Pointer();
    setUpdatesEnabled(false);
    // An empty folder is record 0 of 0.
    UC->Set_Caption(QStringLiteral("Record %1 of %2")
                        .arg(files_.isEmpty() ? 0 : pic_index_ + 1)
                        .arg(pic_last_ + 1));
    UC2->Set_Caption(entry_path(pic_index_).isEmpty() ? source_ + QLatin1Char('/')
                                                      : entry_path(pic_index_));
    My_Zoom1->Set_Picture(pic_path_);
    setUpdatesEnabled(true);
    update_delete();
}

void Pic_Form::update_delete()
{
    // Nothing on show, nothing to delete.
    ZelButton1->Set_Disabled(pic_path_.isEmpty());
}

void Pic_Form::Slider2_Change()
{
    pic_index_ = Slider2->Val();
    pic_path_ = entry_path(pic_index_);
    Get_Pic();
}

void Pic_Form::step(int by)
{
    // std::clamp needs an upper bound not below the lower one, so the -1 of an empty list is
    // raised to 0. In a list of 13, index 8 plus 10 stops at 12, and index 3 minus 10 at 0.
    pic_index_ = std::clamp(pic_index_ + by, 0, std::max(0, pic_last_));
    pic_path_ = entry_path(pic_index_);
    Get_Pic();
}

void Pic_Form::Sel()
{
    Input_Msg(this,
              QStringLiteral("Please Input Record\r\n( Total of %1 Records)").arg(pic_last_ + 1),
              QString());
    // The user counts from 1, the list from 0: "7" gives index 6, and "500" in a list of 40
    // becomes 39. Set_Val then reaches the picture through Slider2_Change.
    const int wanted = Round_Even_Int(Leading_Number(G_Answer) - 1);
    pic_index_ = std::clamp(wanted, 0, std::max(0, pic_last_));
    Slider2->Set_Val(pic_index_);
}

// Settles the target name, then whether to write, then writes. "Tree.BMP" becomes "Tree.jpg",
// while a JPEG keeps its name. Every way out goes through close_with; a failed write leaves
// G_Conv_Path alone.
void Pic_Form::MBX2_MouseUp()
{
    if (pic_path_.isEmpty()) {
        // Nothing on show: nothing chosen.
        close_with(QString());
        return;
    }
    const QString entry = files_.value(pic_index_);
    const bool convert = converts(pic_path_);
    QString name = convert ? entry.left(entry.size() - 4) + QStringLiteral(".jpg") : entry;
    // An existing file of that name, whatever its case, is the one meant.
    const QString target = Path_In(G_Folder, name);
    name = QFileInfo(target).fileName();

    bool write = true;
    if (File_Exists(target)) {
        if (same_folder(G_Folder, source_)) {
            write = false; // the picture, or its JPEG, already lies there
        } else {
            // Cleared first, so that an old "1" cannot pass for a yes. Any other answer keeps the
            // existing file, and the chooser still closes with that file's name as its result.
            G_Answer.clear();
            Show_MsgL(this, QStringLiteral("File exists - Overwrite ?"), 2, 3);
            write = G_Answer == QLatin1String("1");
        }
    }
    if (write) {
        QString error;
        bool ok;
        if (convert) {
            PictureConverter wp;
            wp.setSourceFile(pic_path_);
            ok = wp.writeJpeg(target);
            error = wp.errorString();
        } else {
            ok = copyFileSafely(pic_path_, target, &error);
        }
        if (!ok) {
            Show_Msg(this,
                     QStringLiteral("The picture could not be placed in %1\r\n%2")
                         .arg(QDir::toNativeSeparators(G_Folder), error),
                     1, 1);
            close_with(QString());
            return;
        }
    }
    // G_Folder must end in "/" for this join. G_Conv_Path is filled before close_with, which ends
    // the dialog.
    G_Conv_Path = G_Folder + name;
    close_with(name);
}

void Pic_Form::MBX4_MouseUp()
{
    close_with(QString());
}

// Asks, removes the file and lists the folder again from disk. A refusal or a failed removal
// returns before the list or the picture on show has changed.
void Pic_Form::ZelButton1_MouseUp()
{
    if (pic_path_.isEmpty())
        return;
    G_Answer.clear();
    Show_MsgL(this, QStringLiteral("Do you want to delete the file\r\n") + pic_path_, 2, 3);
    if (G_Answer != QLatin1String("1"))
        return;
    if (!QFile::remove(pic_path_)) {
        Show_Msg(this, QStringLiteral("The file could not be deleted:\r\n") + pic_path_, 1, 1);
        return;
    }
    // After the last picture is deleted pic_last_ is -1, pic_path_ ends up empty and
    // update_delete, called by Get_Pic, turns the Delete button off.
    files_ = Picture_Files(source_, k_picture_extensions);
    pic_last_ = int(files_.size()) - 1;
    {
        QSignalBlocker quiet(Slider2);
        Slider2->Set_MaxVal(std::max(0, pic_last_));
    }
    list_rule();
    // The file that followed the deleted one takes its place.
    pic_index_ = std::clamp(Slider2->Val(), 0, std::max(0, pic_last_));
    pic_path_ = entry_path(pic_index_);
    Get_Pic();
}

// The caption doubles as the state: "&Edit" starts the drawing program and turns into "Refresh",
// and the next press shows the picture again and turns it back. Changing the caption text means
// changing the comparison too.
void Pic_Form::MBX1_MouseUp()
{
    if (G_Draw_Prog.trimmed().isEmpty()) {
        Show_Msg(this,
                 QStringLiteral("No Drawing program specified, please use the Set Up to specify"),
                 1, 1);
        MBX1->Set_Text(QStringLiteral("Edit"));
        return;
    }
    if (MBX1->Text() == QLatin1String("&Edit")) {
        // The path goes as one argument, spaces and all; no command line is built.
        if (!Start_Drawing_Program(pic_path_)) {
            Show_Msg(this,
                     QStringLiteral("The drawing program could not be started:\r\n") +
                         G_Draw_Prog.trimmed(),
                     1, 1);
            return;
        }
        MBX1->Set_Text(QStringLiteral("Refresh"));
        return;
    }
    Get_Pic();
    MBX1->Set_Text(QStringLiteral("&Edit"));
}

// Ctrl+D arrives here without a look at the button, hence the test for Disabled. Cancelling the
// picker closes the whole chooser; it does not return to the old folder.
void Pic_Form::MBX3_MouseUp()
{
    if (MBX3->Disabled())
        return;
    Pick_Folder(this);
    if (G_Answer.trimmed().isEmpty()) {
        pic_path_.clear();
        close_with(QString());
        return;
    }
    list_folder(G_Answer.trimmed());
    show_first();
}

// closed_ is set before done(), because closeEvent empties G_Answer while closed_ is still false,
// and because Show_Pic_Form skips exec() when Form_Load has already closed the form.
void Pic_Form::close_with(const QString &answer)
{
    G_Answer = answer;
    closed_ = true;
    Normal_Pointer();
    done(answer.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}

void Pic_Form::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_F1) {
        G_Help_Topic = 23;
        Show_Help_Viewer(this);
        return;
    }
    if (key == Qt::Key_F4) {
        G_Keys_Page = 35;
        Show_Key_List(this);
        return;
    }
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (!(modifiers & ~Qt::ControlModifier & ~Qt::KeypadModifier)) {
        for (const Key_Step &s : k_steps)
            if (s.key == key) {
                step(s.by);
                return;
            }
    }
    if (!ctrl)
        return;
    switch (key) {
    case Qt::Key_O:
        MBX2_MouseUp();
        break;
    case Qt::Key_C:
        MBX4_MouseUp();
        break;
    case Qt::Key_D:
        MBX3_MouseUp();
        break;
    case Qt::Key_E:
        if (!MBX1->Disabled())
            MBX1_MouseUp();
        break;
    default:
        break;
    }
}

namespace {
// Tells which keys the form takes for itself. It must agree with Form_KeyDown, since a key
// accepted here is consumed even if Form_KeyDown does nothing with it. Ctrl+Shift+O, for one, is
// refused.
bool form_key(const QKeyEvent *k)
{
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    switch (k->key()) {
    case Qt::Key_F1:
    case Qt::Key_F4:
        return mods == Qt::NoModifier;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return mods == Qt::NoModifier || mods == Qt::ControlModifier;
    case Qt::Key_O:
    case Qt::Key_C:
    case Qt::Key_D:
    case Qt::Key_E:
        return mods == Qt::ControlModifier;
    default:
        return false;
    }
}
} // namespace

void Pic_Form::keyPressEvent(QKeyEvent *event)
{
    if (form_key(event)) {
        Form_KeyDown(event->key(), event->modifiers());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return; // only Cancel and Ctrl+C close the chooser
    QDialog::keyPressEvent(event);
}

// make_button installs this on the five buttons. Returning true ends the event, so a focused
// button does not also act on a key that the form has used.
bool Pic_Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (form_key(k)) {
            Form_KeyDown(k->key(), k->modifiers());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool Pic_Form::event(QEvent *event)
{
    // Form_Activate: each time the form becomes active again, e.g. after a
    // dialog opened from it closed.
    if (event->type() == QEvent::WindowActivate) {
        Normal_Pointer();
        list_rule();
    }
    return QDialog::event(event);
}

void Pic_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *s = screen())
        move(s->geometry().center() - rect().center());
}

void Pic_Form::closeEvent(QCloseEvent *event)
{
    // A close that did not come through close_with counts as nothing chosen; G_Conv_Path is left
    // as it was.
    if (!closed_) {
        G_Answer.clear();
        closed_ = true;
    }
    Normal_Pointer();
    QDialog::closeEvent(event);
}

void Show_Pic_Form(QWidget *owner)
{
    Pic_Form form(owner);
    form.Form_Load();
    if (!form.Closed())
        form.exec();
}

void Tell_Picture_Too_Large(QWidget *owner)
{
    Show_MsgL(owner, QStringLiteral("This Picture is too Large - Please chose a Smaller Picture"),
              0, 1);
}
