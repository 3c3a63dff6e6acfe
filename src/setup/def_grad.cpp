/*
 * Edits a pick list file in a modal dialog. Edit_Pick_List puts the path in G_List_File, the
 * constructor loads it into ListBox1, and from then on the list box holds the working copy, which
 * Quit writes back whole through Put_Data. Text1 edits the selected entry in place, while Text2
 * takes a new one between two calls of New_Or_Save. The flag quiet_ keeps the editor's own list
 * changes from passing as user clicks, writable_ bars saving over a list that could not be loaded
 * properly, and quitting_ marks that the editor may close.
 */
#include "setup/def_grad.h"

#include "platform/form_controls.h"
#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "dressing/title_banner.h"
#include "dressing/way_out.h"
#include "shell/damaged_file.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "dressing/res.h"
#include "platform/twips.h"
#include "store/gap_sort.h"
#include "store/pick_list_file.h"
#include "platform/values.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

namespace {

// The designed form and controls, in twips.
constexpr double k_form_w = 6600;
constexpr double k_form_h = 8700;
constexpr QRectF k_heading(1200, 1560, 4980, 390);
constexpr QRectF k_list(1200, 1980, 4980, 3660);
constexpr QRectF k_up(390, 2460, 600, 600);
constexpr QRectF k_down(390, 3240, 600, 600);
constexpr QRectF k_entry_label(1200, 5820, 4980, 360);
constexpr QRectF k_entry_box(1200, 6210, 4980, 420);
constexpr double k_button_top = 7500;
constexpr double k_button_w = 1380;
constexpr double k_button_h = 540;
constexpr quint32 k_red = 0x0000FF; // &HBBGGRR
constexpr int k_help_topic = 10;
constexpr int k_keys_page = 13;
constexpr int k_title_size = 38;
constexpr double k_title_top = 600;

struct Button_Design {
    int index;
    const char *caption;
    double left;
};
// Buttons are stored and named by their index, not by their row here, so rows may change place; an
// index must fit buttons_.
constexpr std::array<Button_Design, 4> k_buttons = {{
    {DefGrad::Btn_Sort, "&Sort", 330},
    {DefGrad::Btn_New, "New", 1860},
    {DefGrad::Btn_Delete, "&Delete", 3390},
    {DefGrad::Btn_Quit, "&Quit", 4920},
}};

const QString k_none = QStringLiteral("None");

void system_box(QWidget *owner, const QString &text)
{
    QMessageBox::critical(owner, G_Prog_Name, text, QMessageBox::Ok);
}

// The stand-in of a test, or the real box.
void tell_system(QWidget *owner, const QString &text)
{
    if (G_Stand_Ins.system_box)
        G_Stand_Ins.system_box(owner, text);
    else
        system_box(owner, text);
}

// The list file must be a bare file name in the data folder: a name taken
// from what the user typed could otherwise reach outside it.
bool in_data_folder(const QString &path)
{
    // An empty data folder would match the start of any path, so it is refused before the
    // comparison. What is left after the folder must then pass as a bare name.
    if (G_Data_Dir.isEmpty() || !path.startsWith(G_Data_Dir))
        return false;
    return Pick_List_Name_Safe(path.mid(G_Data_Dir.size()));
}

// Held while the editor itself changes the list: the selection signals it
// raises then are not the user choosing an entry.
class Quiet {
public:
    // The earlier value is put back rather than false, so one hold can sit inside another without
    // ending it early.
    explicit Quiet(bool &flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~Quiet() { flag_ = old_; }

private:
    bool &flag_;
    bool old_;
};

} // namespace

DefGrad::DefGrad(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DefGrad"));
    setModal(true);
    // Without tracking, mouse moves come only while a button is held, and mouseMoveEvent could not
    // reset the borders as the pointer passes.
    setMouseTracking(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));

    QFont label_font(QStringLiteral("Verdana"));
    label_font.setPointSizeF(10);
    label_font.setBold(true);

