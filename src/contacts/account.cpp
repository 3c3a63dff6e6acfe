/*
 * Edits the money side of the current record, G_Records[G_Cur_Rec]: purchase, sale, valuation,
 * insurance and loan, in a modal dialog laid out from the tables below. The constructor builds the
 * controls, fills the party lists and then loads the record, in that order. Get_Record copies the
 * record to the screen and Save_Record copies it back, checking as it goes and writing straight
 * into the record. Quitting, closing from outside and visiting the contacts book each go through
 * Save_Record. One event filter on the application feeds focus, mouse and key events to the
 * handlers, while loading_ and closed_ keep them quiet during construction and after leaving.
 */
#include "contacts/account.h"

#include "controls/zel_button.h"
#include "controls/zel_combo.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/way_out.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/busy_pointer.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "store/account_parties.h"
#include "store/date_text.h"
#include "store/money_text.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>

namespace {

// The designed form, in twips.
constexpr double k_form_w = 19200;
// At 96 dots to the inch a pixel is 15 twips, so the designed form measures 1280 by 960 pixels
// before any scaling.
constexpr double k_form_h = 14400;
constexpr int k_title_size = 72;
constexpr double k_title_top = 1200;
constexpr int k_help_topic = 1;
constexpr int k_keys_page = 1;
// The constructor gives this number to each party list as its tag, and Key_Down answers a key code
// of the same value by opening the contacts book. The two uses have to stay equal.
constexpr int k_party_key = 301;
constexpr quint32 k_box_back = 0xF8FFFF;

// A section heading: label index, caption, left, top.
struct Heading {
    // Key into labels_, which the headings share with the row captions. A number used in both
    // tables would leave the earlier label out of the map, where set_schema and show_loan look
    // labels up.
    int label;
    const char *caption;
    double left, top;
};

const Heading k_headings[] = {
    {14, "Acquired :", 3000, 3552},      {19, "Disposed :", 11040, 3540},
    {18, "Current :", 2988, 6624},       {17, "Appraised :", 2952, 7548},
    {16, "Authenticated :", 2952, 8460}, {15, "Restored :", 3012, 9360},
    {20, "Insured :", 3024, 10248},      {23, "Loans :", 1908, 11808},
};

// One input with its row caption: the caption's label, text and left (0:
// the column's), the input (a Text1 index, or a party list: 100 + list
// number, 0 the insurer list), its place and its tab stop.
struct Input_Row {
    int label;
    const char *caption;
    double caption_left;
    int input;
    double left, top, width, height;
    int tab;
};

// Keeps the two sorts of input apart: a Text1 index has to stay below 100, and 104 means
// combo_[4]. List numbers run from 0 to 6, since the loops over combo_ and entries_ count seven.
constexpr int k_list = 100;

const Input_Row k_inputs[] = {
    {13, "Date", 0, 0, 2940, 4020, 5805, 285, 0},
    {5, "Date", 0, 5, 11010, 4020, 5700, 285, 1},
    {7, "From", 0, k_list + 1, 2940, 4932, 5808, 300, 2},
    {6, "To", 0, k_list + 2, 11016, 4932, 5700, 300, 3},
    {12, "Value", 0, 4, 2940, 5832, 5805, 285, 4},
    {4, "Value", 0, 2, 11010, 5832, 5700, 285, 5},
    {11, "Date", 0, 9, 2955, 7104, 5775, 285, 6},
    {3, "Value", 0, 14, 11010, 7116, 5700, 285, 7},
    {10, "By", 0, k_list + 3, 2940, 8016, 5808, 300, 8},
    {2, "Date", 0, 1, 11010, 8016, 5700, 285, 9},
    {9, "By", 0, k_list + 4, 2940, 8916, 5808, 300, 10},
    {1, "Date", 0, 3, 11025, 8916, 5700, 285, 11},
    {8, "By", 0, k_list + 5, 2940, 9816, 5808, 300, 12},
    {0, "Date", 0, 6, 11025, 9816, 5700, 285, 13},
    {25, "By", 1920, k_list + 0, 2952, 10704, 5808, 300, 14},
    {26, "Date", 9984, 10, 11040, 10704, 2000, 300, 15},
    {27, "Value", 13560, 11, 14725, 10704, 2000, 300, 16},
    {24, "Item is not on Loan", 3984, k_list + 6, 7080, 11820, 5796, 300, 17},
    {21, "Date Lent", 3984, 7, 7080, 12516, 5800, 300, 18},
    {22, "Return Required By", 3984, 8, 7080, 13224, 5800, 300, 19},
};

// The contacts-book buttons: image number, place, and the list beside it.
struct Book_Button {
    int image;
    double left, top;
};
const Book_Button k_book_buttons[] = {
    {8, 8952, 4824}, {9, 16956, 4824}, {2, 8952, 7896},   {3, 8952, 8820},
    {4, 8952, 9696}, {5, 8964, 10584}, {1, 13284, 11664},
};

// The date boxes in the order they are shown and stored, with their
// members and refusals.
struct Date_Box {
    int box;
    int date; // index into Item_Rec::Dates
    const char *message;
};
// The order decides which refusal the user meets first: with both the insurance and the sale date
// unreadable, only the insurance date is reported. The loan dates, boxes 7 and 8, are left out
// because Save_Record reads them only while the toggle is on.
const Date_Box k_date_boxes[] = {
    {0, Item_Date::Purchase_Date, "Invalid Purchase Date"},
    {10, Item_Date::Insured_Date, "Invalid Insurance Date"},
    {5, Item_Date::Sale_Date, "Invalid Date of Sale"},
    {9, Item_Date::Value_Date, "Invalid Current Date"},
    {1, Item_Date::Appraised_Date, "Invalid Appraisal Date"},
    {3, Item_Date::Certified_Date, "Invalid Certification Date"},
    {6, Item_Date::Restored_Date, "Invalid Restoration Date"},
};

// The amount boxes: box, member (index into Item_Rec::Amounts), the message
// when the box is left holding no number.
struct Amount_Box {
    int box;
    int amount;
    const char *message;
};
// Drives the display and the check on leaving a box. Save_Record does not use this table but names
// boxes 11, 4, 2 and 14 itself, so another amount needs a line there as well.
const Amount_Box k_amount_boxes[] = {
    {2, Item_Amount::Sale_Price, "Please enter a valid Sales Price"},
    {11, Item_Amount::Insured_Value, "Please enter a valid Insurance Value"},
    {4, Item_Amount::Purchase_Price, "Please enter a valid Purchase Price"},
    {14, Item_Amount::Current_Value, "Please enter a valid Current Value"},
};

// Values of G_Schema under which set_schema gives the section headings the colour 0x0000FF instead
// of 0x10EEEE.
const int k_red_schemes[] = {1, 4, 6, 7, 10, 14, 15, 16, 18, 19, 20, 22, 23};

QString blank_party()
{
    return QString::fromLatin1(k_blank_party);
}

bool is_blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString party_text(const QString &stored)
{
    return is_blank(stored) ? blank_party() : stored;
}

// Zero days stands for "no date" and gives an empty box, matching the 0 that Save_Record stores
// for a blank one. Otherwise the number counts days from 30 December 1899: 36526 shows 1 January
// 2000 as day, short month name and year.
QString date_text(double days)
{
    if (days == 0)
        return {};
    return QLocale().toString(Date_From_Ole(days), QStringLiteral("dd-MMM-yyyy"));
}

// Used when the user clicks the loan toggle. A value with no time of day shows the locale's short
// date; one with a fraction, such as 36526.5, shows the date with its time, here noon.
QString general_date_text(double days)
{
    if (days == 0)
        return {};
    const QDateTime when = DateTime_From_Ole(days);
    if (when.time() == QTime(0, 0))
        return QLocale().toString(when.date(), QLocale::ShortFormat);
    return QLocale().toString(when, QLocale::ShortFormat);
}

// Two lines of a refusal.
QString lines(const char *first, const char *second)
{
    return QString::fromLatin1(first) + QStringLiteral("\r\n") + QString::fromLatin1(second);
}

} // namespace

