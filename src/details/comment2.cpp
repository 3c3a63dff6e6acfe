/*
 * Runs the modal details form for an item of the kinds in k_kinds: marks, three book references
 * with page and plate, and three rich-text boxes of which a tab shows one at a time. The
 * constructor builds the controls, hooks the application's events and the editor's return calls,
 * then loads the record at G_Cur_Rec through Get_Record. Keys arrive through eventFilter and go to
 * Key_Down, which calls the same methods as the mouse. Edits stay in the controls until
 * Save_Record copies them to G_Records, so a step that ends in Get_Record must save first. The tab
 * last clicked is remembered in G_Edit_Source, which Edit_Box reads to choose its box.
 */
#include "details/comment2.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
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
#include "platform/twips.h"
#include "platform/values.h"
#include "store/kind_slots.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace {

// Sizes and places in this form are in twips of the unscaled design; at the usual 15 twips to a
// pixel the form is 1280 by 960 pixels.
constexpr double k_form_w = 19200;
constexpr double k_form_h = 14400;
constexpr int k_title_size = 72;
constexpr double k_title_top = 1000;
constexpr int k_help_topic = 9;
constexpr int k_keys_page = 12;
// Serves both as the tag given to the book lists and as the key code that Key_Down answers with
// Edit_Books(true), so the two uses have to stay equal.
constexpr int k_book_key = 301;
// Colours here are OLE values with blue in the high byte and red in the low one: 0x0000FF is red,
// and 0xF8FFFF is a white with slightly less blue. They need translateOleColor before Qt can use
// them.
constexpr quint32 k_back = 0xE0E0E0;
constexpr quint32 k_box_back = 0xF8FFFF;
constexpr quint32 k_field_back = 0xF0FFFF;
constexpr quint32 k_black = 0;
constexpr quint32 k_red = 0x0000FF;
constexpr quint32 k_white = 0xFFFFFF;

// The book list file and editor heading of each kind.
struct Comment2_Kind {
    const char *code;
    const char *book_file;
    const char *heading;
};
// A code that has no row here gets no book file and no heading, and the reference editor does not
// open for it.
const Comment2_Kind k_kinds[] = {
    {"E", "CerBook.zel", "The Ceramics Vantrel's"},
    {"K", "KBook.zel", "The Carnival Glass Vantrel's"},
};

// The plain fields: name, record slot, place in twips, and their label.
struct Plain_Field {
    const char *name;
    // Index into Item_Rec::Fields; Get_Record and Save_Record both go through this table, so a
    // changed slot moves reading and writing together.
    int slot;
    double left, top, width;
    const char *label;
    double label_left;
};
const Plain_Field k_plain[] = {
    {"T7", 14, 5508, 9700, 9750, "Impressed:", 3492},
    {"T8", 15, 5508, 10140, 9750, "Printed:", 3492},
    {"T9", 16, 5508, 10572, 9750, "Other:", 3492},
    {"Text1", 0, 5508, 11016, 9750, "Dated:", 3492},
};
constexpr double k_book_tops[3] = {12216, 12708, 13200};
// Rows each list drops down, fewer for the lists lower on the form: 7 for the one at 12216 twips,
// 3 for the one at 13200.
constexpr int k_book_rows[3] = {7, 5, 3};

// The tabs: element k, its caption, design place, box and return code.
struct Tab {
    const char *caption;
    double left, width;
    int box; // 1 to 3
    // Must equal k_box_codes[box - 1], because Edit_Box finds the box again from this code.
    // Description has box 3 and code 13, and k_box_codes[2] is 13.
    int code;
};
// The index is the tab number k and not the order on screen: by left edge the tabs run
// Description, Condition, Memo, that is 0, 2, 1.
const Tab k_tabs[3] = {
    {"Description", 6336, 1572, 3, 13},
    {"Memo", 11352, 1512, 2, 5},
    {"Condition", 8868, 1512, 1, 4},
};
// The rich-text boxes' slots: RT1 condition, RT2 memo, RT3 description.
constexpr int k_box_slots[3] = {11, 13, 42};
// The return codes the form registers with the editor, by box.
constexpr int k_box_codes[3] = {4, 5, 13};

