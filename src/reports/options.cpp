/*
 * Builds the modal dialog that turns a choice of field and mode into the selection a report
 * prints. The constructor reads G_Kind to decide which field toggles appear, so G_Kind must be set
 * before the dialog is made. Clicks keep G_Select_In, G_Current_Only and sel_field_ in step with
 * the toggles; Show checks them, gathers, narrows and sorts the records in that order, and hands
 * over to the preview or the catalogue through G_Handovers. Shortcut keys reach the same handlers
 * as the buttons through an event filter on the application, and done_ stops both once a selection
 * has been made.
 */
#include "reports/options.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/form_controls.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "store/report_options.h"
#include "store/report_select.h"
#include "store/sorts.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

constexpr double k_form_w = 7164;
constexpr double k_form_h = 6264;
constexpr int k_help_topic = 11;
constexpr int k_keys_page = 31;
constexpr quint32 k_red = 255;

// Positions in twips for one toggle and its label; the entry's index is the toggle's number. The
// toggle's width is fixed at 420 and so is not kept here. The last row runs out of order: toggle 9
// stands at the left (1092) and toggle 8 in the middle (2784).
struct Place {
    double left, top, label_left, label_top, height;
};

// Toggles 0 and 1, then the field toggles in rows of three.
constexpr Place k_places[10] = {
    {1092, 1968, 1740, 2028, 420}, {2940, 1968, 3384, 2028, 420}, {1092, 3192, 1536, 3252, 420},
    {2784, 3192, 3240, 3252, 420}, {4296, 3192, 4740, 3252, 420}, {1092, 3552, 1536, 3612, 420},
    {2784, 3552, 3240, 3612, 420}, {4296, 3552, 4740, 3612, 420}, {2784, 3948, 3240, 4044, 432},
    {1092, 3948, 1536, 4044, 432},
};

} // namespace