// The window has no frame, so it draws its own title and is left through the Quit button, Ctrl+Q
// or a close from outside. The controls are children of the dialog and are deleted with it; the
// maps and arrays hold plain pointers to them.
Account::Account(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Account"));
    setModal(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));

    for (const Heading &h : k_headings) {
        auto *label = new ZelLabel(this);
        label->setObjectName(QStringLiteral("ZelLabel1(%1)").arg(h.label));
        label->Set_Caption(QString::fromLatin1(h.caption));
        label->Set_FontBold(true);
        label->Set_AutoSize(true);
        Place_Twips(label, h.left, h.top, 2600, 360);
        labels_.insert(h.label, label);
    }

    // Collects each input with its tab number, because the table is created row by row and the
    // toggle is added after it.
    QList<QPair<int, QWidget *>> order;
    for (const Input_Row &row : k_inputs) {
        QWidget *input = nullptr;
        // The input code picks the control: 103 creates combo_[3], named "Combo3", and 100 creates
        // combo_[0], the insurer list, which has a name of its own. Codes below 100 create a text
        // box under that index in text1_.
        if (row.input >= k_list) {
            const int n = row.input - k_list;
            auto *list = new ZelCombo(this);
            list->setObjectName(n == 0 ? QStringLiteral("ZelCombo1")
                                       : QStringLiteral("Combo%1").arg(n));
            list->Set_MyTag(QString::number(k_party_key));
            combo_[size_t(n)] = list;
            input = list;
        } else {
            auto *box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("Text1(%1)").arg(row.input));
            QPalette pal = box->palette();
            pal.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xF8));
            box->setPalette(pal);
            text1_.insert(row.input, box);
            input = box;
        }
        Place_Twips(input, row.left, row.top, row.width, row.height);
        order.append({row.tab, input});

        auto *label = new ZelLabel(this);
        label->setObjectName(QStringLiteral("ZelLabel1(%1)").arg(row.label));
        label->Set_Caption(QString::fromLatin1(row.caption));
        label->Set_FontBold(true);
        label->Set_AutoSize(true);
        // A row without its own caption position takes its column's: an input at 2940 lies left of
        // 9000 and gets its caption at 1908, one at 11010 gets it at 9972.
        const double left =
            row.caption_left > 0 ? row.caption_left : (row.left < 9000 ? 1908 : 9972);
        // Label 24 is wider because show_loan switches it between two long sentences.
        Place_Twips(label, left, row.top, row.label == 24 ? 2304 : 1000, 300);
        labels_.insert(row.label, label);
    }

    toggle_ = new ZELToggle(this);
    toggle_->setObjectName(QStringLiteral("ZELToggle1"));
    Place_Twips(toggle_, 3300, 11796, 420, 420);
    connect(toggle_, &ZELToggle::Click, this, [this] { ZELToggle1_Click(); });
    // Number 20 puts the toggle after the last table row, whose tab number is 19.
    order.append({20, toggle_});

    std::sort(order.begin(), order.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    // Each call links one neighbouring pair, so the list must already be sorted. The Up and Down
    // keys follow the same chain through focusNextPrevChild.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1].second, order[i].second);

    for (const Book_Button &b : k_book_buttons) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image%1").arg(b.image));
        image->setScaledContents(true);
        Place_Twips(image, b.left, b.top, 552, 528);
        images_.insert(b.image, image);
    }

    mbx1_ = new ZelButton(this);
    mbx1_->setObjectName(QStringLiteral("MBX1"));
    mbx1_->Set_Text(QStringLiteral("&Quit"));
    Place_Twips(mbx1_, 17220, 14000, 1596, 264);
    connect(mbx1_, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });

    // The form sees every event of the application, its boxes' and buttons'
    // included: a filter of their own would hand it each of theirs twice.
    qApp->installEventFilter(this);

    // Load; no step stops the others.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Apply_Schema(this, false);
    int size = k_title_size;
    // The title's top follows the vertical scale: at a G_Scale_Y of 0.5 the designed 1200 twips
    // become 600.
    Draw_Title(this, size, QStringLiteral("The Accounts"), Round_Even_Int(k_title_top * G_Scale_Y));
    set_schema();
    // The lists are filled before the record is loaded, so that Get_Record puts the record's
    // parties into lists that already have their entries.
    Get_Data_S();
    // The record as it came, for a Quit that leaves it so.
    if (G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size())
        before_ = G_Records[G_Cur_Rec];
    Get_Record(G_Cur_Rec);
    Reset_Borders(this);
    text1_.value(0)->setFocus();
    // From here on, leaving an amount box checks it and activating the window dresses the form
    // again. Set any earlier, the focus changes made while loading could bring up messages.
    loading_ = false;
}

