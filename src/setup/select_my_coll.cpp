/*
 * Shows a modal form for renaming the fields of the free-form collection and stores the names in
 * the settings section "MyForm". The constructor builds ten label and box pairs from one placement
 * function and fills the boxes from the settings; OK writes all ten back as one batch, and Cancel
 * leaves the settings alone. The box index ties everything together: box_place turns it into a
 * position and key_of into a settings key, so both must change if a box is added. Keys pass
 * through an application-wide event filter to the same handlers as the buttons.
 */
#include "setup/select_my_coll.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "store/state/shell_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRectF>

namespace {

// The designed form and controls, in twips: captions 1 to 4 on the left,
// 5 to 8 on the right, 9 centred below them, the title across the form.
constexpr double k_form_w = 9600;
// These measures are unscaled; in scale mode 2 Scale_Form adapts the finished form.
constexpr double k_form_h = 9000;
constexpr double k_box_w = 2900;
constexpr double k_box_h = 330;
constexpr double k_label_w = 1150;
constexpr double k_first_top = 2100;
constexpr double k_row_step = 600;
constexpr double k_left_label = 300;
constexpr double k_right_label = 4900;
constexpr double k_button_top = 7800;
constexpr double k_button_w = 1392;
constexpr double k_button_h = 336;
constexpr quint32 k_red = 0x0000FF; // &HBBGGRR
constexpr int k_help_topic = 30;
constexpr int k_keys_page = 42;
constexpr int k_title_size = 36;
constexpr double k_title_top = 800;

// Gives the place of the entry box alone; its label takes the k_label_w twips to the left. Box 2
// is at left 1450, top 3300, and box 5 at left 6050, top 2700.
QRectF box_place(int i)
{
    if (i < 4)
        return {k_left_label + k_label_w, k_first_top + i * k_row_step, k_box_w, k_box_h};
    if (i < 8)
        return {k_right_label + k_label_w, k_first_top + (i - 4) * k_row_step, k_box_w, k_box_h};
    // Half a label's width is added so that label and box are centred as a unit: the box starts at
    // 3350 + 575 = 3925, its label at 2775, and the pair ends at 6825, which leaves 2775 on both
    // sides.
    if (i == 8)
        return {(k_form_w - k_box_w) / 2 + k_label_w / 2, k_first_top + 4 * k_row_step, k_box_w,
                k_box_h};
    // The title box runs to the right margin: it starts at 1450, is 7850 wide and ends at 9300,
    // 300 short of the form's edge.
    return {k_left_label + k_label_w, k_first_top + 5 * k_row_step + 150,
            k_form_w - 2 * k_left_label - k_label_w, k_box_h};
}

// The stored keys count from 1 while the boxes count from 0: box 0 is "1", box 8 is "9" and box 9
// is "Title". Changing these would cut the form off from captions already stored.
QString key_of(int i)
{
    return i < 9 ? QString::number(i + 1) : QStringLiteral("Title");
}

} // namespace

