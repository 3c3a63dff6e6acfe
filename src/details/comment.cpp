/*
 * A modal form that shows up to six rich texts of the current record as tabs, the set of tabs
 * depending on G_Kind. The constructor builds the controls, set_schema() arranges the tabs and
 * Get_Record() fills the boxes; quitting writes them back through Save_Record(). G_Edit_Source
 * links the parts: choosing a tab or focusing a box sets it to a code from 6 to 11, Edit_Box()
 * uses it to find the text for the external editor, and the edited text returns through the
 * handler stored under that code.
 */
#include "details/comment.h"

#include "controls/zel_button.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/busy_pointer.h"
#include "platform/ole_color.h"
#include "shell/print_system.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_reader.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace {

// Unused code places stay null, so a search has to test for null before comparing.
struct Comment_Kind_Row {
    const char *codes[4];
    Comment_Kind kind;
};

// Which tabs show, their captions and the slot of each box, by kind code.
const Comment_Kind_Row k_kinds[] = {
    {{"A", "R", "M", "MY"},
     {{{{"Materials", 3},
        {"Provenance", 6},
        {"Marks", 4},
        {"Memo", 5},
        {"History", 19},
        {"Description", 42}}},
      6}},
    {{"B"},
     {{{{"Contents", 12},
        {"Description", 13},
        {"Condition", 15},
        {"Memo", 16},
        {"History", 19},
        {}}},
      5}},
    {{"C", "N", "S"}, {{{{}, {"Defects", 19}, {}, {"Memo", 18}, {}, {}}}, 5}},
    {{"V"}, {{{{}, {"Plot", 19}, {}, {"Actors etc", 20}, {}, {}}}, 5}},
};

struct Comment_Heading_Row {
    const char *code;
    const char *heading;
};

const Comment_Heading_Row k_headings[] = {
    {"A", "The Antiques Vantrel's"}, {"R", "The Art Vantrel's"},   {"B", "The Book Vantrel's"},
    {"C", "The Coin Vantrel's"},     {"M", "The Map Vantrel"},     {"N", "The Currency Vantrel's"},
    {"S", "The Stamp Vantrel's"},    {"V", "The Video Vantrel's"},
};

// The designed form and controls, in twips.
constexpr double k_form_w = 19200;
constexpr double k_form_h = 14400;
constexpr QRectF k_box(3540, 3100, 11900, 9000);
constexpr QRectF k_box6(3540, 3060, 11904, 9000);
constexpr QRectF k_shape1(3570, 3060, 11800, 9400);
constexpr QRectF k_image1(3516, 12096, 11880, 456);
constexpr double k_tab_top = 12168;
constexpr double k_tab_w = 1500;
constexpr double k_tab4_w = 1476;
constexpr double k_tab_h = 336;
constexpr QRectF k_accounts(15810, 14000, 1500, 330);
constexpr QRectF k_quit(17460, 14000, 1500, 330);
// These are OLE colours with red in the lowest byte, which is why red is 0x0000FF and 0xF8FFFF is
// a white with slightly less blue. ole() converts them for Qt.
constexpr quint32 k_back = 0xC0C0C0;
constexpr quint32 k_box_back = 0xF8FFFF;
constexpr quint32 k_box6_back = 0xFFFFFF;
constexpr int k_title_size = 72;
constexpr double k_title_top = 900;
constexpr int k_help_topic = 9;
constexpr int k_keys_page = 11;
constexpr int k_first_code = 6; // the editor return code of tab 0
constexpr quint32 k_black = 0;
constexpr quint32 k_red = 0x0000FF;
constexpr quint32 k_white = 0xFFFFFF;

QColor ole(quint32 c)
{
    return translateOleColor(c);
}

} // namespace

// Returns a pointer into the constant table, which the caller never frees, or null for an unknown
// kind. The comparison is case-sensitive.
const Comment_Kind *Find_Comment_Kind(const QString &kind)
{
    for (const Comment_Kind_Row &row : k_kinds)
        for (const char *code : row.codes)
            if (code && kind == QLatin1String(code))
                return &row.kind;
    return nullptr;
}

