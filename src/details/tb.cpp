/*
 * Edits the tab stops of a rich text box as percentages of its right margin. The constructor
 * builds the controls and ends with Form_Load, which fits and dresses them and has showTabs fill
 * the entries from the box. Nothing goes back to the box until OK writes the count and the stops;
 * Cancel just closes. Keys pressed in a child or on the form itself both end up in Form_KeyDown.
 */
#include "details/tb.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "details/editor_rules.h"
#include "dressing/apply_schema.h"
#include "dressing/emblem.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/form_controls.h"
#include "platform/ole_color.h"
#include "platform/rich_text_box.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "platform/virtual_keys.h"
#include "store/report_select.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr int k_max_stops = 10;
// The count's entry shares text1_ with the stops, in the slot after their indexes 0 to 9.
constexpr int k_count_box = 10;
constexpr int k_help_topic = 14;
constexpr int k_keys_page = 46;
// An OLE colour has blue in the high byte and red in the low one: this is red FF, green FF, blue
// F8, a pale yellow.
constexpr quint32 k_box_back = 0xF8FFFF;

QFont verdana(double points)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

} // namespace

TB::TB(RichTextBox *box, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), box_(box)
{
    setObjectName(QStringLiteral("TB"));
    setModal(true);
    resize(Twips_To_Pixels(7848), Twips_To_Pixels(6912));

    Tavro = new ImageBox(this);
    Tavro->setObjectName(QStringLiteral("Tavro"));
    Tavro->Set_Stretch(true);
    Tavro->Set_Picture(Logo_Picture());
    Place_Twips(Tavro, 3348, 348, 1092, 456);

    // The index is both the slot in labels_ and the "Index" property, which tells apart labels
    // that share one object name. 0 to 9 caption the stops, 10 is the hint and 11 the count.
    const auto add_label = [this](int index, const QString &caption, int left, int top) {
        auto *label = new ZelLabel(this);
        label->setObjectName(QStringLiteral("ZelLabel1"));
        label->setProperty("Index", index);
        label->Set_Font(verdana(10.8));
        label->Set_Caption(caption);
        label->move(Twips_To_Pixels(left), Twips_To_Pixels(top));
        label->adjustSize();
        labels_[size_t(index)] = label;
        return label;
    };
    const auto add_box = [this](int index, int left, int top) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Text1"));
        edit->setProperty("Index", index);
        edit->setFrame(false);
        edit->setFont(verdana(10.8));
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, translateOleColor(k_box_back));
        edit->setPalette(pal);
        Place_Twips(edit, left, top, 1176, 288);
        text1_[size_t(index)] = edit;
    };
    add_label(11, QStringLiteral("Tab Count :"), 1944, 1812);
    add_box(k_count_box, 3612, 1848);
    // Each pass makes one row of two stops: i = 2 gives Tab 3 and Tab 8, with their boxes at 2640
    // + 1200 = 3840 twips. Qt's default focus order follows creation, so it runs count, 1, 6, 2, 7
    // and so on.
    for (int i = 0; i < 5; ++i) {
        add_label(i, QStringLiteral("Tab %1").arg(i + 1), 1104, 2616 + 600 * i);
        add_box(i, 2100, 2640 + 600 * i);
        add_label(i + 5, QStringLiteral("Tab %1").arg(i + 6), 3816, 2616 + 600 * i);
        add_box(i + 5, 4944, 2640 + 600 * i);
    }
    ZelLabel *hint =
        add_label(10, QStringLiteral("Enter the values for up to 10 Tab's in Percent of the Width"),
                  324, 5640);
    hint->Set_AutoSize(false);
    hint->Set_Alignment(2);
    hint->Set_Font(verdana(9));
    hint->Set_ForeColor(0x0000FF);
    Place_Twips(hint, 324, 5640, 7236, 336);

    cancel_ = new ZelButton(this);
    cancel_->setObjectName(QStringLiteral("ZelButton2"));
    cancel_->Set_Text(QStringLiteral("&Cancel"));
    Place_Twips(cancel_, 2316, 6108, 1596, 396);
    connect(cancel_, &ZelButton::MouseUp, this, [this] { ZelButton2_MouseUp(); });
    ok_ = new ZelButton(this);
    ok_->setObjectName(QStringLiteral("ZelButton1"));
    ok_->Set_Text(QStringLiteral("&OK"));
    Place_Twips(ok_, 3948, 6120, 1596, 396);
    connect(ok_, &ZelButton::MouseUp, this, [this] { ZelButton1_MouseUp(); });

    Form_Load();
}

