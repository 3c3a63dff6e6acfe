/*
 * Runs a frameless message box whose layouts come from one table, k_layouts. Form_Load dresses the
 * box, fits it to the message and applies the row chosen by D_Typ, so the message, layout and icon
 * must be set before it runs. Clicks and Ctrl+letter meet in MBX1_MouseUp; with Enter and Esc they
 * end in answer_and_close, which leaves the result in the global G_Answer and closes the box. The
 * timer either closes the box or moves the progress bar. A modeless box is shared through
 * g_modeless until Unload_Dialog destroys it.
 */
#include "dressing/dialog.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/emblem.h"
#include "dressing/title_banner.h"
#include "dressing/dialog_art.h"
#include "dressing/help_keys.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "dressing/res.h"
#include "platform/persistent_canvas.h"
#include "platform/twips.h"
#include "platform/values.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

// A QPointer turns null by itself when the box is destroyed elsewhere, for example along with its
// owner window, so Dialog_Form() never hands out a dangling pointer.
QPointer<Dialog> g_modeless;

// The designed form and controls, in twips.
constexpr double k_form_w = 6684;
constexpr double k_form_h = 4908;
constexpr QRectF k_image1(2400, 1428, 1812, 972);
constexpr double k_image1_2_top = 1440;
constexpr QRectF k_label(168, 2508, 6336, 1536);
constexpr QRectF k_track(1188, 3732, 4000, 192);
constexpr QRectF k_bar(-3708, 0, 5000, 204);
constexpr double k_button_top = 4224;
constexpr double k_button_w = 1596;
constexpr double k_button_h = 396;
// This array, the three after it, MBX1 and Layout_Rule::places share one index: 0 OK, 1 Cancel, 2
// Yes, 3 No. A click on index 2 writes "1", so a change of order in one must be made in all.
constexpr std::array<double, 4> k_button_left = {432, 1440, 3048, 4236};
constexpr std::array<const char *, 4> k_captions = {"&OK", "&Cancel", "&Yes", "&No"};
constexpr std::array<const char *, 4> k_button_answer = {"4", "2", "1", "3"};
constexpr std::array<Qt::Key, 4> k_ctrl_keys = {Qt::Key_O, Qt::Key_C, Qt::Key_Y, Qt::Key_N};
constexpr quint32 k_back_colour = 0xC0FFFF; // &HBBGGRR
constexpr quint32 k_white = 0xFFFFFF;
constexpr int k_help_topic = 11;
constexpr int k_keys_page = 14;

enum Slot { Hidden, Left, Centre, Right };
enum class Tick { Ignore, Close, Progress };

// One layout: the slot of each button (OK, Cancel, Yes, No), the answer that
// Enter and Esc write before closing ("" closes leaving G_Answer as it is),
// and what the timer's tick does.
struct Layout_Rule {
    std::array<Slot, 4> places;
    const char *enter;
    const char *esc;
    Tick tick;
    bool modal;
};

// Row n - 1 holds layout n. Rows 5 to 8 have empty answers, so Enter or Esc there closes the box
// without writing one, even in layout 7, which shows Yes and No.
constexpr std::array<Layout_Rule, 8> k_layouts = {{
    {{Centre, Hidden, Hidden, Hidden}, "4", "", Tick::Ignore, true},
    {{Right, Left, Hidden, Hidden}, "4", "2", Tick::Ignore, true},
    {{Hidden, Hidden, Left, Right}, "1", "3", Tick::Ignore, true},
    {{Hidden, Left, Centre, Right}, "1", "2", Tick::Ignore, true},
    {{Hidden, Hidden, Hidden, Hidden}, "", "", Tick::Close, true},
    {{Hidden, Hidden, Hidden, Hidden}, "", "", Tick::Ignore, false},
    {{Hidden, Hidden, Left, Right}, "", "", Tick::Ignore, false},
    {{Hidden, Hidden, Hidden, Hidden}, "", "", Tick::Progress, false},
}};

// The rule of a layout; nullptr for one outside the table, whose buttons
// keep their designed places.
const Layout_Rule *layout_rule(int typ)
{
    return typ >= 1 && typ <= int(k_layouts.size()) ? &k_layouts[size_t(typ - 1)] : nullptr;
}

QFont designed_font(const char *family, double points)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