QString Comment_Kind_Heading(const QString &kind)
{
    // This kind has no row in the table, because its heading comes from the user's settings. A
    // kind found in neither place gives an empty heading.
    if (kind == QLatin1String("MY"))
        return settings::value(QStringLiteral("MyForm"), QStringLiteral("Title"),
                               QStringLiteral("My Collection"));
    for (const Comment_Heading_Row &row : k_headings)
        if (kind == QLatin1String(row.code))
            return QString::fromLatin1(row.heading);
    return {};
}

// Divides the bar into equal slots and centres each tab in its own; a hidden tab gets -1. With a
// bar of 11880 starting at 3516, six slots and tabs of 1500, a slot is 1980 and the gap 480, so
// tab 0 stands at 3756 and tab 1 at 5736.
std::array<double, 6> Comment_Tab_Places(const Comment_Kind &kind, double bar_left,
                                         double bar_width, double tab_width)
{
    std::array<double, 6> places;
    places.fill(-1);
    // The number of slots must not be zero. It can be smaller than six only if the tabs beyond it
    // have no caption, as in the table above.
    const int gap = Round_Even_Int(bar_width / kind.slot_count - tab_width);
    // Tab k stands in slot k for every kind; hidden tabs keep no place.
    for (int k = 0; k < 6; ++k)
        if (kind.tabs[size_t(k)].caption)
            places[size_t(k)] = double(float((tab_width + gap) * k + bar_left + gap / 2.0));
    return places;
}

Comment::Comment(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), owner_(owner)
{
    setObjectName(QStringLiteral("Comment"));
    setModal(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ole(k_back));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont form_font(QStringLiteral("Arial"), 12);
    form_font.setBold(true);
    setFont(form_font);

    shape1_ = new QWidget(this);
    shape1_->setObjectName(QStringLiteral("Shape1"));
    shape1_->setAutoFillBackground(true);
    QPalette shape_pal = shape1_->palette();
    shape_pal.setColor(QPalette::Window, ole(k_box_back));
    shape1_->setPalette(shape_pal);
    Place_Twips(shape1_, k_shape1);

    for (int n = 1; n <= 6; ++n) {
        auto *box = new RichTextBox(this);
        box->setObjectName(QStringLiteral("RT%1").arg(n));
        Tell_Picture_Refusals(box);
        box->setFont(QFont(QStringLiteral("Times New Roman")));
        box->setBackColor(ole(n == 6 ? k_box6_back : k_box_back));
        Place_Twips(box, n == 6 ? k_box6 : k_box);
        // Filling a box from the record also raises textChanged. The flag keeps that from counting
        // as an edit, so Save_Record() leaves untouched fields alone.
        connect(box, &QTextEdit::textChanged, this, [this, n] {
            if (!filling_)
                edited_[size_t(n - 1)] = true;
        });
        rt_[size_t(n - 1)] = box;
    }

    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setScaledContents(true);
    image1_->setPixmap(QPixmap::fromImage(Store_Start::ButtonL(3)));
    Place_Twips(image1_, k_image1);

    for (int k = 0; k < 6; ++k) {
        auto *tab = new ZelButton(this);
        tab->setObjectName(QStringLiteral("MBX3(%1)").arg(k));
        tab->Set_FontName(QStringLiteral("Verdana"));
        tab->Set_FontSize(11.4f);
        tab->Set_FontBold(true);
        tab->Set_TextShadow(3);
        tab->Set_ShadowColor(k_white);
        // Designed left places only; set_schema lays them out.
        Place_Twips(tab, k_image1.left() + k * k_tab_w, k_tab_top, k == 4 ? k_tab4_w : k_tab_w,
                    k_tab_h);
        connect(tab, &ZelButton::MouseUp, this, [this, k] { MBX3_MouseUp(k); });
        mbx3_[size_t(k)] = tab;
        captions_[size_t(k)] = QStringLiteral("Tab %1").arg(k);
        tab->Set_Text(captions_[size_t(k)]);
    }

    mbx1_ = new ZelButton(this);
    mbx1_->setObjectName(QStringLiteral("MBX1"));
    mbx1_->Set_Text(QStringLiteral("Accoun&ts"));
    Place_Twips(mbx1_, k_accounts);
    // Without a registered accounts opener the button is disabled. The keyboard shortcut does not
    // go through the button, so MBX1_MouseUp() makes its own test.
    mbx1_->Set_Disabled(!G_Handovers.accounts);
    connect(mbx1_, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });

    mbx2_ = new ZelButton(this);
    mbx2_->setObjectName(QStringLiteral("MBX2"));
    mbx2_->Set_Text(QStringLiteral("&Quit"));
    Place_Twips(mbx2_, k_quit);
    connect(mbx2_, &ZelButton::MouseUp, this, [this] { MBX2_MouseUp(); });

    // Every event of the application, the boxes' included, reaches the form
    // once through this filter; the boxes have none of their own.
    qApp->installEventFilter(this);

    // The editor hands each box's edit back into that box (codes 6 to 11).
    for (int k = 0; k < 6; ++k)
        G_Handovers.edit_returns[size_t(k_first_code + k)] = [this, k](const QString &rtf,
                                                                       quint32 back) {
            RichTextBox *box = rt_[size_t(k)];
            // filling_ is false here, so the returned text counts as an edit and is written to the
            // record on quitting.
            box->setTextRTF(rtf);
            box->show();
            box->setFocus();
            box->setBackColor(ole(back));
        };

    // Load; no step stops the others.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    // Has to follow the scaling, because it measures the bar and the tabs as they stand on the
    // form.
    set_schema();
    // All boxes start hidden; choosing a tab brings up its box.
    for (RichTextBox *box : rt_) {
        box->hide();
        // The text wraps as on the printed page.
        box->setRightMargin(Printer_Width(box));
    }
    Default_Pointer();
    kind_heading_ = Comment_Kind_Heading(G_Kind);
    Get_Record(G_Cur_Rec);
    // Zero means that no box has been chosen yet, and Edit_Box() then asks the user to select one.
    G_Edit_Source = 0;
    Reset_Borders(this);
}