    Usercontrol11[1] = new ZelLabel(this);
    Usercontrol11[1]->setObjectName(QStringLiteral("Usercontrol11_1"));
    Usercontrol11[1]->Set_AutoSize(false);
    Usercontrol11[1]->Set_Font(label_font);
    Usercontrol11[1]->Set_ForeColor(k_red);
    Usercontrol11[1]->Set_Caption(QString());
    Place_Twips(Usercontrol11[1], k_heading);

    Usercontrol11[0] = new ZelLabel(this);
    Usercontrol11[0]->setObjectName(QStringLiteral("Usercontrol11_0"));
    Usercontrol11[0]->Set_AutoSize(false);
    Usercontrol11[0]->Set_Font(label_font);
    Usercontrol11[0]->Set_Caption(QString());
    Place_Twips(Usercontrol11[0], k_entry_label);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setSortingEnabled(false);
    Place_Twips(ListBox1, k_list);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        if (quiet_)
            return;
        const QList<QListWidgetItem *> chosen = ListBox1->selectedItems();
        if (!chosen.isEmpty())
            select_entry(ListBox1->row(chosen.first()));
    });

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Place_Twips(Text1, k_entry_box);
    connect(Text1, &QLineEdit::textChanged, this, [this] { text1_change(); });

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Text2 lies exactly over Text1, so the two must not be shown together.
    Place_Twips(Text2, k_entry_box);
    Text2->hide();

    UDUp = new ImageBox(this);
    UDUp->setObjectName(QStringLiteral("UDUp"));
    Place_Twips(UDUp, k_up);
    connect(UDUp, &ImageBox::MouseDown, this, [this] { UDUp_MouseDown(); });
    connect(UDUp, &ImageBox::MouseUp, this,
            [this] { UDUp->Set_Picture(Store_Start::SliderL(QStringLiteral("AU"))); });
    UDDown = new ImageBox(this);
    UDDown->setObjectName(QStringLiteral("UDDown"));
    Place_Twips(UDDown, k_down);
    connect(UDDown, &ImageBox::MouseDown, this, [this] { UDDown_MouseDown(); });
    connect(UDDown, &ImageBox::MouseUp, this,
            [this] { UDDown->Set_Picture(Store_Start::SliderL(QStringLiteral("AD"))); });

    for (const Button_Design &d : k_buttons) {
        ZelButton *b = new ZelButton(this);
        b->setObjectName(QStringLiteral("MBX1_%1").arg(d.index));
        b->Set_Text(QString::fromLatin1(d.caption));
        b->Set_FontName(QStringLiteral("Verdana"));
        b->Set_FontSize(10);
        b->Set_FontBold(true);
        Place_Twips(b, QRectF(d.left, k_button_top, k_button_w, k_button_h));
        const int index = d.index;
        connect(b, &ZelButton::MouseUp, this, [this, index] { MBX1_MouseUp(index); });
        buttons_[size_t(d.index)] = b;
    }

    // Every key reaches the form first, whichever control has the focus, and
    // Text2's focus too: once, as Text2 has no filter of its own.
    qApp->installEventFilter(this);

    // Load: the dressing, then the list.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this, 35);
    int title_size = k_title_size;
    Draw_Title(this, title_size, QStringLiteral("Tavro"), Round_Even_Int(k_title_top * G_Scale_Y));

    adding_ = false;
    MBX1(Btn_New)->Set_Text(QStringLiteral("New"));
    UDUp->Set_Picture(Store_Start::SliderL(QStringLiteral("AU")));
    UDDown->Set_Picture(Store_Start::SliderL(QStringLiteral("AD")));
    get_Data(G_List_File);
    MBX1(Btn_Delete)->Set_Disabled(true);
    Reset_Borders(this);
}

DefGrad::~DefGrad() = default;

ZelButton *DefGrad::MBX1(int index) const
{
    return index >= 0 && index < int(buttons_.size()) ? buttons_[size_t(index)] : nullptr;
}