Options::Options(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Options"));
    setModal(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));
    // The class name as selector keeps the grey to the dialog itself; a bare background rule would
    // pass down to the child controls.
    setStyleSheet(QStringLiteral("Options { background: #E0E0E0; }"));

    Shape1 = new ShapeBox(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->Set_BorderStyle(0);
    Place_Twips(Shape1, 948, 1776, 5304, 720);
    Shape2 = new ShapeBox(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->Set_BorderStyle(0);
    Place_Twips(Shape2, 948, 3168, 5304, 1272);

    // Stores each label in UC under its index. Index 10 is not made and stays null, which is why
    // the loops over UC stop at 9 and the heading, 11, is handled by itself.
    auto make_label = [this](int index) {
        auto *l = new ZelLabel(this);
        l->setObjectName(QStringLiteral("UC_%1").arg(index));
        l->Set_FontName(QStringLiteral("Verdana"));
        l->Set_FontSize(9);
        l->Set_FontBold(true);
        l->Set_ForeColor(0);
        l->Set_ShadowColor(0xFFFFFF);
        l->Set_ShadowType(2);
        UC[size_t(index)] = l;
        return l;
    };
    for (int i = 0; i <= 9; ++i) {
        const Place &p = k_places[i];
        auto *t = new ZELToggle(this);
        t->setObjectName(QStringLiteral("ZELToggle1_%1").arg(i));
        Place_Twips(t, p.left, p.top, 420, p.height);
        ZELToggle1[size_t(i)] = t;
        connect(t, &ZELToggle::Click, this, [this, i] { ZELToggle1_Click(i); });
        ZelLabel *l = make_label(i);
        l->Set_AutoSize(true);
        Place_Twips(l, p.label_left, p.label_top, 1500, 300);
    }
    // Toggles 2 to 8 have no caption yet; they get one below if G_Kind uses them, and such a kind
    // can replace "Reference" on toggle 9 too.
    UC[0]->Set_Caption(QStringLiteral("Selection"));
    UC[1]->Set_Caption(QStringLiteral("Current Stocks Only"));
    UC[9]->Set_Caption(QStringLiteral("Reference"));
    ZelLabel *heading = make_label(11);
    heading->Set_Alignment(2);
    heading->Set_ForeColor(k_red);
    Place_Twips(heading, 1104, 2664, 4860, 360);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrame(false);
    Text1->setAlignment(Qt::AlignCenter);
    QFont text_font(QStringLiteral("Verdana"));
    text_font.setPointSizeF(9.6);
    text_font.setBold(true);
    Text1->setFont(text_font);
    Text1->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    Place_Twips(Text1, 2172, 4800, 2900, 345);

    auto make_button = [this](const QString &name, const QString &text, double left) {
        auto *b = new ZelButton(this);
        b->setObjectName(name);
        b->Set_Text(text);
        b->Set_FontName(QStringLiteral("Verdana"));
        b->Set_FontSize(11.4f);
        b->Set_FontBold(true);
        b->Set_TextShadow(3);
        Place_Twips(b, left, 5496, 1596, 396);
        return b;
    };
    MBX2 = make_button(QStringLiteral("MBX2"), QStringLiteral("&Cancel"), 1956);
    MBX1 = make_button(QStringLiteral("MBX1"), QStringLiteral("&Show"), 3636);
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });
    connect(MBX2, &ZelButton::MouseUp, this, [this] { MBX2_MouseUp(); });

    // Filtering at the application lets the dialog see a key before the focused control does, so
    // the shortcuts work while Text1 is being typed in. Qt drops the filter when the dialog is
    // destroyed.
    qApp->installEventFilter(this);

    // Load.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    // Chosen toggles wear the star, as in set-up.
    Dress_Dialog(this, 35, {.chosen_at_one = true});
    int title_size = 36;
    Draw_Title(this, title_size, QStringLiteral("Tavro"), Round_Even_Int(700 * G_Scale_Y));
    // Label fonts are set from their base size times G_Scale_Y: at 1.5 the toggle labels become
    // 13.5 and the heading 16.5.
    for (int i = 0; i <= 9; ++i)
        UC[size_t(i)]->Set_FontSize(float(9 * G_Scale_Y));
    UC[11]->Set_FontSize(float(11 * G_Scale_Y));
    for (int i = 0; i <= 9; ++i) {
        ZELToggle1[size_t(i)]->setVisible(i <= 1);
        UC[size_t(i)]->setVisible(i <= 1);
        set_chosen(i, false);
    }
    // These globals outlive the dialog, so they are put back along with the toggles; otherwise a
    // mode from the last showing would apply while its toggle shows off.
    G_Select_In = false;
    G_Current_Only = false;
    Text1->setEnabled(false);
    UC[11]->Set_Caption(QStringLiteral("Sort By :"));
    // A kind without an entry shows no field toggle. sel_field_ then stays -1 and Show goes no
    // further than its first message.
    if (const Option_Kind *kind = Find_Option_Kind(G_Kind)) {
        for (int i = 0; i < kind->field_count; ++i) {
            const int t = kind->fields[i].toggle;
            ZELToggle1[size_t(t)]->setVisible(true);
            UC[size_t(t)]->setVisible(true);
            UC[size_t(t)]->Set_Caption(Option_Caption(G_Kind, t));
        }
    }
    Reset_Borders(this);
}

bool Options::chosen(int index) const
{
    return ZELToggle1[size_t(index)]->Value() == 1;
}

void Options::set_chosen(int index, bool on)
{
    ZELToggle1[size_t(index)]->Set_Value(on ? 1 : 0);
}

void Options::ZELToggle1_Click(int index)
{
    if (index == 0) {
        G_Select_In = chosen(0);
        UC[11]->Set_Caption(G_Select_In ? QStringLiteral("Select In :")
                                        : QStringLiteral("Sort By :"));
    } else if (index == 1) {
        G_Current_Only = chosen(1);
    } else {
        // One field at most; un-choosing the chosen one leaves none, so the
        // report never uses a field the screen shows as off.
        const bool now_on = chosen(index);
        for (int i = 2; i <= 9; ++i)
            set_chosen(i, false);
        set_chosen(index, now_on);
        sel_field_ = now_on ? index : -1;
    }
    // This runs for every toggle, so in select mode a click on a field puts the cursor back in the
    // search box. Leaving select mode keeps the typed text but disables the box, and Show then
    // ignores it.
    Text1->setEnabled(G_Select_In);
    if (G_Select_In)
        Text1->setFocus();
}

