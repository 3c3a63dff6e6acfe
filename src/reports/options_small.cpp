/*
 * Asks which medium and which single field a report should show, and leaves the answer in G_Answer
 * and G_Field_Show rather than in a return value. A click on a medium writes both, a click on a
 * field only the second, and Show closes the dialog once a medium is set together with a field, or
 * Music alone. The constructor clears G_Answer and lends G_Kind another value while the dialog is
 * dressed. Buttons and keys share the same handlers.
 */
#include "reports/options_small.h"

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
#include "platform/busy_pointer.h"
#include "platform/form_controls.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

constexpr double k_form_w = 7668;
constexpr double k_form_h = 5100;
constexpr int k_help_topic = 11;
constexpr int k_keys_page = 32;
constexpr quint32 k_red = 255;
constexpr quint32 k_grey = 0xC0C0C0;
constexpr int k_music = 1;

// Toggle and label numbers run separately, so each entry pairs them: "Films" is toggle 5 with
// label 9. Positions are in twips.
struct Toggle_Place {
    int toggle;
    int label;
    const char *caption;
    double left;
    double top;
    double label_top;
};

// Left to right: the media row, then the field row.
constexpr Toggle_Place k_places[] = {
    {5, 9, "Films", 1128, 1944, 2340}, {0, 7, "Videos", 2160, 1944, 2340},
    {2, 1, "DVD's", 3120, 1944, 2340}, {1, 0, "Music", 4104, 1944, 2340},
    {3, 2, "Other", 5112, 1944, 2340}, {4, 3, "All", 5964, 1944, 2340},
    {6, 5, "Plots", 2472, 3144, 3540}, {7, 6, "Actors", 3636, 3144, 3540},
    {8, 8, "Memo", 4812, 3144, 3540},
};
// The labels of toggles 6, 7 and 8, listed because their numbers follow no fixed offset from the
// toggles'.
constexpr int k_field_labels[] = {5, 6, 8};

} // namespace

Options_Small::Options_Small(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Options_Small"));
    setModal(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));
    setStyleSheet(QStringLiteral("Options_Small { background: #E0E0E0; }"));

    Shape1 = new ShapeBox(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->Set_BorderStyle(0);
    Place_Twips(Shape1, 720, 1824, 6096, 2052);

    auto make_label = [this](int index, const QString &caption) {
        auto *l = new ZelLabel(this);
        l->setObjectName(QStringLiteral("ZelLabel1_%1").arg(index));
        l->Set_FontName(QStringLiteral("Verdana"));
        l->Set_FontSize(9);
        l->Set_FontBold(true);
        l->Set_ForeColor(0);
        l->Set_ShadowColor(0xFFFFFF);
        l->Set_ShadowType(2);
        l->Set_AutoSize(true);
        l->Set_Caption(caption);
        ZelLabel1[size_t(index)] = l;
        return l;
    };
    for (const Toggle_Place &p : k_places) {
        auto *t = new ZELToggle(this);
        t->setObjectName(QStringLiteral("ZELToggle1_%1").arg(p.toggle));
        Place_Twips(t, p.left, p.top, 420, 420);
        ZELToggle1[size_t(p.toggle)] = t;
        connect(t, &ZELToggle::Click, this, [this, i = p.toggle] { ZELToggle1_Click(i); });
        ZelLabel *l = make_label(p.label, QString::fromLatin1(p.caption));
        // Each caption stands centred under its toggle.
        const double w = Pixels_To_Twips(l->sizeHint().width());
        // 210 is half the toggle's width of 420. For "Films" at 1128 with a caption 600 wide, the
        // label starts at 1128 + 210 - 300 = 1038, and both are centred on 1338. The width is
        // measured after make_label has set font and caption, as it depends on both.
        Place_Twips(l, p.left + 210 - w / 2, p.label_top, w, 300);
    }
    ZelLabel *heading = make_label(4, QStringLiteral("Show ONLY :"));
    heading->Set_ForeColor(k_red);
    Place_Twips(heading, 3168, 2904, Pixels_To_Twips(heading->sizeHint().width()), 300);

    auto make_button = [this](const QString &name, const QString &text, double left) {
        auto *b = new ZelButton(this);
        b->setObjectName(name);
        b->Set_Text(text);
        b->Set_FontName(QStringLiteral("Verdana"));
        b->Set_FontSize(11.4f);
        b->Set_FontBold(true);
        Place_Twips(b, left, 4272, 1596, 396);
        return b;
    };
    MBX2 = make_button(QStringLiteral("MBX2"), QStringLiteral("&Cancel"), 2208);
    MBX1 = make_button(QStringLiteral("MBX1"), QStringLiteral("&Show"), 3852);
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });
    // Cancel acts as the button goes down, while Show waits for the release.
    connect(MBX2, &ZelButton::MouseDown, this, [this] { MBX2_MouseDown(); });

    qApp->installEventFilter(this);

    // Load.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    // G_Kind is "OPT" only while the dialog is dressed and titled. It must be put back before the
    // constructor ends, as the rest of the program reads the collection's kind from it.
    const QString kind = G_Kind;
    G_Kind = QStringLiteral("OPT");
    // Empty means that no medium is chosen yet, which is what Show tests first.
    G_Answer.clear();
    // Chosen toggles wear the star, as in set-up.
    Dress_Dialog(this, 35, {.chosen_at_one = true});
    int title_size = 36;
    Draw_Title(this, title_size, QStringLiteral("List Only the Following"),
               Round_Even_Int(700 * G_Scale_Y));
    Reset_Borders(this);
    G_Kind = kind;
    // G_Field_Show is not reset here. Show needs a medium, and the click that chooses one works
    // the field out anew from the toggles.
    for (int i = 0; i <= 8; ++i)
        set_chosen(i, false);
}