// Compares the whole code, case included, and gives nullptr for a code without a row. The answer
// follows G_Kind, which set_schema replaces for a moment, so a lookup during that time would fail.
const Comment2_Kind *find_kind(const QString &code)
{
    for (const Comment2_Kind &k : k_kinds)
        if (code == QLatin1String(k.code))
            return &k;
    return nullptr;
}

// Sets both palette roles because a plain widget paints its background with Window while a line
// edit paints with Base.
void fill(QWidget *w, quint32 colour)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, translateOleColor(colour));
    pal.setColor(QPalette::Base, translateOleColor(colour));
    w->setPalette(pal);
}

// The size of 1500 by 300 is a starting one, as the label is set to size itself to its caption.
// The parent owns the label.
ZelLabel *label(QWidget *parent, const QString &caption, double left, double top)
{
    auto *l = new ZelLabel(parent);
    l->Set_Caption(caption);
    l->Set_FontName(QStringLiteral("Verdana"));
    l->Set_FontSize(12);
    l->Set_FontBold(true);
    l->Set_AutoSize(true);
    Place_Twips(l, left, top, 1500, 300);
    return l;
}

} // namespace

// The order matters: controls are made first, then the event filter and return calls are set, then
// scaling, colours and frames, and the record is read last into finished controls. The child
// widgets belong to the form and go with it.
Comment2::Comment2(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), owner_(owner)
{
    setObjectName(QStringLiteral("Comment2"));
    setModal(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));
    fill(this, k_back);

    auto *shape31 = new QWidget(this);
    fill(shape31, k_box_back);
    Place_Twips(shape31, 3420, 2940, 12200, 6100);
    auto *shape30 = new QWidget(this);
    fill(shape30, k_box_back);
    Place_Twips(shape30, 3420, 9504, 12300, 2100);
    auto *shape2 = new QWidget(this);
    fill(shape2, k_box_back);
    Place_Twips(shape2, 3420, 12012, 12300, 1704);

    QFont field_font(QStringLiteral("Verdana"), 12);
    field_font.setBold(true);
    // Makes a centred line edit and enters it in controls_ under its name, which is how Line finds
    // it later; a second edit of the same name would replace the first there.
    auto line = [&](const QString &name, double left, double top, double width) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setAlignment(Qt::AlignCenter);
        edit->setFont(field_font);
        fill(edit, k_field_back);
        Place_Twips(edit, left, top, width, 300);
        controls_.insert(name, edit);
        return edit;
    };

    // The field captions are ZelLabel1(1) to (10) and (12) to (14), in the
    // order they are made; (0) and (11) are the two headings.
    int next_label = 1;
    const auto field_label = [&](const QString &caption, double left, double top) {
        ZelLabel *l = label(this, caption, left, top);
        l->setObjectName(QStringLiteral("ZelLabel1(%1)").arg(next_label));
        labels_[size_t(next_label)] = l;
        // Steps over 11, which is a heading. The four marks take 1 to 4, book 1 takes 5 to 7, book
        // 2 takes 8 to 10, and book 3 takes 12 to 14.
        next_label += next_label == 10 ? 2 : 1;
    };

    // The focus order: the marks, each book with its page and plate, the boxes.
    QList<QWidget *> order;
    for (const Plain_Field &f : k_plain) {
        order << line(QString::fromLatin1(f.name), f.left, f.top, f.width);
        field_label(QString::fromLatin1(f.label), f.label_left, f.top);
    }
    labels_[0] = label(this, QStringLiteral("Marks"), 1700, 9504);
    labels_[0]->setObjectName(QStringLiteral("ZelLabel1(0)"));
    labels_[11] = label(this, QStringLiteral("Reference"), 1700, 12012);
    labels_[11]->setObjectName(QStringLiteral("ZelLabel1(11)"));
    for (int b = 0; b < 3; ++b) {
        auto *list = new ZelCombo(this);
        list->setObjectName(QStringLiteral("C%1").arg(b + 1));
        list->Set_MyTag(QString::number(k_book_key));
        list->Set_ShowItems(k_book_rows[b]);
        list->Set_BackColor(k_field_back);
        list->Set_FontName(QStringLiteral("Verdana"));
        list->Set_FontSize(12);
        list->Set_FontBold(true);
        list->Set_Stretch(true);
        Place_Twips(list, 4752, k_book_tops[b], 3420, 300);
        books_[size_t(b)] = list;
        controls_.insert(list->objectName(), list);
        // The black frame about the closed list lies on the references'
        // backdrop (above the white panel, which would hide it), under the
        // list itself.
        auto *frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Shape1(%1)").arg(b));
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
        QPalette frame_pal = frame->palette();
        frame_pal.setColor(QPalette::WindowText, Qt::black);
        frame->setPalette(frame_pal);
        frame->stackUnder(list);
        frames_[size_t(b)] = frame;
        field_label(QStringLiteral("Book %1:").arg(b + 1), 3492, k_book_tops[b]);
        field_label(QStringLiteral("Page:"), 9876, k_book_tops[b]);
        field_label(QStringLiteral("Plate:"), 13332, k_book_tops[b]);
        // Pages are T1 to T3 and plates T4 to T6, so book 2 has T2 and T5. Get_Record and
        // Save_Record rebuild these names with the same b + 1 and b + 4.
        order << list << line(QStringLiteral("T%1").arg(b + 1), 10872, k_book_tops[b], 1125)
              << line(QStringLiteral("T%1").arg(b + 4), 14532, k_book_tops[b], 930);
    }

    for (int n = 1; n <= 3; ++n) {
        auto *box = new RichTextBox(this);
        box->setObjectName(QStringLiteral("RT%1").arg(n));
        Tell_Picture_Refusals(box);
        box->setFont(QFont(QStringLiteral("Times New Roman")));
        box->setBackColor(translateOleColor(n == 3 ? 0xFFFFFF : k_box_back));
        Place_Twips(box, 3420, 2940, 12300, n == 3 ? 5772 : 5775);
        // Marks the box as edited unless Get_Record is filling it. Without the filling_ test, each
        // load would count as an edit and Save_Record would write all three texts out again.
        connect(box, &QTextEdit::textChanged, this, [this, n] {
            if (!filling_)
                edited_[size_t(n - 1)] = true;
        });
        rt_[size_t(n - 1)] = box;
        controls_.insert(box->objectName(), box);
        order << box;
    }
    // Qt takes the focus order as pairs, so each widget is chained to the one before it; Up and
    // Down in Key_Down walk this chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto *bar = new QLabel(this);
    bar->setObjectName(QStringLiteral("Image1"));
    bar->setScaledContents(true);
    bar->setPixmap(QPixmap::fromImage(Store_Start::ButtonL(3)));
    Place_Twips(bar, 3312, 8688, 12384, 456);
    for (int k = 0; k < 3; ++k) {
        auto *tab = new ZelButton(this);
        tab->setObjectName(QStringLiteral("MBX3(%1)").arg(k));
        tab->Set_Text(QString::fromLatin1(k_tabs[k].caption));
        tab->Set_FontName(QStringLiteral("Verdana"));
        tab->Set_FontSize(11.4f);
        tab->Set_FontBold(true);
        tab->Set_TextShadow(3);
        tab->Set_ShadowColor(k_white);
        // Without focus of its own, a clicked tab leaves the focus to the box that MBX3_MouseUp
        // shows.
        tab->setFocusPolicy(Qt::NoFocus);
        Place_Twips(tab, k_tabs[k].left, 8784, k_tabs[k].width, 336);
        connect(tab, &ZelButton::MouseUp, this, [this, k] { MBX3_MouseUp(k); });
        mbx3_[size_t(k)] = tab;
    }

    image3_ = new QLabel(this);
    image3_->setObjectName(QStringLiteral("Image3"));
    image3_->setScaledContents(true);
    Place_Twips(image3_, 8688, 12096, 552, 552);

    mbx1_ = new ZelButton(this);
    mbx1_->setObjectName(QStringLiteral("MBX1"));
    mbx1_->Set_Text(QStringLiteral("Accoun&ts"));
    mbx1_->setFocusPolicy(Qt::NoFocus);
    // With no accounts opener registered the button is disabled; Ctrl+T can still reach
    // MBX1_MouseUp, which therefore tests the opener itself.
    mbx1_->Set_Disabled(!G_Handovers.accounts);
    Place_Twips(mbx1_, 17112, 13092, 1596, 336);
    connect(mbx1_, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });
    mbx2_ = new ZelButton(this);
    mbx2_->setObjectName(QStringLiteral("MBX2"));
    mbx2_->Set_Text(QStringLiteral("&Quit"));
    mbx2_->setFocusPolicy(Qt::NoFocus);
    Place_Twips(mbx2_, 17112, 13548, 1596, 336);
    connect(mbx2_, &ZelButton::MouseUp, this, [this] { MBX2_MouseUp(); });

    // Every event of the application, Image3's included, reaches the form
    // once through this filter; Image3 has none of its own.
    qApp->installEventFilter(this);

    // The editor hands each box's edit back into that box.
    for (int b = 0; b < 3; ++b)
        G_Handovers.edit_returns[size_t(k_box_codes[b])] = [this, b](const QString &rtf,
                                                                     quint32 back) {
            // The text is set while filling_ is false, so a changed text counts as edited and
            // reaches the record at the next save. The box is shown before it is given the focus,
            // since a hidden widget cannot hold it.
            RichTextBox *box = rt_[size_t(b)];
            box->setTextRTF(rtf);
            box->show();
            box->setFocus();
            box->setBackColor(translateOleColor(back));
        };

    // Load; no step stops the others.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    if (const Comment2_Kind *kind = find_kind(G_Kind)) {
        book_file_ = G_Data_Dir + QLatin1String(kind->book_file);
        for (ZelCombo *list : books_)
            list->Set_FileName(book_file_);
        kind_heading_ = QLatin1String(kind->heading);
    }
    // Runs after scaling, because the title's place uses G_Scale_Y, and before the frames are
    // fitted, so they go round the lists as the schema leaves them.
    set_schema();
    for (int b = 0; b < 3; ++b)
        fit_frame(b);
    for (ZelLabel *l : field_labels()) {
        l->Set_ForeColor(k_black);
        l->Set_ShadowColor(k_white);
    }
    // The boxes lie on the same place, so they all start hidden and the first tab click brings one
    // out.
    for (RichTextBox *box : rt_) {
        box->hide();
        box->setRightMargin(Printer_Width(box));
    }
    Get_Record(G_Cur_Rec);
    // No box has code 0, so until a tab is clicked F12 asks for a field to be selected.
    G_Edit_Source = 0;
    Reset_Borders(this);
}

