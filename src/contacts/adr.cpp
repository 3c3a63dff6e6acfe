// The contacts book: its face, its records, its buttons and keys, and the
// ways other forms show it.

#include "contacts/adr.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "controls/zel_zoom.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/way_out.h"
#include "dressing/pic_frames.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "platform/modem.h"
#include "platform/ole_color.h"
#include "shell/print_system.h"
#include "platform/rich_text_box.h"
#include "platform/rtf_reader.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "platform/virtual_keys.h"
#include "shell/damaged_file.h"
#include "shell/menu_row.h"
#include "shell/online.h"
#include "shell/open_forms.h"
#include "store/contact_lists.h"
#include "store/damaged_files.h"
#include "store/date_text.h"
#include "store/record_mail.h"
#include "store/sorts.h"
#include "store/state/contacts_state.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTime>

namespace {

constexpr int k_help_topic = 2;
constexpr int k_keys_page = 2;
// Shows the contact's place in the book, such as "3 of 12", or "Deleted". It has no row in
// k_members, so its text is not copied into a contact.
constexpr int k_record_box = 19;
constexpr int k_date_box = 13;
constexpr int k_time_box = 15;
// These colours hold blue in the highest byte and red in the lowest, the reverse of the usual RGB
// order: 0xF8FFFF is full red and green with a little less blue, a pale yellow, and 0x0000FF below
// is red.
constexpr quint32 k_box_back = 0xF8FFFF;
constexpr quint32 k_red = 0x0000FF;
constexpr int k_edit_return = 1;

// A text box: Text1 index, designed left, top, width (all 270 high).
struct Box_Place {
    // The key under which build_controls files the box in text1_. k_members, k_tab_boxes and the
    // phone list name boxes by the same number, and most lookups use the result unchecked, so a
    // number used there must have a row in k_boxes.
    int index;
    int left, top, width;
};
// Rows run roughly from the top of the form to the bottom and not by index. The order here does
// not set the focus order, which comes from k_tab_boxes.
const Box_Place k_boxes[] = {
    {19, 15840, 300, 3000},  {0, 2400, 3900, 2664},   {2, 2400, 4600, 2664},
    {1, 7260, 4600, 3140},   {21, 2400, 5300, 8000},  {3, 2400, 6000, 8000},
    {5, 2400, 6708, 4992},   {27, 8448, 6708, 1952},  {4, 11616, 6708, 732},
    {28, 13932, 6708, 1000}, {26, 16344, 6708, 1988}, {7, 2400, 7404, 4992},
    {25, 8448, 7404, 1952},  {6, 11616, 7404, 732},   {29, 13932, 7404, 1000},
    {24, 16344, 7404, 1988}, {12, 2400, 8100, 8000},  {8, 13332, 8100, 5000},
    {11, 2400, 8800, 8000},  {22, 13332, 8800, 5000}, {16, 2400, 9500, 1500},
    {17, 5628, 9500, 1956},  {20, 8856, 9500, 1554},  {23, 13332, 9500, 5000},
    {13, 2400, 10200, 1500}, {14, 5628, 10200, 1956}, {15, 8856, 10200, 1554},
    {9, 13332, 10200, 5000}, {18, 2400, 10896, 8000}, {10, 13332, 10900, 5000},
};

// A caption: ZelLabel1 index, text, designed left and top; a fixed box
// (width, height) for the two that centre their text, else 0.
struct Caption_Place {
    int index;
    const char *caption;
    int left, top;
    int width = 0, height = 0;
};
const Caption_Place k_captions[] = {
    {0, "Record", 14400, 250},
    {19, "Title", 300, 3824},
    {17, "First Name(s )", 300, 4524},
    {18, "Surname", 5664, 4524},
    {9, "Position", 300, 5224},
    {16, "Organization", 300, 5924},
    {15, "Street Adr.", 300, 6636},
    {33, "City", 7596, 6636},
    {35, "State", 10692, 6636},
    {36, "Post/Zip Code", 12492, 6492, 1296, 696},
    {32, "Country", 15120, 6636},
    {14, "Mailing Adr.", 300, 7332},
    {31, "City", 7596, 7332},
    {34, "State", 10692, 7332},
    {37, "Post/Zip Code", 12492, 7176, 1320, 720},
    {30, "Country", 15120, 7332},
    {13, "Web Site", 300, 8024},
    {8, "Phone (W )", 11376, 8028},
    {12, "E-mail", 300, 8724},
    {28, "Phone (W2 )", 11376, 8724},
    {11, "BSB", 300, 9424},
    {4, "Account", 4284, 9424},
    {2, "ABN", 7896, 9420},
    {29, "Phone (W3 )", 11376, 9420},
    {10, "Born(Date )", 300, 10128},
    {3, "Place", 4284, 10128},
    {1, "Time", 7896, 10128},
    {7, "Phone (H )", 11376, 10128},
    {5, "Mobile / Cell", 300, 10812},
    {6, "FAX", 11376, 10824},
    {25, "Remarks", 300, 11528},
    {24, "Organization", 16368, 3408},
    {23, "Male", 16368, 3816},
    {22, "Female", 16368, 4212},
    {21, "Single", 16368, 4608},
    {20, "Married", 16368, 5016},
    {27, "Divorced", 16368, 5412},
    {26, "Widowed", 16368, 5808},
};

// The toggles, ZELToggle1 index and designed top, at left 18108.
struct Toggle_Place {
    // 0 to 5 are also positions in k_flags. 6 is the organization toggle, which Get_Record works
    // out from the contact and store_screen leaves alone.
    int index;
    int top;
};
const Toggle_Place k_toggles[] = {{6, 3408}, {0, 3804}, {1, 4200}, {2, 4584},
                                  {3, 4980}, {4, 5376}, {5, 5796}};

// The record buttons: DMBX1 index, caption, designed left.
struct Button_Place {
    // Also the button's slot in dmbx1_ and the number DMBX1_MouseUp switches on, so renumbering a
    // row means changing the Btn_ values and k_ctrl_keys with it.
    int index;
    const char *caption;
    int left;
    const char *arrow; // the arrow's accessible name; nullptr for a word
};
// The digits are characters of the Marlett symbol font, where 3 is drawn as a left arrow and 4 as
// a right arrow; doubled, they stand for First and Last.
const Button_Place k_buttons[] = {
    {2, "&New", 3288, nullptr}, {3, "&Save All", 4692, nullptr}, {4, "&Delete", 6108, nullptr},
    {0, "33", 7512, "First"},   {1, "3", 8928, "Previous"},      {7, "&Find", 10332, nullptr},
    {5, "4", 11748, "Next"},    {6, "44", 13152, "Last"},        {8, "&Quit", 14568, nullptr},
};

// The focus order of the data boxes; then the remarks, the toggles and the
// record box.
constexpr int k_tab_boxes[] = {0,  2,  1,  21, 3,  5,  27, 4,  28, 26, 7,  25, 6, 29, 24,
                               12, 11, 16, 17, 20, 13, 14, 15, 18, 8,  22, 23, 9, 10};
// Toggle 6 comes first because it stands at the top of the column, followed by 0 to 5 downwards.
constexpr int k_tab_toggles[] = {6, 0, 1, 2, 3, 4, 5};

// The contact's text members behind the data boxes.
struct Box_Member {
    // Text1 index of the box that shows and edits this text.
    int box;
    // Null when the text lives in the contact's More array; then the slot in the next field counts
    // instead.
    QString Contact_Rec::*member;
    int more; // the More() slot when member is null
};
// Get_Record fills the boxes from this table and store_screen reads them back through it, so the
// two directions cannot drift apart. A data box without a row here would be neither filled nor
// kept.
const Box_Member k_members[] = {
    {0, &Contact_Rec::Contact_Title, 0},
    {1, &Contact_Rec::Surname, 0},
    {2, &Contact_Rec::First_Name, 0},
    {3, &Contact_Rec::Organisation, 0},
    {4, &Contact_Rec::Street_State, 0},
    {5, &Contact_Rec::Street_Address, 0},
    {6, &Contact_Rec::Mail_State, 0},
    {7, &Contact_Rec::Mail_Address, 0},
    {8, &Contact_Rec::Phone_Work, 0},
    {9, &Contact_Rec::Phone_Home, 0},
    {10, &Contact_Rec::Fax, 0},
    {11, &Contact_Rec::Email, 0},
    {12, &Contact_Rec::Web_Site, 0},
    {13, &Contact_Rec::Birth_Date, 0},
    {14, &Contact_Rec::Birth_Place, 0},
    {15, &Contact_Rec::Birth_Time, 0},
    {16, &Contact_Rec::Bank_BSB, 0},
    {17, &Contact_Rec::Bank_Account, 0},
    {18, &Contact_Rec::Mobile, 0},
    {20, nullptr, Contact_More::Abn},
    {21, nullptr, Contact_More::Position},
    {22, nullptr, Contact_More::Phone_Work2},
    {23, nullptr, Contact_More::Phone_Work3},
    {27, nullptr, Contact_More::Street_City},
    {28, nullptr, Contact_More::Street_Post_Code},
    {26, nullptr, Contact_More::Street_Country},
    {25, nullptr, Contact_More::Mail_City},
    {29, nullptr, Contact_More::Mail_Post_Code},
    {24, nullptr, Contact_More::Mail_Country},
};

// The position is the toggle's index: toggle 3 shows and sets Is_Married. Reordering either side
// would write one state into another's field.
qint16 Contact_Rec::*const k_flags[] = {&Contact_Rec::Is_Male,     &Contact_Rec::Is_Female,
                                        &Contact_Rec::Is_Single,   &Contact_Rec::Is_Married,
                                        &Contact_Rec::Is_Divorced, &Contact_Rec::Is_Widowed};

// Boxes whose text turns red while they have the focus and a modem was found at loading: work,
// home, mobile, second and third work phone. The fax box, 10, is not among them.
constexpr int k_phone_boxes[] = {8, 9, 18, 22, 23};

// The record buttons' Ctrl keys.
struct Ctrl_Key {
    // A virtual key code: 37 to 40 are Left, Up, Right and Down, and the letters have their
    // capital's character code. So Ctrl+Left is Previous, Ctrl+Down is First, Ctrl+Up is Last and
    // Ctrl+N (78) is New.
    int key_code;
    int button;
};
constexpr Ctrl_Key k_ctrl_keys[] = {{40, 0}, {37, 1}, {78, 2}, {83, 3}, {68, 4},
                                    {39, 5}, {38, 6}, {70, 7}, {81, 8}};

// A row gives the parent's name, the item's own name and its caption; an empty parent makes a top
// menu. Parents stand above their children. Menu_Item finds an item by the second column, so a
// renamed item must be renamed in the calls too.
const Menu_Row k_menus[] = {
    {"", "mnu_L", "Lists"},
    {"mnu_L", "mnu_ListAll", "Short List - All Records"},
    {"mnu_L", "mnu_Review", "Short Review"},
    {"mnu_L", "mnu_LongList", "Comprehensive List - All Records"},
    {"mnu_L", "mnu_P", "Personal Report"},
    {"mnu_P", "mnu_PersNo", "No Background"},
    {"mnu_P", "mnu_persW", "With Background"},
    {"mnu_L", "mnu_SF", "Set Find Sorting Options"},
    {"mnu_SF", "mnu_SortFirst", "Sort By First Name"},
    {"mnu_SF", "mnu_SortSur", "Sort By Surname"},
    {"mnu_SF", "mnu_SortOrg", "Sort by Organisation"},
    {"", "m_Communicate", "Communicate"},
    {"m_Communicate", "m_S", "Set Up Programs"},
    {"m_S", "mnu_SetEmail", "E-Mail"},
    {"m_S", "mnu_SetInternet", "Internet"},
    {"m_S", "mnu_SetUpOtherComm", "Other Communication"},
    {"m_Communicate", "m_Call", "Call"},
    {"m_Communicate", "m_email", "Send E-Mail"},
    {"m_Communicate", "mnu_ReadEmail", "Read E-Mail"},
    {"m_Communicate", "mnu_internet", "Go to the Web Site"},
    {"m_Communicate", "MNU_OtherComm", "Other Communications"},
    {"m_Communicate", "mnu_Bugs", "Send Feedback, Suggestions or Bug Report"},
    {"", "mnu_picblank", "Pictures"},
    {"mnu_picblank", "mnu_addpic", "Add Picture"},
    {"mnu_picblank", "mnu_sc_click", "Scan Picture"},
    {"mnu_picblank", "mnu_delpic", "Delete Picture"},
    {"mnu_picblank", "mnu_ICamera", "Import Selected Pictures  from Camera"},
    {"mnu_picblank", "mnu_Edit", "Edit Picture"},
    {"mnu_picblank", "mnu_refresh", "Refresh Edited Picture"},
    {"mnu_picblank", "mnu_PicPrint", "Print Picture Only"},
};

// Switched off while the book is shown as a picker or for mail, and on again afterwards.
const char *const k_top_menus[] = {"mnu_L", "m_Communicate", "mnu_picblank"};
// In the order of the Find_Order numbers: order 1 ticks the first item, 3 the last. Form_Load
// relies on this when it compares k with order - 1.
const char *const k_sort_items[] = {"mnu_SortFirst", "mnu_SortSur", "mnu_SortOrg"};

int scaled(double twips, double factor)
{
    return Round_Even_Int(twips * factor);
}

// A time as typed ("9:5", "14:30:10", "2:15 pm", "9 AM") as "hh:mm"; the
// text unchanged when it is no time.
QString time_text(const QString &text)
{
    // Hour, then optional minutes, seconds and am/pm, with blanks allowed around them. The pattern
    // is static, so it is compiled once and not for each contact shown.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,2})(?::(\d{1,2}))?(?::(\d{1,2}))?\s*([AaPp][Mm])?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    // A bare number is not taken for a time: "9" comes back as "9", while "9 AM" and "9:5" go on.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(4).isEmpty()))
        return text;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (!m.captured(4).isEmpty()) {
        // With am or pm the hour must be on the twelve-hour clock, so "14:30 pm" is returned as
        // typed.
        if (hour < 1 || hour > 12)
            return text;
        const bool pm = m.captured(4).startsWith(QLatin1Char('p'), Qt::CaseInsensitive);
        // The remainder makes 12 count as 0 before the half day is added: 12 am gives 0, 12 pm
        // gives 12 and 2 pm gives 14.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    const QTime time(hour, minute, second);
    // The pattern lets through any two digits, so 25:00 or 9:75 is caught here and returned
    // unchanged.
    if (!time.isValid())
        return text;
    // Seconds are checked above but dropped from the result: "14:30:10" becomes "14:30".
    return time.toString(QStringLiteral("HH:mm"));
}

bool is_blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// A dialog, so that the window it is shown over owns it for a window manager
// too.
ADR::ADR(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ADR"));
    setModal(true);
    resize(Twips_To_Pixels(19164), Twips_To_Pixels(14088));
    menu_bar_ = new QMenuBar(this);
    menu_bar_->setObjectName(QStringLiteral("MenuBar"));
    menu_bar_->setNativeMenuBar(false);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Client"));
    client_->setMouseTracking(true);
    client_->installEventFilter(this);
    // Menus are built before the first layout below, which takes the bar's height from its size
    // hint.
    build_menus();
    build_controls();
    // Called by hand so that the bar and the client area have their places before the form is
    // first shown. The handler does not use its event, so a null one will do.
    resizeEvent(nullptr);
    modem_ = new Modem_Port(this);
    modem_->Set_Settle_Ms(G_Stand_Ins.modem_settle_ms);
    // A resolver is put in place only when one has been supplied; otherwise the port keeps its own
    // way of finding the device.
    if (G_Stand_Ins.modem_device)
        modem_->Set_Resolver(G_Stand_Ins.modem_device);
    connect_menus();
    // The form sees every key and focus change before its controls.
    installEventFilter(this);
    // This comes after all the controls are built, because findChildren sees only what exists now.
    // A widget added to the form later would need the filter installed for itself, or its keys
    // would bypass Key_Down.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

ADR::~ADR() = default;

void ADR::resizeEvent(QResizeEvent *)
{
    // The client area gets what the menu bar leaves, and not less than nothing: a form lower than
    // its bar gives a height of 0. Designed tops are therefore measured from below the bar.
    const int bar = menu_bar_->sizeHint().height();
    menu_bar_->setGeometry(0, 0, width(), bar);
    client_->setGeometry(0, bar, width(), qMax(0, height() - bar));
}

void ADR::build_controls()
{
    for (const Box_Place &b : k_boxes) {
        auto *box = new QLineEdit(client_);
        box->setObjectName(QStringLiteral("Text1"));
        box->setProperty("Index", b.index);
        box->setAccessibleName(QStringLiteral("Text1(%1)").arg(b.index));
        box->setFrame(false);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, translateOleColor(k_box_back));
        // OLE colours are used for the background and Qt's own for the text. set_schema sets the
        // record box's red again after dressing the form.
        pal.setColor(QPalette::Text, b.index == k_record_box ? Qt::red : Qt::black);
        box->setPalette(pal);
        Place_Twips(box, b.left, b.top, b.width, 270);
        text1_.insert(b.index, box);
    }
    text1_.value(k_record_box)->setReadOnly(true);

    for (const Caption_Place &c : k_captions) {
        auto *label = new ZelLabel(client_);
        label->setObjectName(QStringLiteral("ZelLabel1"));
        label->setProperty("Index", c.index);
        label->Set_Caption(QString::fromLatin1(c.caption));
        label->Set_FontBold(true);
        label->Set_ForeColor(0x000000);
        label->Set_ShadowColor(0xFFFFFF);
        if (c.width > 0) {
            label->Set_AutoSize(false);
            label->Set_Alignment(2);
            Place_Twips(label, c.left, c.top, c.width, c.height);
        } else {
            label->Set_AutoSize(true);
            Place_Twips(label, c.left, c.top, 1500, 300);
        }
        labels_.insert(c.index, label);
    }

    for (const Toggle_Place &t : k_toggles) {
        auto *toggle = new ZELToggle(client_);
        toggle->setObjectName(QStringLiteral("ZELToggle1"));
        toggle->setProperty("Index", t.index);
        Place_Twips(toggle, 18108, t.top, 420, 420);
        toggles_.insert(t.index, toggle);
    }

    zoom_ = new ZELZoom(client_);
    zoom_->setObjectName(QStringLiteral("My_Zoom1"));
    Place_Twips(zoom_, 12200, 2900, 2600, 2600);
    // The middle of the square placed above: 12200 + 1300 and 2900 + 1300. set_schema replaces the
    // centre, the largest size and the step with scaled ones when the form loads.
    zoom_->Set_CenterX(13500);
    zoom_->Set_CenterY(4200);
    zoom_->Set_MaxWidth(9000);
    zoom_->Set_MaxHeight(9000);
    zoom_->Set_INC(3000);
    zoom_->Set_FrameWidth(400);
    zoom_->Set_TargetFrameWidth(300);
    zoom_->Set_Zoom_Enabled(true);

    rtext1_ = new RichTextBox(client_);
    rtext1_->setObjectName(QStringLiteral("RText1"));
    Tell_Picture_Refusals(rtext1_);
    rtext1_->setFrameShape(QFrame::NoFrame);
    rtext1_->setBackColor(translateOleColor(k_box_back));
    Place_Twips(rtext1_, 2400, 11604, 15936, 1500);
    // Text put in by the code raises textChanged just as typing does, so filling_ must be set
    // around every such change. Otherwise merely showing a contact would mark its remarks as
    // edited, and store_screen would write them all out again.
    connect(rtext1_, &QTextEdit::textChanged, this, [this] {
        if (!filling_)
            remarks_edited_ = true;
    });

    for (const Button_Place &p : k_buttons) {
        auto *b = new ZelButton(client_);
        b->setObjectName(QStringLiteral("DMBX1"));
        b->setProperty("Index", p.index);
        b->Set_ShadowColor(0xFFFFFF);
        b->Set_TextShadow(3);
        b->Set_FontName(QStringLiteral("Verdana"));
        b->Set_FontSize(11.4f);
        b->Set_FontBold(true);
        b->Set_Text(QString::fromLatin1(p.caption));
        // For an arrow the font set above is replaced by Marlett. The caption is then a bare digit
        // to a screen reader, hence the accessible name.
        if (p.arrow) {
            b->Set_FontName(QStringLiteral("Marlett"));
            b->Set_ForeColor(k_red);
            b->setAccessibleName(QLatin1String(p.arrow));
        }
        Place_Twips(b, p.left, 13404, p.index == 1 ? 1404 : 1392, 336);
        // The lambda takes its own copy of the index, so all nine buttons share one handler and
        // tell it which of them was released.
        const int index = p.index;
        connect(b, &ZelButton::MouseUp, this, [this, index] { DMBX1_MouseUp(index); });
        dmbx1_[size_t(p.index)] = b;
    }

    // The chain made here also serves the Up and Down keys, which Key_Down turns into steps along
    // it.
    QList<QWidget *> order;
    for (const int box : k_tab_boxes)
        order << text1_.value(box);
    order << rtext1_;
    for (const int t : k_tab_toggles)
        order << toggles_.value(t);
    order << text1_.value(k_record_box);
    // Qt links two widgets at a time, so the pairs must be joined from front to back to give one
    // unbroken chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void ADR::build_menus()
{
    Build_Menus(menu_bar_, k_menus, &menu_items_);
    // Form_Load ticks the one that matches the stored find order; an item that is not checkable
    // would ignore the tick.
    for (const char *item : k_sort_items)
        Menu_Item(QLatin1String(item))->setCheckable(true);
}

QAction *ADR::Menu_Item(const QString &name) const
{
    // Names are looked up in lower case, so MNU_OtherComm and mnu_othercomm are the same item.
    // Callers in this form use the result unchecked, so the name they pass must be in k_menus.
    return menu_items_.value(name.toLower());
}

ZelButton *ADR::DMBX1(int index) const
{
    // Null for a number outside the array, which Set_Record_Button_Disabled relies on to do
    // nothing for an unknown button.
    return index >= 0 && index < int(dmbx1_.size()) ? dmbx1_[size_t(index)] : nullptr;
}

void ADR::Set_Top_Menus_Enabled(bool on)
{
    for (const char *menu : k_top_menus)
        Menu_Item(QLatin1String(menu))->setEnabled(on);
}

Contact_Rec *ADR::current()
{
    // The index must lie within both the book's last index and the array, since the two are kept
    // separately. With no contacts the last index is -1 and the result is null. The pointer leads
    // into G_Contacts, so do not hold it across a resize or a reload.
    return G_Cur_Adr >= 0 && G_Cur_Adr <= G_Adr_Last && G_Cur_Adr < G_Contacts.size()
               ? &G_Contacts[G_Cur_Adr]
               : nullptr;
}

void ADR::Form_Load()
{
    // The modem is hung up once; a port that does not open only leaves the
    // telephony path, unless a dial-up link holds the line.
    modem_ready_ = false;
    // ATH is the standard modem command to hang up. The port is closed again at once; what stays
    // is modem_ready_, which enables the Call menu and the red phone boxes.
    if (modem_->Open(G_Com_Port)) {
        modem_->Send(QByteArrayLiteral("ATH\r"), false);
        modem_->Close();
        modem_ready_ = true;
    }
    // Call is greyed only when the modem did not open and a dial-up link is up as well.
    Menu_Item(QStringLiteral("m_Call"))->setEnabled(modem_ready_ || !Dial_Up_Online());

    // The module code of whoever loads the form is kept for Quit to hand back. show_book sets both
    // codes again for each showing.
    G_Return_Kind = G_Kind;
    G_Kind = QStringLiteral("ADR");
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    // Dressing comes before reading, so that the contact's own remarks colour, set by Get_Record,
    // has the last word.
    set_schema();
    read_book();

    const int order = Find_Order();
    // Any other stored order leaves all three items without a tick.
    if (order >= 1 && order <= 3)
        for (int k = 0; k < 3; ++k)
            Menu_Item(QLatin1String(k_sort_items[k]))->setChecked(k == order - 1);

    // A setting made up of blanks counts as no program. The menu then says "None Specified"; with
    // a program it shows the given name, or the program itself when the name is blank.
    const QString program =
        settings::value(QStringLiteral("init"), QStringLiteral("CommClient")).trimmed().isEmpty()
            ? QString()
            : settings::value(QStringLiteral("init"), QStringLiteral("CommClient"));
    const QString name = settings::value(QStringLiteral("init"), QStringLiteral("CommClientName"));
    QString shown = QStringLiteral("None Specified");
    if (!program.isEmpty())
        shown = is_blank(name) ? program : name;
    Menu_Item(QStringLiteral("MNU_OtherComm"))
        ->setText(QStringLiteral("Other Communication : ") + shown);
    Reset_Borders(this);
    loaded_ = true;
}

void ADR::read_book()
{
    Load_Report report;
    // The resolved path is remembered so that Read_Again_If_Not_On_Disk can tell when the book has
    // moved to another file.
    read_from_ = Resolve_Path(Contacts_Path());
    // The result is the last index and not a count: three contacts give 2, and an empty book gives
    // -1.
    G_Adr_Last = Load_Contacts(&report);
    // Copied and told before the blank contact or a save could write over
    // it; the book goes on with the contacts that could be read.
    Keep_Damaged_File(this, Contacts_Path(), report);
    Sort_Contacts(G_Adr_Last, 1);
    // The rest of the form counts on at least one contact, so an empty book gets a blank one
    // before anything is shown.
    if (G_Adr_Last < 0)
        Form_Load_Blank();
    show_anew();
}

void ADR::show_anew()
{
    // Reading and sorting may have moved the contact that was on screen, so it is looked for at
    // its new index. If it is gone, the first contact is shown.
    const int found = Find_Contact_On_Show();
    G_Cur_Adr = found >= 0 ? found : 0;
    Get_Record(G_Cur_Adr);
}

void ADR::Read_Again_If_Not_On_Disk()
{
    // A book on screen is left alone: reading again would replace the array beneath what the user
    // is typing.
    if (isVisible())
        return;
    const QString file = Resolve_Path(Contacts_Path());
    // The file is read again if the path or the file itself has changed. If neither has, but the
    // array no longer holds the shown contact at the current index, the screen alone is refilled.
    if (file != read_from_ || !File_Stands_As_Known(file))
        read_book();
    else if (!Contact_On_Show_At(G_Cur_Adr))
        show_anew();
}

void ADR::set_schema()
{
    zoom_->Set_MaxHeight(qint16(scaled(9000, G_Scale_Y)));
    zoom_->Set_MaxWidth(qint16(scaled(9000, G_Scale_X)));
    zoom_->Set_CenterX(qint16(scaled(13600, G_Scale_X)));
    zoom_->Set_CenterY(qint16(scaled(4300, G_Scale_Y)));
    // The zoom step is much larger when pictures are shown at their original size: 1000 twips
    // against 30, before scaling.
    zoom_->Set_INC(qint16(scaled(G_Pic_Original ? 1000 : 30, G_Scale_X)));
    Apply_Schema(this, false);
    went_online_ = false;
    Set_PicFrames(this);
    int size = 72;
    Draw_Title(this, size, QStringLiteral("My Contacts"), scaled(700, G_Scale_Y));
    rtext1_->setRightMargin(Printer_Width(rtext1_));
    // The record box keeps its red text whatever the scheme gives the boxes.
    QLineEdit *record = text1_.value(k_record_box);
    QPalette pal = record->palette();
    pal.setColor(QPalette::Text, Qt::red);
    record->setPalette(pal);
}

void ADR::show_date_and_time(const Contact_Rec &c)
{
    // Replaces the raw texts the table loop has just put into these two boxes. What the boxes show
    // is what store_screen later writes back, so the contact takes over the tidied form.
    text1_.value(k_date_box)->setText(Format_Date_Text(c.Birth_Date));
    text1_.value(k_time_box)->setText(time_text(c.Birth_Time));
}

void ADR::Get_Record(int index)
{
    // An index outside the book leaves the screen and the noted contact as they were.
    if (index < 0 || index > G_Adr_Last || index >= G_Contacts.size())
        return;
    // store_screen checks against this note. Without it the next save would be refused, or be
    // judged by the contact shown before.
    Note_Contact_On_Show(index);
    const bool was_enabled = updatesEnabled();
    setUpdatesEnabled(false);
    // While this is set, textChanged does not mark the remarks as edited and the filter skips the
    // focus handlers, so filling a box cannot set off the date check.
    filling_ = true;
    const Contact_Rec &c = G_Contacts[index];
    for (const Box_Member &m : k_members)
        text1_.value(m.box)->setText(m.member ? c.*m.member : c.More[size_t(m.more)]);
    show_date_and_time(c);
    // Not a stored flag: the toggle is on whenever the contact has an organization name.
    toggles_.value(6)->Set_Value(is_blank(c.Organisation) ? 0 : 1);
    // An id of "*" marks a deleted contact. Otherwise the place is counted from one: index 0 with
    // a last index of 4 reads "1 of 5".
    text1_.value(k_record_box)
        ->setText(c.Contact_Id == QLatin1String("*")
                      ? QStringLiteral("Deleted")
                      : QStringLiteral("%1 of %2").arg(index + 1).arg(G_Adr_Last + 1));
    for (int k = 0; k < 6; ++k)
        toggles_.value(k)->Set_Value(c.*k_flags[k] != 0 ? 1 : 0);

    bool ok = false;
    const qint64 colour = c.More[Contact_More::Remarks_Color].trimmed().toLongLong(&ok);
    // If no number is stored, the box keeps the colour it already has.
    if (ok)
        rtext1_->setBackColor(translateOleColor(quint32(colour)));
    rtext1_->setTextRTF(c.Remarks);
    // Cleared after the fill, so that remarks count as edited only from the user's first change.
    remarks_edited_ = false;

    // A usable name needs at least five characters, as in "a.jpg"; anything shorter counts as no
    // picture.
    if (c.Picture.size() >= 5) {
        zoom_->Set_Start_SizeX(qint16(scaled(3400, G_Scale_X)));
        zoom_->Set_Start_SizeY(qint16(scaled(3400, G_Scale_Y)));
        // Folder and file name are joined as they stand, with no separator put between them.
        zoom_->Set_Picture(G_People_Dir + c.Picture);
    } else {
        zoom_->Set_Start_SizeX(qint16(scaled(3000, G_Scale_X)));
        zoom_->Set_Start_SizeY(qint16(scaled(3000, G_Scale_Y)));
        zoom_->Set_Picture(QString());
    }

    // First is greyed on the first contact, but Previous stays live because it wraps round to the
    // last. Next and Last are treated the same way below, so in a book of one contact both First
    // and Last are greyed.
    if (index == 0) {
        dmbx1_[0]->Set_Disabled(true);
    } else {
        dmbx1_[0]->Set_Disabled(false);
        dmbx1_[1]->Set_Disabled(false);
    }
    if (index == G_Adr_Last) {
        dmbx1_[6]->Set_Disabled(true);
    } else {
        dmbx1_[5]->Set_Disabled(false);
        dmbx1_[6]->Set_Disabled(false);
    }
    filling_ = false;
    // Focus is moved only on a visible form. Someone who shows a hidden book with another box in
    // mind uses Focus_On_Show.
    if (isVisible())
        text1_.value(0)->setFocus();
    // The earlier state is put back rather than simply switched on, so a caller that had stopped
    // the painting keeps it stopped.
    setUpdatesEnabled(was_enabled);
    if (was_enabled)
        update();
}

bool ADR::Save_Record(int index)
{
    // Copies the whole screen, remarks included, into the contact in memory. The file is written
    // by Save_All, Quit and the blank contact alone.
    store_screen(index, true);
    return true;
}

void ADR::store_screen(int index, bool with_remarks)
{
    // Only into the contact the screen was filled from, and only while it
    // stands where it stood: a screen left from before the array was read
    // again or sorted holds nothing typed since, and would write one
    // contact's details over another's.
    if (!Contact_On_Show_At(index))
        return;
    Contact_Rec &c = G_Contacts[index];
    for (const Box_Member &m : k_members) {
        const QString text = text1_.value(m.box)->text();
        if (m.member)
            c.*m.member = text;
        else
            c.More[size_t(m.more)] = text;
    }
    // A set flag is stored as -1, while Get_Record takes any value but 0 as set.
    for (int k = 0; k < 6; ++k)
        c.*k_flags[k] = toggles_.value(k)->Value() != 0 ? -1 : 0;
    // The remarks are written out only where they changed (or are no RTF
    // yet): a photograph in them is tens of megabytes of hexadecimal digits.
    if (with_remarks && (remarks_edited_ || !rtf::isRtf(c.Remarks))) {
        c.Remarks = rtext1_->TextRTF();
        remarks_edited_ = false;
    }
    // Written as a decimal OLE colour, the form Get_Record reads back.
    c.More[Contact_More::Remarks_Color] = QString::number(oleColorFromColor(rtext1_->BackColor()));
    Note_Contact_On_Show(index);
}

void ADR::Clear_Record()
{
    // Empties the screen and leaves the array alone, so the old contact must be stored before this
    // is called; DMBX1_MouseUp does that for New.
    filling_ = true;
    for (auto it = text1_.cbegin(); it != text1_.cend(); ++it)
        if (it.key() != k_record_box)
            it.value()->clear();
    for (ZELToggle *t : std::as_const(toggles_))
        t->Set_Value(0);
    rtext1_->setBackColor(translateOleColor(k_box_back));
    rtext1_->setTextRTF(QString());
    zoom_->Set_Picture(QString());
    zoom_->Set_Start_SizeX(qint16(scaled(3900, G_Scale_X)));
    zoom_->Set_Start_SizeY(qint16(scaled(3900, G_Scale_Y)));
    text1_.value(k_record_box)->setText(QString::number(G_Cur_Adr));
    // Lifted before the focus moves, so that the title box gets its normal focus handling.
    filling_ = false;
    text1_.value(0)->setFocus();
    rtext1_->selectAll();
    rtext1_->setSelAlignment(G_Align);
    // The cleared box, with its alignment, is the new contact's remarks.
    remarks_edited_ = true;
}

QString ADR::Zoom_Picture(int zoom)
{
    // The form has a single zoom box, number 1; other numbers give an empty path here and are
    // ignored by the setter.
    return zoom == 1 ? zoom_->Picture() : QString();
}

void ADR::Set_Zoom_Picture(int zoom, const QString &path)
{
    if (zoom == 1)
        zoom_->Set_Picture(path);
}

void ADR::Show_Form()
{
    // Brings a visible book to the front. A hidden one stays hidden, since showing it takes an
    // owner and a module code, which show_book sets.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void ADR::Set_Record_Button_Disabled(int index, bool disabled)
{
    if (ZelButton *b = DMBX1(index))
        b->Set_Disabled(disabled);
}

void ADR::DMBX1_MouseUp(int index)
{
    // The screen is stored before any button acts, while G_Cur_Adr still names the contact it
    // belongs to. After a move, store_screen would refuse it and the typing would be lost.
    Save_Record(G_Cur_Adr);
    switch (index) {
    case Btn_First:
        move_to(0);
        break;
    case Btn_Previous:
        // Previous and Next go round in a circle: with a last index of 4, Previous from 0 goes to
        // 4 and Next from 4 goes to 0.
        move_to(G_Cur_Adr == 0 ? G_Adr_Last : G_Cur_Adr - 1);
        break;
    case Btn_Next:
        move_to(G_Cur_Adr == G_Adr_Last ? 0 : G_Cur_Adr + 1);
        break;
    case Btn_Last:
        move_to(G_Adr_Last);
        break;
    case Btn_New:
        new_contact();
        break;
    case Btn_Save_All:
        save_all();
        break;
    case Btn_Delete:
        delete_contact();
        break;
    case Btn_Find:
        find_contact();
        break;
    case Btn_Quit:
        Quit();
        break;
    default:
        break;
    }
}

void ADR::move_to(int index)
{
    G_Cur_Adr = index;
    Get_Record(G_Cur_Adr);
}

void ADR::new_contact()
{
    // The order matters: the screen is emptied, the array grows by one, and the new contact is
    // noted as the one on show. Only then will store_screen accept the save that fills it.
    Clear_Record();
    ++G_Adr_Last;
    G_Contacts.resize(G_Adr_Last + 1);
    G_Cur_Adr = G_Adr_Last;
    G_Contacts[G_Cur_Adr] = Contact_Rec{};
    // The id starts out as the index in text form: in a book of five contacts, 0 to 4, the new one
    // gets "5".
    G_Contacts[G_Cur_Adr].Contact_Id = QString::number(G_Cur_Adr);
    // The cleared screen is the new contact's.
    Note_Contact_On_Show(G_Cur_Adr);
    Save_Record(G_Cur_Adr);
    // Shows the new contact again to bring the place text and the First and Last buttons up to
    // date.
    Get_Record(G_Cur_Adr);
}

namespace {

void tell_not_saved(QWidget *owner, const QString &why)
{
    Show_Msg(owner,
             QStringLiteral("The contacts could not be saved:\r\n") + why +
                 QStringLiteral("\r\nThe file was left as it was and your contacts are kept on "
                                "screen."),
             0, 1);
}

// Reads the contacts file back into the array, sorted. A reading back that
// ran out of memory is told as at opening, before the blank contact or a
// later save could write over the file, which is whole on disk.
void reload_book(QWidget *owner)
{
    Load_Report report;
    // The array is replaced and sorted anew, so an index or pointer taken before this call may
    // mean another contact or none. Callers set G_Cur_Adr afterwards.
    G_Adr_Last = Load_Contacts(&report);
    Keep_Damaged_File(owner, Contacts_Path(), report);
    Sort_Contacts(G_Adr_Last, 1);
}

// Writes the contacts and reads them back sorted; false (the array kept)
// when the file could not be written.
bool write_and_reload(QWidget *owner)
{
    if (QString why; !Save_Contacts(&why)) {
        tell_not_saved(owner, why);
        return false;
    }
    reload_book(owner);
    return true;
}

} // namespace

void ADR::save_all()
{
    Contact_Rec *c = current();
    if (c && c->Contact_Id == QLatin1String("*")) {
        // Emptied first, so that a "1" left by an earlier question cannot pass for a yes to this
        // one.
        G_Answer.clear();
        Show_Msg(this, QStringLiteral("Undelete Record ?"), 2, 3);
        if (G_Answer == QLatin1String("1")) {
            // Undeleting gives the contact a plain id again, in memory, and returns without
            // writing the file. Any other answer goes on to save the book with the contact still
            // marked.
            c->Contact_Id = QString::number(G_Cur_Adr);
            Save_Record(G_Cur_Adr);
            Get_Record(G_Cur_Adr);
            return;
        }
    }
    if (!write_and_reload(this))
        return;
    // Happens when every contact was marked as deleted, since they are dropped in the reload.
    if (G_Adr_Last < 0)
        Form_Load_Blank();
    // The reload has sorted the book anew, so the old index may mean someone else; the form starts
    // again at the first contact.
    G_Cur_Adr = 0;
    Get_Record(G_Cur_Adr);
    Show_Msg(this, QStringLiteral("All Records Saved"), 3, 1);
}

void ADR::delete_contact()
{
    Contact_Rec *c = current();
    if (c && c->Contact_Id == QLatin1String("*")) {
        Show_Msg(this, QStringLiteral("Cannot Delete, Record already Deleted"), 0, 1);
        return;
    }
    G_Answer.clear();
    Show_Msg(this, QStringLiteral("Are you certain you wish to delete this record ?"), 2, 3);
    if (G_Answer != QLatin1String("1") || !c)
        return;
    // Deleting only sets the mark. The contact keeps its place, and can be undeleted through Save
    // All, until the book is written and read back.
    c->Contact_Id = QStringLiteral("*");
    // Contact_Id has no row in k_members, so storing the screen does not wipe out the mark.
    Save_Record(G_Cur_Adr);
    Get_Record(G_Cur_Adr);
}

void ADR::find_contact()
{
    const Handovers::Opener picker = G_Handovers.record_picker;
    // With fewer than two contacts there is nothing to choose between, and without a registered
    // picker nothing to choose with.
    if (G_Adr_Last < 1 || !picker)
        return;
    G_Sel_Last = G_Adr_Last;
    G_Rows = G_Adr_Last;
    G_Col_Head = {};
    G_Col_Head[1] = QStringLiteral("Title");
    G_Col_Head[2] = QStringLiteral("Surname");
    G_Col_Head[3] = QStringLiteral("First Name");
    G_Col_Head[4] = QStringLiteral("Organization");
    G_Col_X = {0,
               double(scaled(130, G_Scale_X)),
               double(scaled(1900, G_Scale_X)),
               double(scaled(5000, G_Scale_X)),
               double(scaled(8300, G_Scale_X)),
               0,
               0,
               0,
               0,
               0,
               0};
    G_Table.Redim(G_Adr_Last + 1, 6);
    for (int i = 0; i <= G_Adr_Last && i < G_Contacts.size(); ++i) {
        const Contact_Rec &c = G_Contacts[i];
        G_Table(i, 1) = c.Contact_Title;
        G_Table(i, 2) = c.Surname;
        G_Table(i, 3) = c.First_Name;
        G_Table(i, 4) = c.Organisation;
        // Column 6 has no heading. It carries the contact's index along when the rows are sorted,
        // so a row still leads back to its contact.
        G_Table(i, 6) = QString::number(i);
    }
    int first = 0, second = 0;
    if (Find_Order_Columns(Find_Order(), &first, &second))
        Sort_Index(G_Adr_Last, first, second, 6);
    picker(this);
    // An empty answer means nothing was chosen, and the contact on show stays.
    if (G_Answer.isEmpty())
        return;
    bool ok = false;
    int chosen = int(G_Answer.trimmed().toDouble(&ok));
    if (!ok)
        return;
    // The answer is taken as an index into the array and held within the book: 12 with a last
    // index of 9 becomes 9.
    G_Cur_Adr = qBound(0, chosen, G_Adr_Last);
    Get_Record(G_Cur_Adr);
}

void ADR::Form_Load_Blank()
{
    // Gives an empty book one contact, so that index 0 is valid for buttons, keys and saves. The
    // three callers show it through Get_Record afterwards.
    Clear_Record();
    ++G_Contacts_Moved;
    G_Contacts = {Contact_Rec{}};
    G_Adr_Last = 0;
    G_Cur_Adr = 0;
    G_Contacts[0].Contact_Id = QStringLiteral("0");
    G_Contacts[0].Surname = QStringLiteral("Blank Record");
    G_Contacts[0].First_Name = QStringLiteral("Blank Record");
    rtext1_->setBackColor(translateOleColor(k_box_back));
    // A file that could not be read and has no copy (the loading told the
    // user why) is left as it is: the blank contact waits in memory.
    if (!Write_Allowed(Contacts_Path()))
        return;
    if (QString why; !Save_Contacts(&why))
        tell_not_saved(this, why);
}

void ADR::Quit()
{
    Default_Pointer();
    // What the screen shows goes into the contact first, whatever closes the
    // book: a key is stored only before it changes its box, and a toggle or
    // a paste made with the mouse not at all.
    Save_Record(G_Cur_Adr);
    // Contacts that cannot be written hold nobody here: the user closes the
    // book without saving them (the file stays as it was) or goes back to
    // it with every contact as it is.
    if (QString why; !Save_Contacts(&why) &&
                     !Ask_Close_Without_Saving(
                         this, QStringLiteral("The contacts could not be saved:\r\n") + why))
        return;
    // Reached only once the book is really closing; a user who goes back to it keeps the port as
    // it was.
    close_port();
    // A contact marked as deleted is about to vanish, so the index moves off it: to the first
    // contact, or to the last if it was the first itself.
    if (const Contact_Rec *c = current(); c && c->Contact_Id == QLatin1String("*"))
        G_Cur_Adr = G_Cur_Adr == 0 ? G_Adr_Last : 0;
    if (QFileInfo::exists(Contacts_Path())) {
        // The reload dropped the deleted contacts: the index is brought back
        // into the array, and an emptied file gets its blank contact again.
        reload_book(this);
        if (G_Adr_Last < 0)
            Form_Load_Blank();
        // The reloaded book may be shorter. Index 4 of five contacts becomes 3 once one of them is
        // gone.
        G_Cur_Adr = qBound(0, G_Cur_Adr, G_Adr_Last);
    }
    Get_Record(G_Cur_Adr);
    // Hiding a dialog ends its exec(), so control returns to show_book. The form itself lives on
    // for the next showing.
    hide();
    if (G_Main_Menu && !G_Main_Menu->isVisible())
        G_Main_Menu->show();
    G_Kind = G_Return_Kind;
}

void ADR::Text1_GotFocus(int index)
{
    focus_box_ = index;
    colour_phone_box(index, true);
}

void ADR::Text1_LostFocus(int index)
{
    colour_phone_box(index, false);
    if (index != k_date_box)
        return;
    QLineEdit *box = text1_.value(k_date_box);
    QDate date;
    // An empty box is accepted, as is any text that Read_Date_Text can read.
    if (is_blank(box->text()) || Read_Date_Text(box->text().trimmed(), &date))
        return;
    // The bad text is replaced before the message takes the focus. A single space counts as blank,
    // so when the box loses the focus again the question is not repeated.
    box->setText(QStringLiteral(" "));
    Show_Msg(this, QStringLiteral("Please enter a valid Date"), 1, 1);
    box->setFocus();
}

void ADR::colour_phone_box(int index, bool focus_in)
{
    if (std::find(std::begin(k_phone_boxes), std::end(k_phone_boxes), index) ==
        std::end(k_phone_boxes))
        return;
    QLineEdit *box = text1_.value(index);
    QPalette pal = box->palette();
    // Red needs both the focus and a modem found at loading; losing the focus puts black back.
    pal.setColor(QPalette::Text, focus_in && modem_ready_ ? Qt::red : Qt::black);
    box->setPalette(pal);
}

void ADR::Form_KeyDown(int key_code, int shift)
{
    Key_Down(key_code, shift);
}

bool ADR::Key_Down(int key_code, int shift)
{
    // 2 is Ctrl alone. A Ctrl key outside the table, such as Ctrl+C, is reported as not used and
    // reaches the box for its usual work.
    if (shift == 2) {
        for (const Ctrl_Key &k : k_ctrl_keys)
            if (k.key_code == key_code) {
                DMBX1_MouseUp(k.button);
                return true;
            }
        return false;
    }
    // Keys with Shift, Alt or a combination go on to the control that has the focus.
    if (shift != 0)
        return false;
    switch (key_code) {
    case 112: // F1
        Help_Keys::Show_Help(this, k_help_topic);
        return true;
    case 115: // F4
        Help_Keys::Show_Keys(this, k_keys_page);
        return true;
    case 38: // Up
        focusNextPrevChild(false);
        return true;
    case 40: // Down
        focusNextPrevChild(true);
        return true;
    case 123: // F12
        // The editor opens only if G_Adr_Menu is set, which the picker turns off, and if an editor
        // is registered. The key is consumed either way.
        if (G_Adr_Menu && G_Handovers.editor) {
            G_Edit_Title = QStringLiteral("My Contacts - Remarks");
            Busy_Pointer();
            // Set before the editor opens, to mark the text as the contacts book's remarks; the
            // edited text comes back through Adr_Edit_Return.
            G_Edit_Source = k_edit_return;
            // Remarks unchanged since they were shown are the contact's own
            // text, not written out again.
            const Contact_Rec *c = current();
            G_Edit_Text = remarks_edited_ || !c || !Contact_On_Show_At(G_Cur_Adr)
                              ? rtext1_->TextRTF()
                              : c->Remarks;
            G_Handovers.editor(this);
        }
        return true;
    // Consumed without effect. Passed on, it would make QDialog close the form without the saving
    // that Quit does.
    case 27: // Esc
        return true;
    default:
        return false;
    }
}

bool ADR::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *w = qobject_cast<QWidget *>(watched);
        // Keys of widgets that belong to another window, such as a message over the book, are none
        // of this form's business.
        if (!w || w->window() != this)
            break;
        // Every key copies the screen into the contact but the remarks,
        // which go at the next button, menu or way out (Save_Record):
        // written out at every key, a photograph in them would cost a
        // second a key.
        store_screen(G_Cur_Adr, false);
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true keeps the key from the control, so Up and Down move between boxes even
        // inside the remarks.
        if (Key_Down(Virtual_Key_Code(key), Shift_State(key)))
            return true;
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Focus changes during a fill are passed over; they come from the code and not from the
        // user.
        if (!filling_)
            for (auto it = text1_.cbegin(); it != text1_.cend(); ++it)
                if (it.value() == watched) {
                    if (event->type() == QEvent::FocusIn)
                        Text1_GotFocus(it.key());
                    else
                        Text1_LostFocus(it.key());
                    break;
                }
        break;
    case QEvent::MouseMove:
        // The pointer over bare background has left the buttons, so their highlighted borders are
        // put back. Mouse tracking on client_ makes these moves arrive with no button held.
        if (watched == client_)
            Reset_Borders(this);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void ADR::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Default_Pointer();
    update();
    // Done after the base class has shown the form, when a box can take the focus. The wish is
    // used once: -1 means none is waiting, so later showings are not affected.
    if (pending_focus_ >= 0) {
        if (QLineEdit *box = text1_.value(pending_focus_))
            box->setFocus();
        pending_focus_ = -1;
    }
}

void ADR::closeEvent(QCloseEvent *event)
{
    // Closed from outside (the window manager, the program's Exit), the book
    // quits as its button does, screen first; it stays loaded.
    event->ignore();
    // A hidden book has already been through Quit or was never shown, so it has nothing to store.
    if (isVisible())
        Quit();
}

void ADR::Focus_On_Show(int box)
{
    pending_focus_ = box;
}

ADR *Adr_Form()
{
    // Null until the book has been loaded, and again once the form is destroyed. Callers that must
    // have a book use Load_Adr.
    return qobject_cast<ADR *>(G_Adr_Form.data());
}

ADR *Load_Adr()
{
    // One form serves the whole program. A loaded book is brought up to date with its file instead
    // of being built again.
    if (ADR *form = Adr_Form()) {
        form->Read_Again_If_Not_On_Disk();
        return form;
    }
    auto *form = new ADR();
    // Registered before Form_Load runs, so that code called during loading finds this form and
    // does not build a second.
    G_Adr_Form = form;
    // The form has no parent to delete it, so the end of the program does. Naming the form as
    // context drops the connection along with it.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, form, [form] {
        form->Unload();
        form->deleteLater();
    });
    form->Form_Load();
    return form;
}

namespace {

// Shows the book modally over owner; Quit hands back the module code of
// this show's caller (the main menu's "MAIN"), not that of whoever loaded the
// book. The book is kept between showings, so it takes its owner anew.
void show_book(ADR *form, QWidget *owner, const QString &caller)
{
    // Set after loading, since Form_Load writes both codes itself the first time.
    G_Return_Kind = caller;
    G_Kind = QStringLiteral("ADR");
    Take_Owner(form, owner);
    form->exec();
}

} // namespace

void Show_Adr(QWidget *owner)
{
    ADR *form = Load_Adr();
    // Switched on here as well, so the main menu's book has its menus whatever an earlier showing
    // left behind.
    form->Set_Top_Menus_Enabled(true);
    show_book(form, owner, QStringLiteral("MAIN"));
}

void Show_Adr_Picker(QWidget *owner)
{
    // Cleared before the book appears, which keeps F12 from opening the editor over a picker.
    G_Adr_Menu = false;
    // Read before Load_Adr, which sets G_Kind to "ADR" when it builds the form. Taken later, the
    // caller's code would be lost and Quit would hand back the book's own.
    const QString caller = G_Kind;
    ADR *form = Load_Adr();
    form->Set_Top_Menus_Enabled(false);
    show_book(form, owner, caller);
    form->Set_Top_Menus_Enabled(true);
}

void Show_Adr_For_Mail(QWidget *owner, const QList<Contact_Rec> &file, int row)
{
    const QString caller = G_Kind;
    ADR *form = Load_Adr();
    // The chosen contact becomes the current one, so every copy of the screen
    // goes into it and no other. Ids can repeat, so it is found by its row.
    if (const int index = Book_Index_Of_File_Contact(file, row, G_Contacts, G_Adr_Last); index >= 0)
        G_Cur_Adr = index;
    form->Set_Top_Menus_Enabled(false);
    // Fills the screen even if the row was not found; the book then opens at the contact that was
    // already current.
    form->Get_Record(G_Cur_Adr);
    // 11 is the e-mail box. The form may still be hidden, so the wish waits for showEvent.
    form->Focus_On_Show(11);
    show_book(form, owner, caller);
    form->Set_Top_Menus_Enabled(true);
}

void Adr_Set_Schema()
{
    // Loads the book if it is not loaded yet, unlike Adr_Read_Again, which leaves an unloaded book
    // alone.
    ADR *form = Load_Adr();
    form->set_schema();
    Set_PicFrames(form);
}

void Adr_Read_Again()
{
    if (ADR *form = Adr_Form())
        form->Read_Again_If_Not_On_Disk();
}

void ADR::Show_Edited_Remarks(const QString &rtf, quint32 back_colour)
{
    // The contact is changed first, and the result tells whether the one on show could still be
    // found in the array.
    const bool in_contact = Change_Contact_On_Show([&](Contact_Rec &c) { c.Remarks = rtf; });
    // Keeps textChanged from marking the text as typed; the right mark is set by hand below.
    filling_ = true;
    rtext1_->setTextRTF(rtf);
    filling_ = false;
    // The contact holds them already, unless it is no longer the one on show.
    remarks_edited_ = !in_contact;
    rtext1_->setBackColor(translateOleColor(back_colour));
}

void Adr_Edit_Return(const QString &rtf, quint32 back_colour)
{
    // With a form the box and the contact are both updated; without one the text goes straight
    // into the contact.
    if (ADR *form = Adr_Form())
        form->Show_Edited_Remarks(rtf, back_colour);
    else
        Change_Contact_On_Show([&](Contact_Rec &c) { c.Remarks = rtf; });
}