// Pairs with the installation in the constructor, so that no application event reaches this form
// while its members and children are being torn down.
Account::~Account()
{
    qApp->removeEventFilter(this);
}

// Sets only looks, captions and the buttons' enabled state, never the record or the inputs' text.
// That is why it can run again on each activation and after the contacts book closes.
void Account::set_schema()
{
    // Without the contacts book the buttons show, visibly disabled.
    const bool book = bool(G_Handovers.contacts_picker);
    for (QLabel *image : std::as_const(images_)) {
        image->setPixmap(QPixmap::fromImage(Store_Start::IL(1)));
        image->setEnabled(book);
    }
    const bool red = std::find(std::begin(k_red_schemes), std::end(k_red_schemes), G_Schema) !=
                     std::end(k_red_schemes);
    for (const Heading &h : k_headings) {
        ZelLabel *label = labels_.value(h.label);
        label->Set_ForeColor(red ? 0x0000FF : 0x10EEEE);
        label->Set_ShadowType(3);
        label->Set_FontSize(float(12 * G_Scale_Y));
    }
    // For these two kinds the captions "Graded :" and "Certified :" replace the table's texts.
    // Both branches set the caption, so the result does not depend on an earlier call.
    const bool graded = G_Kind == QLatin1String("C") || G_Kind == QLatin1String("N");
    labels_.value(17)->Set_Caption(graded ? QStringLiteral("Graded :")
                                          : QStringLiteral("Appraised :"));
    labels_.value(16)->Set_Caption(graded ? QStringLiteral("Certified :")
                                          : QStringLiteral("Authenticated :"));
    for (ZelCombo *list : combo_)
        list->Set_Align(0);
}