// The return calls hold a pointer to this form and the filter is installed on the application, so
// both must be taken back before the form is gone.
Comment2::~Comment2()
{
    qApp->removeEventFilter(this);
    for (const int code : k_box_codes)
        G_Handovers.edit_returns[size_t(code)] = nullptr;
}

// controls_ also holds the lists and the rich-text boxes; for one of the boxes, or an unknown
// name, the cast gives nullptr. Callers use the result unchecked, so the names they pass must be
// those given to line edits in the constructor.
QLineEdit *Comment2::Line(const QString &name) const
{
    return qobject_cast<QLineEdit *>(controls_.value(name));
}

// Apply_Schema runs with G_Kind set to "Comm2", and the item's own kind is kept in G_Return_Kind
// meanwhile. It must be put back before anything calls find_kind. The tab and label settings below
// come after the schema, so they have the last word.
void Comment2::set_schema()
{
    G_Return_Kind = G_Kind;
    G_Kind = QStringLiteral("Comm2");
    Apply_Schema(this, false);
    G_Kind = G_Return_Kind;
    int size = k_title_size;
    Draw_Title(this, size, QStringLiteral("The Details"), Round_Even_Int(k_title_top * G_Scale_Y));
    for (ZelButton *tab : mbx3_) {
        tab->Set_ForeColor(k_black);
        tab->Set_ShadowColor(k_white);
        tab->Set_DisPicture(QPixmap::fromImage(Store_Start::ButtonL(1)));
        tab->Set_DownPicture(QPixmap::fromImage(Store_Start::ButtonL(2)));
        tab->Set_UpPicture(QPixmap::fromImage(Store_Start::ButtonL(3)));
    }
    image3_->setPixmap(QPixmap::fromImage(Store_Start::IL(1)));
    for (ZelLabel *l : field_labels()) {
        l->Set_ForeColor(k_black);
        l->Set_ShadowType(0);
    }
}