Comment::~Comment()
{
    // The filter and the handlers are registered outside the form and would otherwise refer to an
    // object that is going away.
    qApp->removeEventFilter(this);
    for (int k = 0; k < 6; ++k)
        G_Handovers.edit_returns[size_t(k_first_code + k)] = nullptr;
}

void Comment::set_schema()
{
    G_Return_Kind = G_Kind;
    // The kind is exchanged only for the call to Apply_Schema(). It must be restored before
    // Find_Comment_Kind() below, since the table has no row for this temporary value and the tabs
    // would not be arranged.
    G_Kind = QStringLiteral("Comm");
    Apply_Schema(this, false);
    G_Kind = G_Return_Kind;
    int size = k_title_size;
    Draw_Title(this, size, QStringLiteral("The Details"), Round_Even_Int(k_title_top * G_Scale_Y));

    if (const Comment_Kind *kind = Find_Comment_Kind(G_Kind)) {
        // The places are computed from the widgets' current geometry and not from the design
        // constants, so they also fit a scaled form.
        const double bar_left = Pixels_To_Twips(image1_->x());
        const double bar_width = Pixels_To_Twips(image1_->width());
        const double tab_width = Pixels_To_Twips(mbx3_[0]->width());
        const std::array<double, 6> places =
            Comment_Tab_Places(*kind, bar_left, bar_width, tab_width);
        for (int k = 0; k < 6; ++k) {
            ZelButton *tab = mbx3_[size_t(k)];
            const Comment_Tab &t = kind->tabs[size_t(k)];
            tab->setVisible(t.caption != nullptr);
            if (!t.caption)
                continue;
            // The plain caption is kept because Edit_Box() builds the editor's title from it.
            captions_[size_t(k)] = QString::fromLatin1(t.caption);
            tab->Set_Text(captions_[size_t(k)]);
            tab->move(Twips_To_Pixels(places[size_t(k)]), tab->y());
        }
    }
    for (ZelButton *tab : mbx3_) {
        tab->Set_ShadowColor(k_white);
        tab->Set_ForeColor(k_black);
        tab->Set_DisPicture(QPixmap::fromImage(Store_Start::ButtonL(1)));
        tab->Set_DownPicture(QPixmap::fromImage(Store_Start::ButtonL(2)));
        tab->Set_UpPicture(QPixmap::fromImage(Store_Start::ButtonL(3)));
    }
}