// Fills the list and settles whether it may be saved: a path outside the data folder, an
// unreadable file or a damaged one without a copy clears writable_, and nothing in here sets it
// again. The editor stays open in these cases, but Put_Data then leaves the file alone.
void DefGrad::get_Data(const QString &path)
{
    Quiet quiet(quiet_);
    ListBox1->clear();
    if (!in_data_folder(path)) {
        writable_ = false;
        Show_Msg(this,
                 QStringLiteral("\"%1\" is not a list file of the data folder, so this list "
                                "cannot be kept.")
                     .arg(path),
                 0, 1);
        return;
    }
    // A list with no file yet is no error: the box stays empty, without "None", and writable_ is
    // left as it was, so Put_Data may still write the list.
    if (!File_Exists(Resolve_Path(path)))
        return;
    QStringList entries;
    Load_Report report;
    const bool read = Read_Pick_List(path, &entries, &report);
    // A damaged list is copied and told; without a copy it stays as it is.
    if (read && !Keep_Damaged_File(this, Resolve_Path(path), report))
        writable_ = false;
    if (!read) {
        writable_ = false;
        Show_Msg(
            this,
            QStringLiteral("The list %1 could not be read, so it will be left as it is.").arg(path),
            0, 1);
    }
    ListBox1->addItems(entries);
    // "None" is added at the end unless the file holds it in just that spelling; from then on it
    // is an ordinary entry and is saved with the rest.
    if (!entries.contains(k_none))
        ListBox1->addItem(k_none);
}

// The result tells Quit whether it may close, not whether the file was written. A list that must
// not be written answers true at once, so the user is not held in the editor; only a failed write
// leads to a question.
bool DefGrad::Put_Data(const QString &path)
{
    if (!writable_ || !in_data_folder(path))
        return true;
    QStringList entries;
    for (int i = 0; i < ListBox1->count(); ++i)
        entries << ListBox1->item(i)->text();
    QString why;
    if (Write_Pick_List(path, entries, &why))
        return true;
    return Ask_Close_Without_Saving(this, QStringLiteral("The list could not be saved:\r\n") + why);
}

void DefGrad::MBX1_MouseUp(int index)
{
    switch (index) {
    case Btn_Sort:
        Sort();
        break;
    case Btn_New:
        New_Or_Save();
        break;
    case Btn_Delete:
        Delete();
        break;
    case Btn_Quit:
        Quit();
        break;
    default:
        break;
    }
}

// Ascending by character code, case counting (digits, then capitals, then
// small letters), the codes being those the file stores.
void DefGrad::Sort()
{
    Quiet quiet(quiet_);
    QStringList entries;
    for (int i = 0; i < ListBox1->count(); ++i)
        entries << ListBox1->item(i)->text();
    // The keys serve only for comparing. The order comes back as indexes into entries, so the
    // texts put back are the original ones and lose nothing to the encoding.
    std::vector<QByteArray> keys;
    keys.reserve(size_t(entries.size()));
    for (const QString &e : entries)
        keys.push_back(cp1252::encode(e));
    const std::vector<int> order = Gap_Sort_Order(
        std::move(keys), int(entries.size()) - 1, Gap_Halving::Floor, Gap_Halving::Floor,
        [](const QByteArray &a, const QByteArray &b) {
            // The test is true when a belongs after b, hence the swapped ranges. Bytes are
            // compared unsigned: "é" is 0xE9, or 233, and as a signed char it would be -23 and
            // land before "A". Of two texts with the same start the shorter goes first, as "Sun"
            // before "Sunset".
            return std::lexicographical_compare(
                b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
                    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                });
        });
    ListBox1->clear();
    for (int i : order)
        ListBox1->addItem(entries[i]);
    ListBox1->clearSelection();
    ListBox1->setCurrentRow(-1);
}

// The same button and keys serve both steps: with adding_ off the call opens Text2, with it on the
// call stores what was typed.
void DefGrad::New_Or_Save()
{
    if (!adding_) {
        Text2->clear();
        Text1->hide();
        Text2->show();
        // The list is locked while typing, so a click cannot lead to select_entry, which would
        // bring Text1 back in Text2's place.
        ListBox1->setEnabled(false);
        set_new_caption(QStringLiteral("Sa&ve"));
        adding_ = true;
        Text2->setFocus();
        MBX1(Btn_Sort)->Set_Disabled(true);
        MBX1(Btn_Delete)->Set_Disabled(true);
        return;
    }
    enter_new_entry();
}