void Comment2::fit_frame(int b)
{
    // The frame stands round its list in whole pixels, so that all four of
    // its edges stay in view whatever size the list takes for its font.
    if (QFrame *frame = frames_[size_t(b)])
        frame->setGeometry(books_[size_t(b)]->geometry().adjusted(-3, -2, 3, 2));
}

QList<ZelLabel *> Comment2::field_labels() const
{
    // Gives the 13 field captions; starting at 1 and skipping 11 leaves out the headings "Marks"
    // and "Reference".
    QList<ZelLabel *> out;
    for (int i = 1; i < int(labels_.size()); ++i)
        if (i != 11)
            out << labels_[size_t(i)];
    return out;
}

// Fills the controls from the record and drops whatever was typed but not saved. An index outside
// G_Records leaves the controls as they are.
void Comment2::Get_Record(int index)
{
    if (index < 0 || index >= G_Records.size())
        return;
    const Item_Rec &rec = G_Records[index];
    for (const Plain_Field &f : k_plain)
        Line(QLatin1String(f.name))->setText(rec.Fields[size_t(f.slot)]);
    namespace Slots = Ceramic_Glass_Field;
    // Books, pages and plates each take three consecutive slots, so book b is found at the first
    // slot of its group plus b.
    for (int b = 0; b < 3; ++b) {
        books_[size_t(b)]->Set_Text(rec.Fields[size_t(Slots::First_Book + b)]);
        Line(QStringLiteral("T%1").arg(b + 1))->setText(rec.Fields[size_t(Slots::First_Page + b)]);
        Line(QStringLiteral("T%1").arg(b + 4))->setText(rec.Fields[size_t(Slots::First_Plate + b)]);
    }
    filling_ = true;
    for (int n = 0; n < 3; ++n)
        rt_[size_t(n)]->setTextRTF(rec.Fields[size_t(k_box_slots[n])]);
    filling_ = false;
    // The boxes now match the record, so marks left from before the load are cleared too.
    edited_ = {};
}