bool Options_Small::chosen(int index) const
{
    return ZELToggle1[size_t(index)]->Value() == 1;
}

void Options_Small::set_chosen(int index, bool on)
{
    ZELToggle1[size_t(index)]->Set_Value(on ? 1 : 0);
}

void Options_Small::ZELToggle1_Click(int index)
{
    if (index <= 5) {
        // Media behave like radio buttons: a click on the chosen one leaves it chosen, so once
        // picked, a medium can be changed but not cleared.
        for (int i = 0; i <= 5; ++i)
            set_chosen(i, i == index);
        G_Answer = QString::number(index);
        // Music disables the field toggles and greys their labels and heading, but does not clear
        // a chosen field, so the choice returns with another medium.
        const bool music = index == k_music;
        for (int i = 6; i <= 8; ++i)
            ZELToggle1[size_t(i)]->Set_Enabled(!music);
        ZelLabel1[4]->Set_ForeColor(music ? k_grey : k_red);
        for (int l : k_field_labels)
            ZelLabel1[size_t(l)]->Set_ForeColor(music ? k_grey : 0);
        // The report shows the field the screen shows as chosen.
        G_Field_Show = music ? 8 : 0;
        if (!music)
            for (int i = 6; i <= 8; ++i)
                if (chosen(i))
                    G_Field_Show = i;
        return;
    }
    // One field at most: a click chooses the field alone, a click on the
    // chosen one leaves none.
    const bool now_on = chosen(index);
    for (int i = 6; i <= 8; ++i)
        set_chosen(i, false);
    set_chosen(index, now_on);
    // 0 stands for no field, which Show refuses unless the medium is Music.
    G_Field_Show = now_on ? index : 0;
}

void Options_Small::MBX1_MouseUp()
{
    if (G_Answer.isEmpty()) {
        tell(QStringLiteral("Please select a display option"));
        return;
    }
    if (G_Answer == QLatin1String("1") || G_Field_Show != 0) {
        // The busy pointer is left on as the dialog closes, to cover the work that follows.
        Busy_Pointer();
        accept();
        return;
    }
    tell(QStringLiteral("Please select a field display option"));
}

// The message box answers in G_Answer too; the chosen medium must outlive it.
void Options_Small::tell(const QString &message)
{
    // Before any choice the saved value is empty. Putting it back keeps the box's answer from
    // passing for a medium at the next Show.
    const QString medium = G_Answer;
    Show_Msg(this, message, 0, 1);
    G_Answer = medium;
}

void Options_Small::MBX2_MouseDown()
{
    // "10" lies outside the media numbers 0 to 5, so a cancelled dialog can be told from a chosen
    // medium.
    G_Answer = QStringLiteral("10");
    reject();
}

void Options_Small::showEvent(QShowEvent *event)
{
    Default_Pointer();
    QDialog::showEvent(event);
}

bool Options_Small::eventFilter(QObject *watched, QEvent *event)
{
    // Keys typed in other windows, such as the message box shown by tell, are left to those
    // windows.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget *>(watched)->window() != this || !isVisible())
        return QDialog::eventFilter(watched, event);
    // Enter and Esc are each listed twice: with the flag false they are bound to an empty action,
    // with it true they show or cancel. The empty entries matter, since QDialog's own Esc would
    // reject without setting G_Answer to "10".
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter and Esc alone do nothing here.
    return Help_Keys::Take_Key(this, key, k_help_topic, k_keys_page,
                               {
                                   {Qt::Key_Return, false, [] {}},
                                   {Qt::Key_Enter, false, [] {}},
                                   {Qt::Key_Escape, false, [] {}},
                                   {Qt::Key_S, true, [this] { MBX1_MouseUp(); }},
                                   {Qt::Key_Return, true, [this] { MBX1_MouseUp(); }},
                                   {Qt::Key_Enter, true, [this] { MBX1_MouseUp(); }},
                                   {Qt::Key_C, true, [this] { MBX2_MouseDown(); }},
                                   {Qt::Key_Escape, true, [this] { MBX2_MouseDown(); }},
                               });
}

void Show_Options_Small(QWidget *owner)
{
    Options_Small box(owner);
    // The result of exec() is dropped, so a caller learns the outcome from G_Answer and
    // G_Field_Show after this returns.
    box.exec();
}
