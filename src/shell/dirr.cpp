/*
 * Lets the user choose a folder from a combo of places and a folder list below it, and leaves the
 * answer in G_Answer. The constructor builds the controls at their design positions; Form_Load
 * must then run once before the dialog is shown, as it scales the form, opens G_Folder and fills
 * the places. places_ and place_folder_ run in parallel, and place_ is the index into both, or
 * negative when the open folder belongs to no place. Keys pressed in the controls pass through
 * eventFilter to handle_key, which ends in the same methods as the two buttons. Callers go through
 * Pick_Folder, which uses the registered opener, or show this dialog directly with
 * Show_Folder_Picker.
 */
#include "shell/dirr.h"

#include "controls/zel_button.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/input_border.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "dressing/title_banner.h"
#include "platform/files.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "dressing/res.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>

namespace {

// The designed form and controls, in twips of the 1280 by 960 design.
constexpr double k_form_w = 6144;
constexpr double k_form_h = 6780;
// The folder list starts where the combo ends (1872 + 312 = 2184), so the two read as one box and
// Form_Load can draw a single frame round them. Moving one means moving the other.
constexpr QRectF k_drive(996, 1872, 3984, 312);
constexpr QRectF k_dir(996, 2184, 3972, 3432);
constexpr double k_button_top = 5928;
constexpr double k_button_w = 1596;
constexpr double k_button_h = 396;
// Cancel ends at 1212 + 1596 = 2808, which leaves 372 twips before Select at 3180.
constexpr double k_cancel_left = 1212;
constexpr double k_select_left = 3180;
constexpr quint32 k_back_colour = 0xE0E0E0;
constexpr quint32 k_list_colour = 0xF8FFFF;
constexpr quint32 k_white = 0xFFFFFF;
constexpr int k_help_topic = 11;
constexpr int k_keys_page = 15;

// The low byte is red and the high one blue, the reverse of the usual RGB order. k_list_colour
// 0xF8FFFF thus gives red 255, green 255, blue 248, a faint yellow.
QColor bgr(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// ButtonText is set beside Text because some styles draw the shown item of a combo box that cannot
// be edited in the button's text colour.
void list_colours(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, bgr(k_list_colour));
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    w->setPalette(p);
}

} // namespace

// The controls are children of the dialog, so Qt deletes them with it and the public pointers must
// not be deleted. Nothing here reads G_Folder or the places.
DIRr::DIRr(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DIRr"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(12);
    f.setBold(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgr(k_back_colour));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    list_colours(Drive1);
    Place_Twips(Drive1, k_drive.left(), k_drive.top(), k_drive.width(), k_drive.height());

    Dir1 = new Folder_List_Box(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    list_colours(Dir1);
    Place_Twips(Dir1, k_dir.left(), k_dir.top(), k_dir.width(), k_dir.height());

    File1 = new File_List_Box(this);
    File1->setObjectName(QStringLiteral("File1"));

    auto button = [this](const char *name, const char *caption, double left) {
        ZelButton *b = new ZelButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->Set_Text(QString::fromLatin1(caption));
        b->Set_FontName(QStringLiteral("Verdana"));
        b->Set_FontSize(8.4f);
        b->Set_FontBold(true);
        b->Set_TextShadow(3);
        b->Set_ShadowColor(k_white);
        Place_Twips(b, left, k_button_top, k_button_w, k_button_h);
        return b;
    };
    MBX1 = button("MBX1", "Cancel", k_cancel_left);
    MBX2 = button("MBX2", "Select", k_select_left);
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });
    connect(MBX2, &ZelButton::MouseUp, this, [this] { MBX2_MouseUp(); });
    // activated comes only from a choice of the user. Use_Places and set_place can therefore move
    // the combo with setCurrentIndex without setting off another change of place.
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    // Notes each move in the folder list under the current place, so coming back to that place
    // reopens the same folder. The range test covers the time before Use_Places has run and a
    // folder outside the known places, when place_ is -1.
    connect(Dir1, &Folder_List_Box::Change, this, [this] {
        if (place_ >= 0 && place_ < place_folder_.size())
            place_folder_[place_] = Dir1->Path();
    });
}