void Options::MBX1_MouseUp()
{
    if (done_)
        return;
    // sel_field_ is either -1 or 2 to 9, so this catches exactly the case of no field chosen.
    if (sel_field_ < 2) {
        Show_Msg(this,
                 G_Select_In ? QStringLiteral("Please Select a Search Field")
                             : QStringLiteral("Please Select a Sorting Option"),
                 1, 1);
        return;
    }
    if (G_Select_In) {
        if (Text1->text().isEmpty()) {
            Show_Msg(this, QStringLiteral("Please Enter a Selection Criteria"), 1, 1);
            return;
        }
        // The subtitle built below takes this text too, so it shows the search words in capitals.
        G_Search_Text = Text1->text().toUpper();
    } else {
        G_Search_Text.clear();
    }
    const Option_Field *field = Find_Option_Field(G_Kind, sel_field_);
    if (!field)
        return;
    const QString phrase = G_Select_In ? Option_Select_Phrase(G_Kind, sel_field_)
                                       : Option_Sort_Phrase(G_Kind, sel_field_);
    G_Report_Sub = Option_Report_Sub(G_Select_In, G_Current_Only, phrase, G_Search_Text);
    G_Report_Title = Option_Report_Title(G_Kind);

    G_Sel.clear();
    // last is the index of the last record kept: 4 means five records, -1 none. Narrowing is
    // skipped when there is nothing to narrow.
    int last = Select_Unsold();
    if (G_Select_In && last >= 0)
        last = Select_Count(last, field->member, G_Search_Text);
    Sort_Selection(last, field->member, field->key2);
    G_Sel_Last = last;
    // Set before the message or the report runs, so that another Show or Cancel arriving meanwhile
    // does nothing.
    done_ = true;
    Default_Pointer(); // the dialog is going: the selection's hourglass ends
    if (last < 0) {
        Show_MsgL(parentWidget(), QStringLiteral("No Records Found !"), 1, 1);
        accept();
        return;
    }
    start_report();
}

// The dialog closes first; the report runs before its modal showing ends.
void Options::start_report()
{
    // Hiding tells exec() to end, but this call runs inside exec(), so the dialog object lives on
    // until the report returns.
    hide();
    // Every kind but "CAT" goes to the preview. A handover that is not set is passed over, and the
    // dialog just closes.
    if (G_Report_Kind != QLatin1String("CAT")) {
        if (G_Handovers.preview)
            G_Handovers.preview(parentWidget());
    } else if (G_Handovers.catalog) {
        // The catalogue prints once the closed dialog has left the screen
        // repainted, the user's input held back meanwhile.
        QEventLoop settle;
        // The catalogue runs inside the settle loop, so exec() below returns only after it has
        // finished and quit() is called. That wait also keeps the captured reference to settle
        // valid.
        QTimer::singleShot(0, &settle, [&settle] {
            G_Handovers.catalog();
            settle.quit();
        });
        settle.exec(QEventLoop::ExcludeUserInputEvents);
    }
    accept();
}

void Options::MBX2_MouseUp()
{
    if (!done_)
        reject();
}

void Options::showEvent(QShowEvent *event)
{
    Default_Pointer();
    QDialog::showEvent(event);
}

bool Options::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is offered the events of all objects in the application. Only key presses in this
    // dialog's own window count, so a message box opened over it keeps its keys. The widget check
    // must precede the cast.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget *>(watched)->window() != this || !isVisible())
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the number pad carries the keypad modifier; without masking it, that key would not
    // count as unmodified.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        switch (key->key()) {
        case Qt::Key_F1:
            Help_Keys::Show_Help(this, k_help_topic);
            return true;
        case Qt::Key_F4:
            Help_Keys::Show_Keys(this, k_keys_page);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            MBX1_MouseUp();
            return true;
        // Taking Esc here keeps it from QDialog's own handling, which would reject without looking
        // at done_.
        case Qt::Key_Escape:
            MBX2_MouseUp();
            return true;
        default:
            // Other keys pass on to the focused control, which is how text gets into Text1.
            return false;
        }
    }
    if (mods == Qt::ControlModifier) {
        if (key->key() == Qt::Key_S) {
            MBX1_MouseUp();
            return true;
        }
        // Ctrl+C cancels even while Text1 has the focus, so there it does not copy.
        if (key->key() == Qt::Key_C) {
            MBX2_MouseUp();
            return true;
        }
    }
    return false;
}

void Show_Report_Options(QWidget *owner)
{
    Options box(owner);
    box.exec();
}