// Rebuilds the seven lists from the parties known now, list 0 from the insurers and the others
// from the persons. A caller has to put the chosen parties back afterwards, as Get_Record and the
// refused path of Adr_Get_info do.
void Account::Get_Data_S()
{
    const Party_Lists lists = Build_Party_Lists();
    for (int n = 0; n < 7; ++n) {
        ZelCombo *list = combo_[size_t(n)];
        list->Clear();
        entries_[size_t(n)] = n == 0 ? lists.insurers : lists.persons;
        for (const QString &entry : std::as_const(entries_[size_t(n)]))
            list->AddItem(entry);
    }
}

// Fills the screen from the record and changes nothing in it; an index out of range leaves the
// screen alone. The loan row comes from show_loan, which reads G_Cur_Rec rather than this index,
// so the two must be the same record, as they are in both calls.
void Account::Get_Record(int index)
{
    if (index < 0 || index >= G_Records.size())
        return;
    Item_Rec &rec = G_Records[index];
    for (const Date_Box &d : k_date_boxes)
        text1_.value(d.box)->setText(date_text(rec.Dates[size_t(d.date)]));
    const QLocale locale;
    for (const Amount_Box &a : k_amount_boxes)
        text1_.value(a.box)->setText(Amount_Text(rec.Amounts[size_t(a.amount)], locale));
    combo_[0]->Set_Text(party_text(rec.Insured_By()));
    combo_[1]->Set_Text(party_text(rec.Acquired_From()));
    combo_[2]->Set_Text(party_text(rec.Disposed_To()));
    combo_[3]->Set_Text(party_text(rec.Appraised_By()));
    combo_[4]->Set_Text(party_text(rec.Authenticated_By()));
    combo_[5]->Set_Text(party_text(rec.Restored_By()));
    // The record keeps the loan flag as -1 for on and 0 for off, while the toggle uses 1 and 0.
    // Save_Record turns it back.
    toggle_->Set_Value(rec.On_Loan() == -1 ? 1 : 0);
    show_loan(rec.On_Loan() == -1, false);
    // While the constructor runs the form is not yet visible, and the focus goes to the purchase
    // date instead. After a visit to the contacts book it goes to the seller.
    if (isVisible())
        combo_[1]->setFocus();
}