DIRr::~DIRr() = default;

// The order matters: scaling comes first because the frame is measured from the controls' final
// positions, and the folder list gets its path before the places are filled, since the current
// place is found from that path.
void DIRr::Form_Load()
{
    if (G_Scale_Mode == 2)
        Scale_Form(this);

    // A start folder that does not exist leaves the lists where the program
    // stands.
    QString start = G_Folder;
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::currentPath();
    // An existing folder can still refuse to open, for want of permission for instance; the home
    // folder then takes its place.
    if (!Dir1->setPath(start))
        Dir1->setPath(QDir::homePath());
    Use_Places(Folder_Places());

    Dress_Dialog(this, 35);
    int title_size = 36;
    Draw_Title(this, title_size, QStringLiteral("Tavro"), Round_Even_Int(600 * G_Scale_Y));

    QFont list_font = Dir1->font();
    list_font.setPointSizeF(9 * G_Scale_Y);
    Dir1->setFont(list_font);
    Drive1->setFont(list_font);
    // Only the position and width come from the design; the height stays what the combo has now.
    Drive1->setGeometry(Twips_To_Pixels(k_drive.left() * G_Scale_X),
                        Twips_To_Pixels(k_drive.top() * G_Scale_Y),
                        Twips_To_Pixels(k_drive.width() * G_Scale_X), Drive1->height());

    // Measured from the controls as they now stand and turned back into twips, with 60 twips taken
    // off on the left and 60 on the right. The two heights add up to the whole box because the
    // list sits directly under the combo. The pictures come in pairs by box type: type 3 takes
    // entries 4 and 5, so a type below 1 would give a negative index.
    Tile_Picture(this, true, Store_G::Box1(2 * G_Box_Type - 2), Store_G::Box1(2 * G_Box_Type - 1),
                 Pixels_To_Twips(Dir1->x()) + 60, Pixels_To_Twips(Drive1->y()) + 60,
                 Pixels_To_Twips(Dir1->width()) - 120,
                 Pixels_To_Twips(Dir1->height() + Drive1->height()) - 150);
    Reset_Borders(this);

    // The form sees every key before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Replaces the whole list and finds the current place from the folder open in Dir1, which must be
// set before. Any folders remembered for the earlier places are dropped.
void DIRr::Use_Places(const QList<Folder_Place> &places)
{
    places_ = places;
    place_folder_.clear();
    Drive1->clear();
    for (const Folder_Place &p : places_) {
        // A place whose caption is just its root is shown once; otherwise caption "Backup" with
        // root "/media/backup" reads "Backup  (/media/backup)".
        Drive1->addItem(p.caption == p.root ? p.root
                                            : QStringLiteral("%1  (%2)").arg(p.caption, p.root));
        place_folder_.append(p.root);
    }
    // With a negative answer the combo still shows its first item, as Qt selects one when items
    // are added to an empty combo. Choosing that item works all the same, because activated also
    // comes for the item on show and index 0 differs from -1.
    place_ = Place_Of(places_, Dir1->Path());
    if (place_ >= 0) {
        // The current place remembers the open folder in place of the root it was just given.
        place_folder_[place_] = Dir1->Path();
        Drive1->setCurrentIndex(place_);
    }
}

void DIRr::Drive1_Change()
{
    set_place(Drive1->currentIndex());
}

// Moves to another place, or puts everything back when neither its remembered folder nor its root
// opens. Choosing the current place again does nothing, so it does not throw the user back to the
// root.
void DIRr::set_place(int index)
{
    if (index < 0 || index >= places_.size() || index == place_)
        return;
    // The place left keeps its folder; the list's change belongs to the new one.
    const int left = place_;
    // Set before setPath because the handler of Change writes to place_folder_[place_]. Going from
    // place 0 to place 2 with the old index still set would store the new folder under place 0.
    place_ = index;
    // The remembered folder may have been removed since, so the root is the second try. What
    // really opened is then stored, which drops a remembered folder that is gone.
    if (Dir1->setPath(place_folder_[index]) || Dir1->setPath(places_[index].root)) {
        place_folder_[index] = Dir1->Path();
        return;
    }
    place_ = left;
    // A place that cannot be opened (a volume gone, no permission) leaves
    // the picker on the folder it had.
    Drive1->setCurrentIndex(place_);
    Show_Msg(this, QStringLiteral("%1\r\ncannot be opened.").arg(places_[index].root), 1, 1);
}

void DIRr::MBX2_MouseUp()
{
    // The answer must be in place before close(), which ends the modal loop and lets the caller go
    // on. The dialog's result code plays no part.
    G_Answer = With_Slash(Dir1->Path());
    close();
}

void DIRr::MBX1_MouseUp()
{
    G_Answer.clear();
    close();
}

// True means the key is used up. The modifiers are compared whole, so Shift+Enter or Alt+S is not
// taken.
bool DIRr::handle_key(QKeyEvent *event)
{
    // Enter on the number pad arrives with the keypad modifier; without this mask it would match
    // none of the tests below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Enter and Esc answer with or without Ctrl, as the shortcut list shows.
    if (mods == Qt::NoModifier || mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            MBX2_MouseUp();
            return true;
        case Qt::Key_Escape:
            MBX1_MouseUp();
            return true;
        default:
            break;
        }
    }
    // F1 and F4 count only on their own, which leaves combinations such as Alt+F4 to the system.
    if (mods == Qt::NoModifier) {
        if (key == Qt::Key_F1) {
            Help_Keys::Show_Help(this, k_help_topic);
            return true;
        }
        if (key == Qt::Key_F4) {
            Help_Keys::Show_Keys(this, k_keys_page);
            return true;
        }
    }
    // Ctrl+C cancels here and does not copy, even with the focus in one of the lists, since the
    // filter sees the key first.
    if (mods == Qt::ControlModifier) {
        if (key == Qt::Key_S) {
            MBX2_MouseUp();
            return true;
        }
        if (key == Qt::Key_C) {
            MBX1_MouseUp();
            return true;
        }
    }
    return false;
}