// Copies the controls straight into the record in G_Records; an index out of range writes nothing.
// Line edits and lists are written each time, the rich texts on the condition below.
void Comment2::Save_Record(int index)
{
    if (index < 0 || index >= G_Records.size())
        return;
    Item_Rec &rec = G_Records[index];
    for (const Plain_Field &f : k_plain)
        rec.Fields[size_t(f.slot)] = Line(QLatin1String(f.name))->text();
    namespace Slots = Ceramic_Glass_Field;
    for (int b = 0; b < 3; ++b) {
        rec.Fields[size_t(Slots::First_Book + b)] = books_[size_t(b)]->Text();
        rec.Fields[size_t(Slots::First_Page + b)] = Line(QStringLiteral("T%1").arg(b + 1))->text();
        rec.Fields[size_t(Slots::First_Plate + b)] = Line(QStringLiteral("T%1").arg(b + 4))->text();
    }
    // Only the texts changed since they were shown, or that are no RTF yet:
    // written out, a picture in a text is megabytes of hexadecimal digits,
    // and an untouched text keeps what the box cannot show.
    for (int n = 0; n < 3; ++n) {
        QString &field = rec.Fields[size_t(k_box_slots[n])];
        // An untouched field that is already RTF is left as it stands, while an untouched plain
        // text is replaced by the box's RTF.
        if (edited_[size_t(n)] || !rtf::isRtf(field))
            field = rt_[size_t(n)]->TextRTF();
        edited_[size_t(n)] = false;
    }
}