// The loan row for the toggle's state, from the record.
void Account::show_loan(bool on, bool general_dates)
{
    labels_.value(24)->Set_Caption(on ? QStringLiteral("Item is on Loan To :")
                                      : QStringLiteral("Item is not on Loan"));
    combo_[6]->Set_Enabled(on);
    text1_.value(7)->setEnabled(on);
    text1_.value(8)->setEnabled(on);
    // Switching off empties the row on screen but leaves the record alone. Switching on again
    // reads the record, so a borrower or date typed since the last save does not come back.
    if (!on || G_Cur_Rec < 0 || G_Cur_Rec >= G_Records.size()) {
        combo_[6]->Set_Text(blank_party());
        text1_.value(7)->clear();
        text1_.value(8)->clear();
        return;
    }
    Item_Rec &rec = G_Records[G_Cur_Rec];
    combo_[6]->Set_Text(general_dates ? rec.Loaned_To() : party_text(rec.Loaned_To()));
    auto dates = general_dates ? general_date_text : date_text;
    text1_.value(7)->setText(dates(rec.Loan_Date()));
    text1_.value(8)->setText(dates(rec.Return_Date()));
}

void Account::ZELToggle1_Click()
{
    // Nothing is stored by the click itself; the flag and the loan row reach the record in
    // Save_Record.
    show_loan(toggle_->Value() == 1, true);
}

// Called by the event filter for each text box, but only amount boxes act, as the others have no
// entry in the table. A blank box is accepted here. A readable amount is rewritten in the standard
// form; anything else is reported, cleared and given the focus back.
void Account::Text1_LostFocus(int index)
{
    const Amount_Box *box = nullptr;
    for (const Amount_Box &a : k_amount_boxes)
        if (a.box == index)
            box = &a;
    QLineEdit *edit = text1_.value(index);
    if (!box || !edit || is_blank(edit->text()))
        return;
    const QLocale locale;
    Money amount = 0;
    if (Read_Money_Text(edit->text(), locale, &amount)) {
        edit->setText(Amount_Text(amount, locale));
        return;
    }
    Show_Msg(this, QString::fromLatin1(box->message), 0, 1);
    edit->clear();
    edit->setFocus();
}

// Returns false in each case, so that Save_Record can show the message, move the focus and end in
// a single return statement. A null focus leaves the focus where it is.
bool Account::refuse(const QString &message, int icon, QWidget *focus)
{
    Show_Msg(this, message, icon, 1);
    if (focus)
        focus->setFocus();
    return false;
}