// Returning true keeps the key from the control it was meant for, so Enter in the folder list
// selects and closes instead of acting on the list.
bool DIRr::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handle_key(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Serves keys that arrive while the dialog itself has the focus, and those a control ignored and
// Qt passed up to its parent.
void DIRr::keyPressEvent(QKeyEvent *event)
{
    // Never the toolkit's own Esc and Enter handling.
    if (!handle_key(event))
        event->ignore();
}

// Centred on showing and not earlier, because Form_Load may have changed the size. The window has
// no frame, so its own rectangle is all there is to centre.
void DIRr::showEvent(QShowEvent *event)
{
    if (QScreen *s = screen())
        move(s->geometry().center() - rect().center());
    Default_Pointer();
    QDialog::showEvent(event);
}

void DIRr::closeEvent(QCloseEvent *event)
{
    Default_Pointer();
    QDialog::closeEvent(event);
}

// exec() returns only once the dialog has closed, so the picker can live on the stack. G_Folder
// must be set before the call.
void Show_Folder_Picker(QWidget *owner)
{
    DIRr picker(owner);
    picker.Form_Load();
    picker.exec();
}

// True says only that a picker was shown. The caller still has to look at G_Answer, which is empty
// after Cancel.
bool Pick_Folder(QWidget *owner)
{
    // Cleared first so that an opener which closes without answering cannot leave the answer of an
    // earlier dialog behind.
    G_Answer.clear();
    const Handovers::Opener pick = G_Handovers.folder_picker;
    if (!pick)
        return false;
    pick(owner);
    return true;
}
