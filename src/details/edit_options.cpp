/*
 * Asks for three two-way find options in a modal box and leaves the answer in G_Answer as three
 * letters. One table gives both sides of every switch; a toggle click copies the chosen side's
 * letter into letters_ and its caption onto the label. Select joins the letters and accepts,
 * Cancel empties G_Answer and rejects. The constructor builds the controls first, since scaling
 * and dressing work on what is there, and then puts the switches on their first side. An event
 * filter on the application serves the keys wherever the focus is in the box.
 */
#include "details/edit_options.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/busy_pointer.h"
#include "platform/form_controls.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "store/state/shell_state.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

constexpr double k_form_w = 5148;
constexpr double k_form_h = 4416;
constexpr int k_help_topic = 14;
constexpr int k_keys_page = 16;

// One switch: the "on" pair belongs to toggle value 1, the "off" pair to any other value. top is
// in design twips and is shared by the toggle and its label, which keeps the two on one line.
struct Switch_Row {
    const char *on_letter;
    const char *on_caption;
    const char *off_letter;
    const char *off_caption;
    double top;
};

// The row order is the letter order of the answer, and the editor's find reads the letters by
// position. With all three switched off the answer is "SFC".
constexpr Switch_Row k_switches[] = {
    {"I", "Case Insensitive", "S", "Case Sensitive", 1884},
    {"A", "All Occurences", "F", "Full Words Only", 2292},
    {"B", "Start at Beginning", "C", "Start at Cursor", 2688},
};

} // namespace

EditOptions::EditOptions(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("EditOptions"));
    setModal(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));
    setStyleSheet(QStringLiteral("EditOptions { background: #E0E0E0; }"));

    Tavro = new ImageBox(this);
    Tavro->setObjectName(QStringLiteral("Tavro"));
    Tavro->Set_Stretch(true);
    Tavro->Set_Picture(Logo_Picture());
    Place_Twips(Tavro, 1992, 400, 1092, 450);

    Shape1 = new ShapeBox(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->Set_BorderStyle(0);
    Place_Twips(Shape1, 732, 1788, 3636, 1368);

    for (int i = 0; i < 3; ++i) {
        auto *t = new ZELToggle(this);
        t->setObjectName(QStringLiteral("ZELToggle1_%1").arg(i));
        Place_Twips(t, 1224, k_switches[i].top, 456, 408);
        ZELToggle1[size_t(i)] = t;
        connect(t, &ZELToggle::Click, this, [this, i] { ZELToggle1_Click(i); });
        auto *l = new ZelLabel(this);
        l->setObjectName(QStringLiteral("ZelLabel1_%1").arg(i));
        l->Set_FontName(QStringLiteral("Verdana"));
        l->Set_FontSize(10.8f);
        l->Set_FontBold(true);
        l->Set_ForeColor(0);
        l->Set_AutoSize(true);
        Place_Twips(l, 1932, k_switches[i].top, 2400, 300);
        ZelLabel1[size_t(i)] = l;
    }

    auto make_button = [this](const QString &name, const QString &text, double left, double w) {
        auto *b = new ZelButton(this);
        b->setObjectName(name);
        b->Set_Text(text);
        b->Set_FontName(QStringLiteral("Verdana"));
        b->Set_FontSize(11.4f);
        b->Set_FontBold(true);
        Place_Twips(b, left, 3432, w, 396);
        return b;
    };
    MBX1 = make_button(QStringLiteral("MBX1"), QStringLiteral("&Cancel"), 660, 1596);
    MBX2 = make_button(QStringLiteral("MBX2"), QStringLiteral("&Select"), 2712, 1764);
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });
    connect(MBX2, &ZelButton::MouseUp, this, [this] { MBX2_MouseUp(); });

    // Key presses meant for a child control come through eventFilter first. Qt forgets a filter
    // object that is destroyed, so nothing has to be removed when the box goes.
    qApp->installEventFilter(this);

    // Load.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this, 35);
    Reset_Borders(this);
    for (int i = 0; i < 3; ++i)
        letters_[size_t(i)] = QString::fromLatin1(k_switches[i].on_letter);
    int title_size = 28;
    Draw_Title(this, title_size, QStringLiteral("Select Options"), Round_Even_Int(800 * G_Scale_Y));
    for (int i = 0; i < 3; ++i) {
        ZELToggle1[size_t(i)]->Set_Value(1);
        ZelLabel1[size_t(i)]->Set_Caption(QString::fromLatin1(k_switches[i].on_caption));
    }
}

void EditOptions::ZELToggle1_Click(int index)
{
    const Switch_Row &row = k_switches[index];
    const bool on = ZELToggle1[size_t(index)]->Value() == 1;
    // Letter and caption must change together, as the caption is what the user sees of the choice.
    // Switching row 0 off turns "IAB" into "SAB".
    letters_[size_t(index)] = QString::fromLatin1(on ? row.on_letter : row.off_letter);
    ZelLabel1[size_t(index)]->Set_Caption(
        QString::fromLatin1(on ? row.on_caption : row.off_caption));
}

void EditOptions::MBX2_MouseUp()
{
    // An empty letter would shorten the answer and shift the ones after it, which are read by
    // position.
    for (int i = 0; i < 3; ++i)
        if (letters_[size_t(i)].isEmpty())
            letters_[size_t(i)] = QString::fromLatin1(k_switches[i].on_letter);
    G_Answer = Letters();
    accept();
}

void EditOptions::MBX1_MouseUp()
{
    G_Answer.clear();
    reject();
}

void EditOptions::showEvent(QShowEvent *event)
{
    Default_Pointer();
    QDialog::showEvent(event);
}

void EditOptions::closeEvent(QCloseEvent *event)
{
    Default_Pointer();
    QDialog::closeEvent(event);
}

bool EditOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget *>(watched)->window() != this || !isVisible())
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is dropped so that a key from the number pad still counts as unmodified.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        if (key->key() == Qt::Key_F1) {
            Help_Keys::Show_Help(this, k_help_topic);
            return true;
        }
        if (key->key() == Qt::Key_F4) {
            Help_Keys::Show_Keys(this, k_keys_page);
            return true;
        }
        // Other plain keys go on to the control. If Esc then closes the box through QDialog,
        // G_Answer is still empty from Show_EditOptions, which reads as Cancel.
        return false;
    }
    if (mods == Qt::ControlModifier) {
        if (key->key() == Qt::Key_S) {
            MBX2_MouseUp();
            return true;
        }
        if (key->key() == Qt::Key_C) {
            MBX1_MouseUp();
            return true;
        }
    }
    return false;
}

void Show_EditOptions(QWidget *owner)
{
    EditOptions box(owner);
    // An answer left over from the question before must not pass for one.
    G_Answer.clear();
    box.exec();
}