SelectMyColl::SelectMyColl(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SelectMyColl"));
    setModal(true);
    // Without tracking, mouseMoveEvent would come only while a button is held down.
    setMouseTracking(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));

    QFont label_font(QStringLiteral("Verdana"));
    label_font.setPointSizeF(9);
    label_font.setBold(true);
    for (int i = 0; i < 10; ++i) {
        const QRectF place = box_place(i);
        auto *label = new ZelLabel(this);
        label->setObjectName(QStringLiteral("Label_%1").arg(i));
        label->Set_Font(label_font);
        label->Set_Caption(i < 9 ? QStringLiteral("Label %1").arg(i + 1) : QStringLiteral("Title"));
        Place_Twips(label, QRectF(place.left() - k_label_w, place.top(), k_label_w, k_box_h));
        Text1[size_t(i)] = new QLineEdit(this);
        Text1[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Place_Twips(Text1[size_t(i)], place);
    }

    auto *instruction = new ZelLabel(this);
    instruction->setObjectName(QStringLiteral("ZelLabel1"));
    instruction->Set_AutoSize(false);
    QFont instruction_font = label_font;
    instruction_font.setPointSizeF(8);
    instruction->Set_Font(instruction_font);
    instruction->Set_ForeColor(k_red);
    instruction->Set_Caption(
        QStringLiteral("Please type the Caption that should replace the current  Field Names"));
    Place_Twips(instruction, QRectF(k_left_label, 7080, k_form_w - 2 * k_left_label, 390));

    // Both buttons differ only in name, caption and left edge. They stand 300 twips either side of
    // the middle, at 3108 and 5100.
    auto button = [this](const QString &name, const QString &caption, double left) {
        auto *b = new ZelButton(this);
        b->setObjectName(name);
        b->Set_Text(caption);
        b->Set_FontName(QStringLiteral("Verdana"));
        b->Set_FontSize(10);
        b->Set_FontBold(true);
        Place_Twips(b, QRectF(left, k_button_top, k_button_w, k_button_h));
        return b;
    };
    MBX2 = button(QStringLiteral("MBX2"), QStringLiteral("&OK"), k_form_w / 2 - k_button_w - 300);
    MBX1 = button(QStringLiteral("MBX1"), QStringLiteral("&Cancel"), k_form_w / 2 + 300);
    connect(MBX2, &ZelButton::MouseUp, this, [this] { MBX2_MouseUp(); });
    connect(MBX1, &ZelButton::MouseUp, this, [this] { MBX1_MouseUp(); });

    // Every key reaches the form first, whichever box has the focus.
    qApp->installEventFilter(this);

    // Scaling comes after the last control has been placed, and before the dressing and the title,
    // whose top is scaled separately.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Dress_Dialog(this, 35);
    int title_size = k_title_size;
    Draw_Title(this, title_size, QStringLiteral("Tavro"), Round_Even_Int(k_title_top * G_Scale_Y));

    // What the store holds: an empty box for a caption never stored.
    for (int i = 0; i < 10; ++i)
        Text1[size_t(i)]->setText(
            settings::value(QStringLiteral("MyForm"), key_of(i),
                            i < 9 ? QString() : QStringLiteral("My Collection")));
    Reset_Borders(this);
}

// The event filter needs no removal here: Qt stops calling a filter object once it is destroyed.
SelectMyColl::~SelectMyColl() = default;

void SelectMyColl::MBX2_MouseUp()
{
    // Must exist before the first setValue, so that the ten values are held together until commit
    // and no mix of old and new captions is stored. An emptied box is stored as an empty text.
    settings::Batch batch;
    for (int i = 0; i < 10; ++i)
        settings::setValue(QStringLiteral("MyForm"), key_of(i), Text1[size_t(i)]->text());
    // The design could not be stored: the user is told, and the form stays
    // open with what was typed.
    if (!Settings_Saved(this, batch.commit()))
        return;
    accept();
}

void SelectMyColl::MBX1_MouseUp()
{
    reject();
}

bool SelectMyColl::form_key(QKeyEvent *event)
{
    // Up and Down move the focus back and forward through the boxes and buttons; the remaining
    // entries call the button handlers, so a key and a click have the same effect.
    return Help_Keys::Take_Key(this, event, k_help_topic, k_keys_page,
                               {
                                   {Qt::Key_Up, false, [this] { focusNextPrevChild(false); }},
                                   {Qt::Key_Down, false, [this] { focusNextPrevChild(true); }},
                                   {Qt::Key_Return, false, [this] { MBX2_MouseUp(); }},
                                   {Qt::Key_Enter, false, [this] { MBX2_MouseUp(); }},
                                   {Qt::Key_Escape, false, [this] { MBX1_MouseUp(); }},
                                   {Qt::Key_O, true, [this] { MBX2_MouseUp(); }},
                                   {Qt::Key_C, true, [this] { MBX1_MouseUp(); }},
                               });
}

bool SelectMyColl::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the events of the whole application. The isWidgetType test must come before
    // the cast, and the window test leaves keys typed in a message box or another form alone.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this && isVisible())
        return form_key(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void SelectMyColl::mouseMoveEvent(QMouseEvent *event)
{
    // Takes the highlight borders back when the mouse moves over the bare form.
    Reset_Borders(this);
    QDialog::mouseMoveEvent(event);
}

void Show_Select_My_Coll(QWidget *owner)
{
    // exec returns once the form is closed. Its result is dropped, so the caller has to read the
    // settings again to learn of new captions.
    SelectMyColl designer(owner);
    designer.exec();
}