// Takes a tab number from 0 to 2. For kind E, tab 0 turns red, shows RT3, sets G_Edit_Source to 13
// and makes the title "The Ceramics Vantrel's Description".
void Comment2::MBX3_MouseUp(int k)
{
    for (RichTextBox *box : rt_)
        box->hide();
    for (ZelButton *tab : mbx3_)
        tab->Set_ForeColor(k_black);
    mbx3_[size_t(k)]->Set_ForeColor(k_red);
    const Tab &t = k_tabs[k];
    G_Edit_Source = t.code;
    rt_[size_t(t.box - 1)]->show();
    rt_[size_t(t.box - 1)]->setFocus();
    G_Edit_Title = kind_heading_ + QLatin1Char(' ') + QLatin1String(t.caption);
}

void Comment2::MBX1_MouseUp()
{
    const Handovers::Opener show_accounts = G_Handovers.accounts;
    if (!show_accounts)
        return;
    Busy_Pointer();
    show_accounts(this);
    Normal_Pointer();
}

// Saves at the press because the release leads to Edit_Books(false), which does not save and ends
// by reloading the record; unsaved typing would be lost there.
void Comment2::Image3_MouseDown()
{
    Save_Record(G_Cur_Rec);
    image3_->setPixmap(QPixmap::fromImage(Store_Start::IL(2)));
}

void Comment2::Image3_MouseUp()
{
    Edit_Books(false);
}

// Opens the list of references and then reloads the form. by_enter tells that no mouse press came
// first, so the save that Image3_MouseDown would have made is made here.
void Comment2::Edit_Books(bool by_enter)
{
    if (by_enter)
        Save_Record(G_Cur_Rec);
    image3_->setPixmap(QPixmap::fromImage(Store_Start::IL(1)));
    const auto edit = G_Handovers.pick_list_editor;
    // Without a matching kind or a registered editor this part is skipped, but the picture is
    // still reset and the record still reloaded.
    if (find_kind(G_Kind) && edit) {
        edit(this, book_file_, QStringLiteral("Currently Defined References"),
             QStringLiteral("Reference"));
        // The three lists share the file: each reads it anew.
        for (ZelCombo *list : books_)
            list->Set_FileName(book_file_);
    }
    Get_Record(G_Cur_Rec);
}

void Comment2::Edit_Box()
{
    if (find_kind(G_Kind)) {
        if (owner_)
            owner_->hide();
        if (G_Main_Menu)
            G_Main_Menu->hide();
    }
    // Turns the code of the last tab clicked back into a box index: code 5 gives 1, which is RT2
    // with record slot 13. Any code not in k_box_codes leaves -1.
    int box = -1;
    for (int b = 0; b < 3; ++b)
        if (G_Edit_Source == k_box_codes[b])
            box = b;
    if (box < 0) {
        Show_MsgL(this, QStringLiteral("Please select a field to edit"), 0, 1);
        return;
    }
    const Handovers::Opener edit = G_Handovers.editor;
    if (!edit)
        return;
    Busy_Pointer();
    // An untouched text goes to the editor from the record, so it keeps what the box cannot show;
    // an edited one must come from the box, as the record does not have it yet. The box also
    // serves when G_Cur_Rec is out of range.
    G_Edit_Text = !edited_[size_t(box)] && G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size()
                      ? G_Records[G_Cur_Rec].Fields[size_t(k_box_slots[box])]
                      : rt_[size_t(box)]->TextRTF();
    edit(this);
    Normal_Pointer();
}