// Returns true when the record now holds the screen, and also when the index names no record, so
// the form can still be closed. Members are written one after another: a refusal halfway leaves
// the earlier ones changed, which is why MBX1_MouseUp keeps a copy to restore.
bool Account::Save_Record(int index)
{
    if (index < 0 || index >= G_Records.size())
        return true;
    Item_Rec &rec = G_Records[index];
    // A blank box stores 0, the "no date" value. An unreadable text returns false and leaves the
    // member as it was.
    auto read_date = [&](int box, double *out) {
        const QString text = text1_.value(box)->text();
        if (is_blank(text)) {
            *out = 0;
            return true;
        }
        QDate date;
        if (!Read_Date_Text(text.trimmed(), &date))
            return false;
        *out = Ole_From_Date(date);
        return true;
    };
    for (const Date_Box &d : k_date_boxes)
        if (!read_date(d.box, &rec.Dates[size_t(d.date)]))
            return refuse(QString::fromLatin1(d.message), 1, text1_.value(d.box));

    const QLocale locale;
    // Insured value, purchase price, sale price: a text the money reading
    // cannot take ends the save.
    for (const int box : {11, 4, 2}) {
        // A blank amount is filled with "00.00" on screen before it is read. The box number then
        // selects the member that receives the amount: 11 the insured value, 4 the purchase price,
        // 2 the sale price.
        QLineEdit *edit = text1_.value(box);
        if (is_blank(edit->text()))
            edit->setText(QStringLiteral("00.00"));
        Money amount = 0;
        if (!Read_Money_Text(edit->text(), locale, &amount))
            return refuse(QStringLiteral("Error : Data not saved correctly"), 1, nullptr);
        (box == 11  ? rec.Insured_Value()
         : box == 4 ? rec.Purchase_Price()
                    : rec.Sale_Price()) = amount;
    }
    // The current value reads as the other amounts; a text that is no number
    // falls back to its leading number.
    QLineEdit *current = text1_.value(14);
    Money value = 0;
    if (!Read_Money_Text(current->text(), locale, &value))
        value = Leading_Money(current->text(), locale);
    // A value of zero needs no date. Any other value must have its date in box 9, or the save ends
    // before the value is stored.
    if (value == 0)
        current->setText(QStringLiteral("00.00"));
    else if (is_blank(text1_.value(9)->text()))
        return refuse(lines("Please enter a Current Date", "or delete the Current Value"), 2,
                      text1_.value(9));
    rec.Current_Value() = value;

    // Seller and purchase date go together: both filled or both blank passes, one alone is refused
    // with the focus on the missing one. Buyer and sale date follow the same rule further down.
    const bool seller = !is_blank(combo_[1]->Text());
    const bool bought = !is_blank(text1_.value(0)->text());
    if (seller && !bought)
        return refuse(
            lines("Please enter a Purchase Date", "or select <           > in the Aquired field"),
            2, text1_.value(0));
    if (!seller && bought)
        return refuse(lines("Please enter a Seller in the Aquired field",
                            "or delete the data in the Aquired Date field"),
                      2, combo_[1]);
    rec.Acquired_From() = combo_[1]->Text();
    const bool buyer = !is_blank(combo_[2]->Text());
    const bool sold = !is_blank(text1_.value(5)->text());
    if (buyer && !sold)
        return refuse(
            lines("Please enter a Date Sold", "or select <           > in the Sold field"), 2,
            text1_.value(5));
    if (!buyer && sold)
        return refuse(lines("Please enter a Buyer in the Disposed field",
                            "or delete the data in the Disposed Date field"),
                      2, combo_[2]);
    rec.Disposed_To() = combo_[2]->Text();
    // This rule runs one way: an insurer requires an insurance date, but a date without an insurer
    // passes.
    if (!is_blank(combo_[0]->Text())) {
        if (is_blank(text1_.value(10)->text()))
            return refuse(lines("Please enter a Date Insured",
                                "or select <           > in the Insured field"),
                          2, text1_.value(10));
        // Stored once more, as read in the first steps.
        read_date(10, &rec.Insured_Date());
        Money insured = 0;
        if (Read_Money_Text(text1_.value(11)->text(), locale, &insured))
            rec.Insured_Value() = insured;
    }

    rec.Insured_By() = combo_[0]->Text();
    rec.Appraised_By() = combo_[3]->Text();
    rec.Authenticated_By() = combo_[4]->Text();
    rec.Restored_By() = combo_[5]->Text();

    // Switched off, the record gets the flag 0 and the text of list 6, which show_loan has set to
    // the blank party. The loan dates already in the record are not touched.
    if (toggle_->Value() != 1) {
        rec.On_Loan() = 0;
        rec.Loaned_To() = combo_[6]->Text();
        return true;
    }
    // The flag is written before the checks below, so a refused loan leaves the record marked as
    // lent until a later save or the restore on quitting. A loan needs a borrower and both dates.
    rec.On_Loan() = -1;
    if (is_blank(combo_[6]->Text()))
        return refuse(QStringLiteral("Please Select the Person to whom the item is on Loan"), 1,
                      nullptr);
    if (is_blank(text1_.value(7)->text()))
        return refuse(QStringLiteral("Please enter the Loan Starting Date"), 1, nullptr);
    if (is_blank(text1_.value(8)->text()))
        return refuse(QStringLiteral("Please enter the Required Return Date"), 1, nullptr);
    if (!read_date(7, &rec.Loan_Date()))
        return refuse(QStringLiteral("Invalid Loan Starting Date"), 1, text1_.value(7));
    if (!read_date(8, &rec.Return_Date()))
        return refuse(QStringLiteral("Invalid Return Required Date"), 1, text1_.value(8));
    rec.Loaned_To() = combo_[6]->Text();
    return true;
}