void Comment::Get_Record(int index)
{
    const Comment_Kind *kind = Find_Comment_Kind(G_Kind);
    // An unknown kind or an index outside the records leaves the boxes and their edit marks as
    // they are.
    if (!kind || index < 0 || index >= G_Records.size())
        return;
    filling_ = true;
    for (int k = 0; k < 6; ++k)
        if (kind->tabs[size_t(k)].caption)
            rt_[size_t(k)]->setTextRTF(
                G_Records[index].Fields[size_t(kind->tabs[size_t(k)].field)]);
    filling_ = false;
    // Cleared after filling, so all boxes start as unchanged for this record.
    edited_ = {};
}

// Writes the boxes back to the record at index, under the same conditions as Get_Record(). Tabs
// without a caption are skipped, so fields this kind does not show are never overwritten.
void Comment::Save_Record(int index)
{
    const Comment_Kind *kind = Find_Comment_Kind(G_Kind);
    if (!kind || index < 0 || index >= G_Records.size())
        return;
    // Only the boxes changed since they were shown, or whose text is no RTF
    // yet: written out, a picture in a text is megabytes of hexadecimal
    // digits, and an untouched text keeps what the box cannot show.
    for (int k = 0; k < 6; ++k) {
        if (!kind->tabs[size_t(k)].caption)
            continue;
        // A reference, so the assignment below changes the record itself.
        QString &field = G_Records[index].Fields[size_t(kind->tabs[size_t(k)].field)];
        if (edited_[size_t(k)] || !rtf::isRtf(field))
            field = rt_[size_t(k)]->TextRTF();
        edited_[size_t(k)] = false;
    }
}

void Comment::MBX3_MouseUp(int k)
{
    // The boxes lie on top of each other, so all are hidden before the chosen one is shown. The
    // tab colours are reset in the same way, leaving one red tab.
    for (RichTextBox *box : rt_)
        box->hide();
    for (ZelButton *tab : mbx3_)
        tab->Set_ForeColor(k_black);
    mbx3_[size_t(k)]->Set_ForeColor(k_red);
    G_Edit_Source = k_first_code + k;
    rt_[size_t(k)]->show();
    rt_[size_t(k)]->setFocus();
}

void Comment::MBX1_MouseUp()
{
    const Handovers::Opener show_accounts = G_Handovers.accounts;
    if (!show_accounts)
        return;
    // The boxes are neither stored before nor shown again after.
    Busy_Pointer();
    show_accounts(this);
    Normal_Pointer();
}

// Gives the owner only for a kind found in the table. Edit_Box() hides this form and
// MBX2_MouseUp() shows it again, so both must ask here.
QWidget *Comment::collection_form() const
{
    return Find_Comment_Kind(G_Kind) ? owner_ : nullptr;
}

// Hands the chosen text to the external editor. The owner and the main menu are hidden first, even
// if no field is chosen yet, and come back when this form is quit.
void Comment::Edit_Box()
{
    if (QWidget *form = collection_form())
        form->hide();
    if (G_Main_Menu && Find_Comment_Kind(G_Kind))
        G_Main_Menu->hide();
    if (G_Edit_Source == 0) {
        Show_MsgL(this, QStringLiteral("Please select a field to edit"), 0, 1);
        return;
    }
    // Other codes do not belong to this form's boxes. Code 8, for example, gives k = 2 and thus
    // the box RT3.
    if (G_Edit_Source < k_first_code || G_Edit_Source > k_first_code + 5)
        return;
    const int k = G_Edit_Source - k_first_code;
    const Handovers::Opener edit = G_Handovers.editor;
    if (!edit)
        return;
    // Joins the kind's heading and the tab's caption: kind B with tab 0 gives "The Book Vantrel's
    // Contents".
    G_Edit_Title = kind_heading_ + QLatin1Char(' ') + captions_[size_t(k)];
    Busy_Pointer();
    const Comment_Kind *kind = Find_Comment_Kind(G_Kind);
    // An unedited text is taken straight from the record, so the editor also receives what the box
    // cannot show. After an edit, or without a valid record, the box's own text is used.
    G_Edit_Text = !edited_[size_t(k)] && kind && G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size()
                      ? G_Records[G_Cur_Rec].Fields[size_t(kind->tabs[size_t(k)].field)]
                      : rt_[size_t(k)]->TextRTF();
    edit(this);
    Normal_Pointer();
}