void Comment2::MBX2_MouseUp()
{
    Busy_Pointer();
    Save_Record(G_Cur_Rec);
    // Set before accept(), so that a close event does not save and quit a second time and
    // eventFilter stops answering keys and clicks.
    closed_ = true;
    accept();
    if (G_Main_Menu && !G_Main_Menu->isVisible())
        G_Main_Menu->show();
    if (owner_ && find_kind(G_Kind))
        owner_->show();
    Normal_Pointer();
}

// For callers that have no use for whether the key was answered; eventFilter calls Key_Down itself
// because it needs that result.
void Comment2::Form_KeyDown(int key_code, int shift)
{
    Key_Down(key_code, shift);
}

// shift is 0 for no modifier and 2 for Ctrl; other values are not answered. True means the key is
// used up, and eventFilter then keeps it from the focused control.
bool Comment2::Key_Down(int key_code, int shift)
{
    if (shift == 2) {
        if (key_code == Qt::Key_Q) {
            MBX2_MouseUp();
            return true;
        }
        if (key_code == Qt::Key_T) {
            MBX1_MouseUp();
            return true;
        }
        return false;
    }
    if (shift != 0)
        return false;
    switch (key_code) {
    case Qt::Key_F1:
        Help_Keys::Show_Help(this, k_help_topic);
        return true;
    case Qt::Key_F4:
        Help_Keys::Show_Keys(this, k_keys_page);
        return true;
    // Up and Down move along the focus order even inside a rich-text box, where they therefore do
    // not move the cursor by a line.
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return true;
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return true;
    case Qt::Key_F12:
        Edit_Box();
        return true;
    case k_book_key:
        Edit_Books(true);
        return true;
    default:
        return false;
    }
}

bool Comment2::eventFilter(QObject *watched, QEvent *event)
{
    // Each box follows its list in whole pixels wherever the list goes and
    // whatever size it takes, so no side of it is ever under the list.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        for (size_t b = 0; b < books_.size(); ++b)
            if (watched == books_[b])
                fit_frame(int(b));
    // The press and release are acted on but not swallowed: the event goes on to the base class
    // below. After quitting they are ignored.
    if (watched == image3_ && !closed_) {
        if (event->type() == QEvent::MouseButtonPress)
            Image3_MouseDown();
        else if (event->type() == QEvent::MouseButtonRelease)
            Image3_MouseUp();
    }
    // The filter sees the whole application's events, so key presses for other windows, such as an
    // editor opened over this form, must be passed on untouched.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget *>(watched)->window() != this || closed_)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is removed so that keypad arrows count as plain keys. Other combinations,
    // such as Ctrl with Shift, become -1 and are left to the focused control.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int shift = mods == Qt::NoModifier ? 0 : mods == Qt::ControlModifier ? 2 : -1;
    // Enter in a book list reaches the form through the list itself.
    return shift >= 0 && Key_Down(key->key(), shift);
}

void Comment2::closeEvent(QCloseEvent *event)
{
    // Closed from outside (the window manager, the program's Exit), the form
    // leaves as "&Quit" does, so the boxes always reach the record.
    if (!closed_)
        MBX2_MouseUp();
    QDialog::closeEvent(event);
}

void Show_Comment2(QWidget *owner)
{
    // The form lives on the stack and exec() returns once it has closed, so its destructor clears
    // the filter and return calls before the caller goes on.
    Comment2 form(owner);
    form.exec();
}