QColor bgr(quint32 value)
{
    // The low byte is red: 0xC0FFFF gives red 255, green 255, blue 192, a pale yellow. Read as
    // ordinary RGB it would swap red and blue.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

void Default_Pointer()
{
    // Qt keeps override cursors on a stack, so a single restore would uncover an earlier wait
    // pointer when two were set.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

Dialog *Dialog_Form()
{
    return g_modeless.data();
}

void Set_Modeless_Dialog(Dialog *box)
{
    g_modeless = box;
}

void Unload_Dialog()
{
    if (Dialog *d = g_modeless.data()) {
        // Cleared before closing, so code that runs during the close finds no modeless box and a
        // nested call does nothing. The box is deleted at once; pointers got earlier from
        // Dialog_Form() are dead afterwards.
        g_modeless.clear();
        d->close();
        delete d;
    }
}

Dialog::Dialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Dialog"));
    setFont(designed_font("Arial", 12));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgr(k_back_colour));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(Twips_To_Pixels(k_form_w), Twips_To_Pixels(k_form_h));

    for (size_t i = 0; i < Image1.size(); ++i) {
        QLabel *img = new QLabel(this);
        img->setObjectName(QStringLiteral("Image1_%1").arg(i));
        img->setScaledContents(true);
        img->setPixmap(Dialog_Sign_Picture(int(i)));
        QRectF r = k_image1;
        // The question sign sits 12 twips lower than the others, 1440 against 1428.
        if (i == 2)
            r.moveTop(k_image1_2_top);
        Place_Twips(img, r);
        img->hide();
        Image1[i] = img;
    }

    ZelLabel1 = new ZelLabel(this);
    ZelLabel1->setObjectName(QStringLiteral("ZelLabel1"));
    ZelLabel1->Set_AutoSize(false);
    ZelLabel1->Set_Alignment(2);
    ZelLabel1->Set_FontName(QStringLiteral("Verdana"));
    ZelLabel1->Set_FontSize(9.6f);
    ZelLabel1->Set_FontBold(true);
    Place_Twips(ZelLabel1, k_label);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette track_pal = Picture1->palette();
    track_pal.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Base));
    Picture1->setPalette(track_pal);
    track_ = k_track;
    Place_Twips(Picture1, track_);
    Picture1->hide();
    // As a child of the track the bar is clipped to it, so it can be far wider than the track and
    // hang out on the left unseen.
    Image2 = new QLabel(Picture1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    Image2->setPixmap(Progress_Bar_Picture());
    image2_left_ = k_bar.left();
    bar_width_ = k_bar.width();
    bar_height_ = k_bar.height();
    Set_Image2_Left(image2_left_);

    for (size_t i = 0; i < MBX1.size(); ++i) {
        ZelButton *b = new ZelButton(this);
        b->setObjectName(QStringLiteral("MBX1_%1").arg(i));
        b->Set_Text(QString::fromLatin1(k_captions[i]));
        b->Set_FontName(QStringLiteral("Verdana"));
        b->Set_FontSize(11.4f);
        b->Set_FontBold(true);
        b->Set_TextShadow(3);
        b->Set_ShadowColor(k_white);
        b->Set_Border(i == 0 ? 0 : 1);
        Place_Twips(b, QRectF(k_button_left[i], k_button_top, k_button_w, k_button_h));
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        connect(b, &ZelButton::MouseUp, this, [this, i] { MBX1_MouseUp(int(i)); });
        MBX1[i] = b;
    }

    Timer1 = new QTimer(this);
    Timer1->setInterval(G_Stand_Ins.dialog_close_ms);
    connect(Timer1, &QTimer::timeout, this, &Dialog::Timer1_Timer);
}

Dialog::~Dialog() = default;