// Runs last in the constructor because it relies on every control being there.
void TB::Form_Load()
{
    // Scaling comes before the hint is fitted below, as that compares the text with the label's
    // width.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this, 35);
    int size = 28;
    Draw_Title(this, size, QStringLiteral("Tavro"), Round_Even_Int(800 * G_Scale_Y));
    Reset_Borders(this);
    labels_[10]->Set_ForeColor(0x0000FF);
    // Where Verdana is missing a wider face stands in; the hint stays whole.
    for (double points = 9; points > 6; points -= 0.5) {
        // The font is set before it is measured, so if no size fits, the last one tried, 6.5
        // points, stays. A label 400 pixels wide accepts up to 340 pixels of text.
        labels_[10]->Set_Font(verdana(points));
        if (QFontMetrics(verdana(points)).horizontalAdvance(labels_[10]->Caption()) <=
            labels_[10]->width() * 0.85)
            break;
    }
    // The focused entry gets the keys, not the form, so each child is watched. A control added
    // after this loop would not be.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    showTabs();
}

void TB::showTabs()
{
    for (QLineEdit *edit : text1_)
        edit->clear();
    // Ten boxes show the first ten stops; any beyond stay until "&OK" sets
    // the count, so Cancel changes nothing.
    const int count = std::min(box_->SelTabCount().value_or(0), k_max_stops);
    text1_[k_count_box]->setText(QString::number(count));
    const int margin = box_->RightMargin();
    for (int i = 0; i < count; ++i)
        if (const std::optional<int> stop = box_->SelTabs(i))
            text1_[size_t(i)]->setText(QString::number(Tab_Percent_Shown(*stop, margin)));
}

void TB::ZelButton1_MouseUp()
{
    // A count outside what the ten boxes hold is taken as the nearest that fits.
    const int count =
        std::clamp(Round_Even_Int(Leading_Number(text1_[k_count_box]->text())), 0, k_max_stops);
    // The count is set before the stops are written. With count 3, margin 9000 and entries 25, 50
    // and 75, the stops become 2250, 4500 and 6750 twips; the entries from the fourth on are
    // ignored.
    box_->setSelTabCount(count);
    const int margin = box_->RightMargin();
    for (int i = 0; i < count; ++i)
        box_->setSelTabs(i, Tab_Twips(margin, Leading_Number(text1_[size_t(i)]->text())));
    accept();
}

void TB::ZelButton2_MouseUp()
{
    reject();
}

// True means the key was answered and must go no further, and that holds for F1 and F4 even when
// no handler is registered. The topic or page is stored before the call, so that it is in place
// when the handler runs.
bool TB::Form_KeyDown(int key_code, int shift)
{
    if (shift == 0) {
        switch (key_code) {
        case 112: // F1
            G_Help_Topic = k_help_topic;
            if (const auto help = G_Handovers.help)
                help(this);
            return true;
        case 115: // F4
            G_Keys_Page = k_keys_page;
            if (const auto keys = G_Handovers.keys)
                keys(this);
            return true;
        case 13:
            ZelButton1_MouseUp();
            return true;
        case 27:
            ZelButton2_MouseUp();
            return true;
        }
    } else if (shift == 2) {
        if (key_code == 'O') {
            ZelButton1_MouseUp();
            return true;
        }
        if (key_code == 'C') {
            ZelButton2_MouseUp();
            return true;
        }
    }
    return false;
}

bool TB::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true keeps the key from the child. An unanswered key goes on to the child and,
        // if ignored there, may reach keyPressEvent, where Form_KeyDown turns it down again.
        if (Form_KeyDown(Virtual_Key_Code(key), Shift_State(key)))
            return true;
    } else if (event->type() == QEvent::FocusIn) {
        // Typing replaces the whole entry.
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// Covers keys that arrive while the form itself has the focus. Form_KeyDown goes first, since
// QDialog has its own handling of Enter and Esc.
void TB::keyPressEvent(QKeyEvent *e)
{
    if (!Form_KeyDown(Virtual_Key_Code(e), Shift_State(e)))
        QDialog::keyPressEvent(e);
}