// The typed entry goes into the list and the editor shows the list again.
void DefGrad::enter_new_entry()
{
    // Called directly, since a shortcut key can store the entry while Text2 still has the focus.
    // It comes before the text is added, so that the list gets the capital.
    text2_lost_focus();
    set_new_caption(QStringLiteral("&New"));
    Text1->show();
    Text2->hide();
    ListBox1->setEnabled(true);
    {
        Quiet quiet(quiet_);
        ListBox1->addItem(Text2->text());
    }
    adding_ = false;
    MBX1(Btn_Sort)->Set_Disabled(false);
    MBX1(Btn_Delete)->Set_Disabled(ListBox1->selectedItems().isEmpty());
}

void DefGrad::Delete()
{
    Quiet quiet(quiet_);
    const QList<QListWidgetItem *> chosen = ListBox1->selectedItems();
    // The D key calls this without looking at the button's state, so an empty selection has to be
    // dealt with here.
    if (chosen.isEmpty())
        tell_system(this, QStringLiteral("There is no entry selected to delete."));
    else
        delete ListBox1->takeItem(ListBox1->row(chosen.first()));
    // The selection must be gone before Text1 is cleared: Qt may have selected a neighbour of the
    // removed entry, and text1_change would write the empty text into it.
    ListBox1->clearSelection();
    ListBox1->setCurrentRow(-1);
    MBX1(Btn_Delete)->Set_Disabled(true);
    Text1->hide();
    Text2->hide();
    Text1->clear();
    Text2->clear();
}

void DefGrad::Quit()
{
    if (quitting_)
        return;
    if (adding_) {
        text2_lost_focus();
        Show_Msg(this, QStringLiteral("Save New Record ?"), 2, 3);
        if (G_Answer != QLatin1String("3"))
            enter_new_entry(); // in the list, should the user go back to it
    }
    // The user went back after a failed write. quitting_ stays off, so the editor works on and
    // closeEvent refuses to close.
    if (!Put_Data(G_List_File))
        return;
    // Set before accept, so that a close event or key arriving during it cannot start Quit again.
    quitting_ = true;
    Default_Pointer();
    accept();
}

void DefGrad::UDUp_MouseDown()
{
    UDUp->Set_Picture(Store_Start::SliderL(QStringLiteral("BU")));
    move_selected(-1);
}

void DefGrad::UDDown_MouseDown()
{
    UDDown->Set_Picture(Store_Start::SliderL(QStringLiteral("BD")));
    move_selected(1);
}

void DefGrad::move_selected(int step)
{
    const QList<QListWidgetItem *> chosen = ListBox1->selectedItems();
    if (chosen.isEmpty())
        return;
    const int row = ListBox1->row(chosen.first());
    const int to = row + step;
    // At either end the move has nowhere to go: row 0 with step -1 gives -1, and nothing changes.
    if (to < 0 || to >= ListBox1->count())
        return;
    {
        Quiet quiet(quiet_);
        // takeItem hands over the item and closes the gap, so the target row is right in both
        // directions: going from row 2 to 3, the old row 3 slides to 2 and the item lands behind
        // it.
        QListWidgetItem *item = ListBox1->takeItem(row);
        ListBox1->insertItem(to, item);
        ListBox1->clearSelection();
        ListBox1->setCurrentRow(to);
    }
    select_entry(to);
}

void DefGrad::select_entry(int row)
{
    QListWidgetItem *item = ListBox1->item(row);
    if (!item)
        return;
    {
        // The entry has to be selected before Text1 is filled. A changed text raises text1_change,
        // which writes into the selected entry, so with another one still selected that entry
        // would be overwritten.
        Quiet quiet(quiet_);
        if (!item->isSelected()) {
            ListBox1->clearSelection();
            ListBox1->setCurrentRow(row);
        }
    }
    Text1->setText(item->text());
    Text1->show();
    Text1->setEnabled(true);
    MBX1(Btn_Delete)->Set_Disabled(false);
}