// The one way out, shared by the button, Ctrl+Q and closeEvent. It returns with closed_ still
// false when the user chooses to go back, and closeEvent relies on that.
void Account::MBX1_MouseUp()
{
    if (!Save_Record(G_Cur_Rec)) {
        // The refusal's message has been shown. The user corrects the screen,
        // or leaves with the record exactly as it was when the form opened
        // (a refused store may have changed some of its members already).
        if (!Ask_Close_Without_Saving(this))
            return;
        // The copy dates from the opening of the form, so this also takes back what a save made on
        // the way to the contacts book had stored.
        if (before_ && G_Cur_Rec >= 0 && G_Cur_Rec < G_Records.size())
            G_Records[G_Cur_Rec] = *before_;
    }
    Busy_Pointer();
    // Set before accept, because hiding the dialog moves the focus and can send a close event.
    // With the flag up, the filter checks no amount and closeEvent does not start the save again.
    closed_ = true;
    accept();
    Normal_Pointer();
}

void Account::Image_MouseDown(int n)
{
    if (QLabel *image = images_.value(n))
        image->setPixmap(QPixmap::fromImage(Store_Start::IL(2)));
}

// The number selects only the picture to put back. Each button opens the same book, and the list
// beside it is not passed on.
void Account::Image_MouseUp(int n)
{
    if (QLabel *image = images_.value(n))
        image->setPixmap(QPixmap::fromImage(Store_Start::IL(1)));
    Adr_Get_info();
}