// Saves and leaves; the button, Ctrl+Q and closeEvent() all end up here. quitting_ is set before
// accept() so that closeEvent() does not save a second time and the event filter ignores further
// keys.
void Comment::MBX2_MouseUp()
{
    Busy_Pointer();
    Save_Record(G_Cur_Rec);
    quitting_ = true;
    accept();
    if (G_Main_Menu && !G_Main_Menu->isVisible())
        G_Main_Menu->show();
    if (QWidget *form = collection_form())
        form->show();
    Normal_Pointer();
}

// Returns true if the key was used up. shift is 0 for no modifier and 2 for Ctrl, and the Ctrl
// keys do the same as the two buttons.
bool Comment::Form_KeyDown(int key_code, int shift)
{
    if (shift == 0) {
        switch (key_code) {
        case Qt::Key_F1:
            Help_Keys::Show_Help(this, k_help_topic);
            return true;
        case Qt::Key_F4:
            Help_Keys::Show_Keys(this, k_keys_page);
            return true;
        case Qt::Key_F12:
            Edit_Box();
            return true;
        default:
            return false;
        }
    }
    if (shift == 2) {
        if (key_code == Qt::Key_Q) {
            MBX2_MouseUp();
            return true;
        }
        if (key_code == Qt::Key_T) {
            MBX1_MouseUp();
            return true;
        }
    }
    return false;
}

bool Comment::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps G_Edit_Source in step when a box gets the focus by other means than its tab. The event
    // itself is passed on.
    if (event->type() == QEvent::FocusIn) {
        for (int k = 0; k < 6; ++k)
            if (watched == rt_[size_t(k)])
                G_Edit_Source = k_first_code + k;
    }
    // The filter sits on the application and also sees keys meant for other windows, such as an
    // editor or a message opened from here. Those must pass through untouched.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget *>(watched)->window() != this || quitting_)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keys on the numeric pad carry an extra modifier, which is removed so that they count as
    // unmodified.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // -1 stands for combinations without a shortcut here, such as Shift with F1; they go straight
    // to type_on_tab().
    int shift = -1;
    if (mods == Qt::NoModifier)
        shift = 0;
    else if (mods == Qt::ControlModifier)
        shift = 2;
    if (shift >= 0 && Form_KeyDown(key->key(), shift))
        return true;
    return type_on_tab(watched, key);
}

bool Comment::type_on_tab(QObject *watched, const QKeyEvent *key)
{
    // The keyboard stands on a tab when the form opens and after Tab: a
    // character typed there chooses the tab and goes into its box, instead of
    // being swallowed by the button (a blank or Enter still clicks it).
    const auto tab = std::find(mbx3_.begin(), mbx3_.end(), watched);
    // Ctrl and Alt combinations are left to the normal handling, so the buttons' Alt shortcuts
    // still work.
    if (tab == mbx3_.end() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace())
        return false;
    const int k = int(tab - mbx3_.begin());
    // The box is shown and focused first, so the characters that follow go to it directly.
    MBX3_MouseUp(k);
    // A copy of the event is sent because the original is addressed to the tab. It passes through
    // the application filter again, but its receiver is now a box and not a tab, so it is not
    // redirected a second time.
    QKeyEvent typed(key->type(), key->key(), key->modifiers(), text, key->isAutoRepeat(),
                    ushort(key->count()));
    QCoreApplication::sendEvent(rt_[size_t(k)], &typed);
    return true;
}

void Comment::closeEvent(QCloseEvent *event)
{
    // Closed from outside (the window manager, the program's Exit), the form
    // leaves as "&Quit" does, so the boxes always reach the record.
    if (!quitting_)
        MBX2_MouseUp();
    QDialog::closeEvent(event);
}

// Blocks until the form is left. By then quitting has already stored the texts in the record, so
// the caller needs no result.
void Show_Comment(QWidget *owner)
{
    Comment form(owner);
    form.exec();
}