// The dressing of a dialog: the rounded window, the window shadow, the
// scheme's frame and button faces, and the "Tavro" title banner.
void Dialog::dress_dialog()
{
    // Runs in each Form_Load and again from grow_to_message when the box grows, so any step added
    // here must bear repeating.
    Dress_Dialog(this);
    int size = 32;
    Draw_Title(this, size, QStringLiteral("Tavro"), Round_Even_Int(600 * G_Scale_Y));
    // The box stays above the program's full-screen forms.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void Dialog::Form_Load()
{
    // Scaling comes first because the later steps measure the real widget sizes to fit the text,
    // centre the track and space the buttons.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    Default_Pointer();
    dress_dialog();

    G_Answer = QStringLiteral("0");

    // Short messages start one line lower.
    QString msg = D_Msg;
    // "Saved" has no line break and becomes a blank line plus "Saved"; a text with two breaks
    // stays as it is. This must precede grow_to_message, since the added line counts towards the
    // height.
    if (msg.count(QLatin1String("\r\n")) < 2)
        msg.prepend(QLatin1String("\r\n"));
    ZelLabel1->Set_AutoSize(false);
    ZelLabel1->Set_Caption(msg);
    grow_to_message();
    // Follows grow_to_message because it takes the track's vertical place from Picture1, which may
    // just have moved down.
    lay_out_track();

    // The hover frames start off.
    Reset_Borders(this);

    // The key handler and the timer look D_Typ up again while the box is up, so changing it after
    // this point changes what Enter, Esc and the ticks do, but not the buttons on show.
    const Layout_Rule *rule = layout_rule(D_Typ);
    place_buttons();
    if (rule && rule->tick == Tick::Close) {
        Timer1->setInterval(G_Stand_Ins.dialog_close_ms);
        Timer1->start();
    } else if (rule && rule->tick == Tick::Progress) {
        Picture1->show();
        Set_Image2_Left(-bar_width_);
        // Two hundred ticks fill the track: at 4248 twips wide each tick moves the bar 21.24. It
        // needs the width set by lay_out_track.
        step_ = track_.width() / 200;
        ticks_ = 0;
        Timer1->setInterval(G_Stand_Ins.progress_tick_ms);
        Timer1->start();
    }

    for (QLabel *img : Image1)
        img->hide();
    if (D_Icon >= 0 && D_Icon < int(Image1.size()))
        Image1[size_t(D_Icon)]->show();
    // The icon lasts for one load: 5 is outside Image1, so loading again without setting D_Icon
    // shows no sign.
    D_Icon = 5;

    // The form sees every key before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    update();
}

void Dialog::grow_to_message()
{
    // Measured in the label's dressed font, so the box is dressed first.
    int extra = Twips_To_Pixels(ZelLabel1->Height_For_Width(Pixels_To_Twips(ZelLabel1->width()))) -
                ZelLabel1->height();
    // The growth stops at the screen's usable height: a box 800 pixels tall that wants 300 more on
    // 1040 usable pixels gets 240. A result of zero or less leaves the designed size.
    if (const QScreen *s = screen())
        extra = qMin(extra, s->availableGeometry().height() - height());
    if (extra <= 0)
        return;
    // The text grows downwards; the track and the buttons keep their place
    // below it.
    resize(width(), height() + extra);
    ZelLabel1->resize(ZelLabel1->width(), ZelLabel1->height() + extra);
    Picture1->move(Picture1->x(), Picture1->y() + extra);
    for (ZelButton *b : MBX1)
        b->move(b->x(), b->y() + extra);
    ZelLabel1->Set_Caption(ZelLabel1->Caption());
    // The frame, the rounded outline and the banner are drawn anew for the
    // new size.
    persistentCanvas::clear(this, Qt::white);
    dress_dialog();
}

void Dialog::lay_out_track()
{
    const double h = 192 * G_Scale_Y;
    const double w = 4248 * G_Scale_Y;
    track_ = QRectF((Pixels_To_Twips(width()) - w) / 2, Pixels_To_Twips(Picture1->y()), w, h);
    Place_Twips(Picture1, track_);
    bar_height_ = h - 30 * G_Scale_Y;
    // Three tracks wide, the bar still covers the whole track after its right end has passed the
    // track's end.
    bar_width_ = 3 * w;
    Set_Image2_Left(-bar_width_);
}

void Dialog::place_buttons()
{
    const Layout_Rule *rule = layout_rule(D_Typ);
    // Example in twips, before pixel rounding: a button of 1596 gives a pitch of 1602. On a form
    // 6684 wide, centre is 3342 - 801 = 2541, left 833 and right 4243, which leaves gaps of 112
    // and 106 between the buttons.
    const int pitch = Round_Even_Int(Pixels_To_Twips(MBX1[0]->width()) + 6);
    const int centre = Round_Even_Int(Pixels_To_Twips(width()) / 2 - pitch / 2.0);
    const int left = centre - pitch - 106;
    const int right = centre + pitch + 100;
    for (size_t i = 0; i < MBX1.size(); ++i) {
        ZelButton *b = MBX1[i];
        if (!rule) {
            b->show();
            continue;
        }
        const Slot slot = rule->places[i];
        // Hidden buttons also get the right-hand place, which does no harm because setVisible
        // hides them.
        const int x = slot == Left ? left : slot == Centre ? centre : right;
        b->move(Twips_To_Pixels(x), b->y());
        b->setVisible(slot != Hidden);
    }
}

void Dialog::Set_Image2_Left(double twips)
{
    image2_left_ = twips;
    // Placed by its two ends, so that its right end stands exactly where the
    // fraction done puts it.
    const int left = Twips_To_Pixels(twips);
    // Rounding the left edge and the width separately could put the right end a pixel off, so the
    // width is the difference of two rounded ends.
    Image2->setGeometry(left, 0, Twips_To_Pixels(twips + bar_width_) - left,
                        Twips_To_Pixels(bar_height_));
}

void Dialog::Show_Progress(double fraction)
{
    Picture1->show();
    // With a track of 4248 and a bar of 12744, fraction 0.5 puts the left edge at -10620 and so
    // the right end at 2124, half way.
    Set_Image2_Left(fraction * Picture1_Width() - Image2_Width());
}

void Dialog::Timer1_Timer()
{
    const Layout_Rule *rule = layout_rule(D_Typ);
    if (!rule)
        return;
    if (rule->tick == Tick::Close) {
        close();
    } else if (rule->tick == Tick::Progress) {
        ++ticks_;
        // Computed from the tick count rather than added to the last position, so a place set
        // through Show_Progress is overwritten at the next tick.
        Set_Image2_Left(ticks_ * step_ - bar_width_);
    }
}

void Dialog::MBX1_MouseUp(int index)
{
    if (index >= 0 && index < int(k_button_answer.size()))
        answer_and_close(QString::fromLatin1(k_button_answer[size_t(index)]));
}

void Dialog::answer_and_close(const QString &answer)
{
    // An empty answer keeps what G_Answer holds, which is the "0" from Form_Load unless something
    // wrote to it since.
    if (!answer.isEmpty())
        G_Answer = answer;
    close();
}

bool Dialog::handle_key(QKeyEvent *event)
{
    // Enter on the numeric pad arrives with the keypad modifier, which would otherwise fail the
    // test for no modifiers.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (mods == Qt::NoModifier) {
        const Layout_Rule *rule = layout_rule(D_Typ);
        switch (key) {
        case Qt::Key_F1:
            Help_Keys::Show_Help(this, k_help_topic);
            return true;
        case Qt::Key_F4:
            Help_Keys::Show_Keys(this, k_keys_page);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            answer_and_close(QString::fromLatin1(rule ? rule->enter : ""));
            return true;
        case Qt::Key_Escape:
            answer_and_close(QString::fromLatin1(rule ? rule->esc : ""));
            return true;
        default:
            return false;
        }
    }
    if (mods == Qt::ControlModifier) {
        // Only a button on show answers to its letter, so a box can never
        // return an answer it did not offer.
        for (size_t i = 0; i < k_ctrl_keys.size(); ++i)
            if (key == k_ctrl_keys[i] && MBX1[i]->isVisibleTo(this)) {
                MBX1_MouseUp(int(i));
                return true;
            }
    }
    return false;
}

bool Dialog::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the key here, so a focused button cannot act on Enter as well.
    if (event->type() == QEvent::KeyPress && handle_key(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    // Never the toolkit's own Esc and Enter handling: the layout decides.
    if (!handle_key(event))
        event->ignore();
}

void Dialog::closeEvent(QCloseEvent *event)
{
    Default_Pointer();
    // The timer repeats, so without this a closed box would go on receiving ticks.
    Timer1->stop();
    QDialog::closeEvent(event);
}

void Dialog::showEvent(QShowEvent *event)
{
    if (QScreen *s = screen()) {
        // Centring waits until the box is shown, when Form_Load has settled its final height.
        const QRect area = s->geometry();
        move(area.center() - rect().center());
    }
    Default_Pointer();
    QDialog::showEvent(event);
}