// Every change of the entry box goes straight into the selected entry, so
// the list shows the edit as it is typed.
void DefGrad::text1_change()
{
    if (changing_text1_)
        return;
    const QList<QListWidgetItem *> chosen = ListBox1->selectedItems();
    if (!chosen.isEmpty()) {
        chosen.first()->setText(Text1->text());
        return;
    }
    // With no entry to receive it, the typed text is wiped. The clear raises textChanged again,
    // and the flag stops that inner call at once.
    changing_text1_ = true;
    Text1->clear();
    changing_text1_ = false;
}

// Makes the first letter a capital and leaves the rest: "mountain view" becomes "Mountain view". A
// second run changes nothing more, so the focus event and the direct calls can both apply it.
void DefGrad::text2_lost_focus()
{
    const QString text = Text2->text();
    if (text.isEmpty())
        return;
    Text2->setText(text.left(1).toUpper() + text.mid(1));
}

void DefGrad::set_new_caption(const QString &caption)
{
    MBX1(Btn_New)->Set_Text(caption);
}

// Return and Escape alike end in Quit, so Escape saves too. N and V both reach New_Or_Save because
// the button's caption changes between New and Save.
bool DefGrad::form_key(QKeyEvent *event)
{
    return Help_Keys::Take_Key(this, event, k_help_topic, k_keys_page,
                               {
                                   {Qt::Key_Return, false, [this] { Quit(); }},
                                   {Qt::Key_Enter, false, [this] { Quit(); }},
                                   {Qt::Key_Escape, false, [this] { Quit(); }},
                                   {Qt::Key_Q, true, [this] { Quit(); }},
                                   {Qt::Key_S, true, [this] { Sort(); }},
                                   {Qt::Key_D, true, [this] { Delete(); }},
                                   {Qt::Key_N, true, [this] { New_Or_Save(); }},
                                   {Qt::Key_V, true, [this] { New_Or_Save(); }},
                               });
}

bool DefGrad::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text2 && event->type() == QEvent::FocusOut)
        text2_lost_focus();
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        QWidget *w = static_cast<QWidget *>(watched);
        // Keys for other windows, such as a message box, pass by untouched, and so do all keys
        // once quitting_ is set.
        if (w->window() == this && !quitting_)
            return form_key(static_cast<QKeyEvent *>(event));
    }
    return QDialog::eventFilter(watched, event);
}

void DefGrad::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Default_Pointer();
    if (label_built_)
        return;
    // The entry box starts empty and waits for an entry to be clicked; the
    // label is made once, so coming back from help leaves it as it is.
    const QList<QListWidgetItem *> chosen = ListBox1->selectedItems();
    Text1->setText(chosen.isEmpty() ? QString() : chosen.first()->text());
    Text1->setEnabled(!chosen.isEmpty());
    // Edit_Pick_List sets the bare word after the constructor has run, so the label can only be
    // completed at the first showing: "Genre" becomes "Current Genre :".
    Usercontrol11[0]->Set_Caption(QStringLiteral("Current ") + Usercontrol11[0]->Caption() +
                                  QStringLiteral(" :"));
    label_built_ = true;
}

void DefGrad::mouseMoveEvent(QMouseEvent *event)
{
    Reset_Borders(this);
    QDialog::mouseMoveEvent(event);
}

// A close from outside (the window manager) ends the editor as Quit does,
// so the edits are kept.
void DefGrad::closeEvent(QCloseEvent *event)
{
    if (!quitting_)
        Quit();
    if (!quitting_) {
        event->ignore(); // the list could not be saved and the user went back
        return;
    }
    QDialog::closeEvent(event);
}

void Edit_Pick_List(QWidget *owner, const QString &path, const QString &heading,
                    const QString &word)
{
    // Set before the editor is built, because the constructor loads from G_List_File and Quit
    // later writes to it.
    G_List_File = path;
    DefGrad editor(owner);
    editor.Usercontrol11[1]->Set_Caption(heading);
    editor.Usercontrol11[0]->Set_Caption(word);
    editor.exec();
}