// Stores the screen, opens the contacts book and rebuilds the lists with whatever parties exist
// afterwards. Without a book it returns before saving. A refused save shows its message first, and
// the book opens all the same.
void Account::Adr_Get_info()
{
    const Handovers::Opener book = G_Handovers.contacts_picker;
    if (!book)
        return;
    // A refused save keeps what is on screen: the lists are rebuilt around
    // it instead of the screen being filled again from the record.
    const bool saved = Save_Record(G_Cur_Rec);
    // Texts and parties are copied before the book opens, since Get_Data_S clears the lists. The
    // toggle needs no copy: nothing on the refused path changes it.
    QHash<int, QString> typed;
    for (auto it = text1_.cbegin(); it != text1_.cend(); ++it)
        typed.insert(it.key(), it.value()->text());
    std::array<QString, 7> parties;
    for (int n = 0; n < 7; ++n)
        parties[size_t(n)] = combo_[size_t(n)]->Text();
    G_Adr_Menu = false;
    book(this);
    set_schema();
    Get_Data_S();
    if (saved) {
        Get_Record(G_Cur_Rec);
        return;
    }
    for (auto it = typed.cbegin(); it != typed.cend(); ++it)
        text1_.value(it.key())->setText(it.value());
    for (int n = 0; n < 7; ++n)
        combo_[size_t(n)]->Set_Text(parties[size_t(n)]);
    combo_[1]->setFocus();
}

void Account::Form_KeyDown(int key_code, int shift)
{
    Key_Down(key_code, shift);
}

// Here shift is 0 for no modifier and 2 for Ctrl alone. True means the key was used and the filter
// swallows it; false lets it travel on to the control, so ordinary typing is not disturbed.
bool Account::Key_Down(int key_code, int shift)
{
    if (shift == 2 && key_code == Qt::Key_Q) {
        MBX1_MouseUp();
        return true;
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
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return true;
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return true;
    case k_party_key:
        Adr_Get_info();
        return true;
    default:
        return false;
    }
}

// Focus and mouse events are acted on and then passed along, so the controls still receive them;
// only a key that Key_Down uses is stopped here. Disabled book buttons are skipped, which keeps
// them without effect when there is no contacts book.
bool Account::eventFilter(QObject *watched, QEvent *event)
{
    if (!closed_) {
        for (auto it = text1_.cbegin(); it != text1_.cend(); ++it) {
            if (watched != it.value())
                continue;
            if (event->type() == QEvent::FocusIn)
                it.value()->selectAll();
            else if (event->type() == QEvent::FocusOut && !loading_)
                Text1_LostFocus(it.key());
        }
        for (auto it = images_.cbegin(); it != images_.cend(); ++it) {
            if (watched != it.value() || !it.value()->isEnabled())
                continue;
            if (event->type() == QEvent::MouseButtonPress)
                Image_MouseDown(it.key());
            else if (event->type() == QEvent::MouseButtonRelease)
                Image_MouseUp(it.key());
        }
    }
    // The filter sees events of the whole application, so keys meant for another window, such as a
    // message over this form, are left alone. The widget test has to come before the cast, because
    // events also reach objects that are not widgets.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget *>(watched)->window() != this || closed_)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is dropped because arrow keys carry it on some platforms and would otherwise
    // not count as unmodified. Ctrl alone gives 2; any other combination, such as Ctrl+Shift,
    // gives -1 and never reaches Key_Down.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int shift = mods == Qt::NoModifier ? 0 : mods == Qt::ControlModifier ? 2 : -1;
    return shift >= 0 && Key_Down(key->key(), shift);
}

void Account::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Dressed again when the form comes back to the front (the contacts book
    // or help closed over it), never while painting: dressing repaints, so a
    // paint that dressed would keep the form repainting for as long as it is
    // open.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !loading_ && !closed_)
        set_schema();
}

void Account::closeEvent(QCloseEvent *event)
{
    // Closed from outside (the window manager, the program's Exit), the form
    // leaves as "&Quit" does: the screen is stored, or a refusal is told and
    // the user chooses between closing without it and going back.
    if (!closed_)
        MBX1_MouseUp();
    // Still false after the quit attempt means the user went back to correct the screen, so the
    // close is refused and the dialog stays open.
    if (!closed_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Blocks until the form is left. The result of exec is not needed, as the changes are already in
// G_Records, and the local object removes its event filter on return.
void Show_Account(QWidget *owner)
{
    Account form(owner);
    form.exec();
}
