#include "shell/start.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "dressing/apply_schema.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/messages.h"
#include "dressing/title_banner.h"
#include "platform/form_controls.h"
#include "platform/settings.h"
#include "platform/busy_pointer.h"
#include "store/state/menu_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "shell/instance.h"
#include "shell/menu_icons.h"
#include "shell/open_forms.h"
#include "store/state/handovers.h"
#include "shell/online.h"
#include "dressing/res.h"
#include "shell/record_mail.h"
#include "shell/splash.h"
#include "shell/start_data.h"
#include "shell/start_up.h"
#include "platform/twips.h"
#include "shell/version_check.h"
#include "platform/values.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>

const std::array<Menu_Button_Def, 18> k_menu_defs{{
    {"&Help", 8505, 270, 660, 620, 'H', "MAIN", true},
    {"Set &Up", 10995, 675, 550, 550, 'U', "SET", false},
    {"Con&tacts", 6000, 675, 500, 540, 'T', "ADR", true},
    {"&Antiques", 495, 7065, 540, 540, 'A', "A", false},
    {"A&rt", 495, 5145, 700, 540, 'R', "R", false},
    {"&Coins", 13500, 10575, 960, 480, 'C', "C", false},
    {"Curre&ncy", 15495, 8895, 960, 480, 'N', "N", false},
    {"&Stamps", 10995, 11520, 500, 600, 'S', "S", false},
    {"&Books", 16500, 7065, 650, 540, 'B', "B", false},
    {"&Videos", 16500, 5145, 960, 480, 'V', "V", false},
    {"E&xit", 8505, 11925, 480, 480, 'X', "", false},
    {"&Photos", 15495, 3300, 800, 540, 'P', "P", false},
    {"Slide Sho&w", 13500, 1620, 600, 500, 'W', "MAIN", false},
    {"Appo&intments", 3495, 1620, 700, 600, 'I', "APP", false},
    {"&Maps", 6000, 11520, 700, 600, 'M', "M", false},
    {"C&eramics", 1500, 8895, 540, 540, 'E', "E", false},
    {"Carniva&l Glass", 3495, 10575, 540, 540, 'L', "K", false},
    {"M&y Collecton", 1500, 3300, 480, 480, 'Y', "MY", false},
}};

namespace {

constexpr int k_button_width = 1995;
constexpr int k_button_height = 1500;

struct Banner {
    const char *caption;
    int top;
};
constexpr Banner k_banners[] = {{"The", 4000}, {"Vantrel's", 6000}, {"Tavro", 8000}};

int px(double twips)
{
    return Twips_To_Pixels(twips);
}

QFont verdana(double points)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

} // namespace

Start::Start(QWidget *parent) : QWidget(parent), reminders_(this)
{
    setObjectName(QStringLiteral("Start"));
    setWindowTitle(QStringLiteral("Tavro"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xFF)); // &H00FFFFC0
    setPalette(pal);
    setAutoFillBackground(true);

    ImageF = new ImageBox(this);
    ImageF->setObjectName(QStringLiteral("ImageF"));
    Image2 = new ImageBox(this);
    Image2->setObjectName(QStringLiteral("Image2"));

    for (int i = 0; i < int(k_menu_defs.size()); ++i) {
        auto *b = new ZelButton(this);
        b->setObjectName(QStringLiteral("MBX1"));
        b->setProperty("Index", i);
        b->Set_Text(QString::fromLatin1(k_menu_defs[size_t(i)].caption));
        b->Set_TType(QStringLiteral("49"));
        b->Set_TAlignH(QStringLiteral("0.9"));
        b->Set_TextShadow(i == 4 ? 3 : 1);
        b->Set_ShadowColor(0xFFFFFF);
        b->Set_IconPicture(QPixmap::fromImage(Menu_Icon(i)));
        b->Set_IconVisible(true);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        connect(b, &ZelButton::MouseUp, this, [this, i] { MBX1_MouseUp(i); });
        connect(b, &ZelButton::MouseMove, this, [this, i] { MBX1_MouseMove(i); });
        buttons_[size_t(i)] = b;
    }

    UC = new ZelLabel(this);
    UC->setObjectName(QStringLiteral("UC"));
    UC->Set_Alignment(2);
    UC->Set_ShadowType(3);
    UC->installEventFilter(this);
    place_as_designed();

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this,
            [this] { Timer1_Timer(QDateTime::currentDateTime()); });
    Refresh_Buttons();
    G_Main_Menu = this;
}

Start::~Start()
{
    if (G_Main_Menu == this)
        G_Main_Menu = nullptr;
}

bool Start::Form_Load(int *exit_code)
{
    // The hourglass stays until the menu is first activated.
    Busy_Pointer();
    // A second copy, a screen that is too small: the program ends here.
    if (!Start_Up(exit_code))
        return false;
    Timer1.start();

    G_Update_Check = settings::boolValue(QStringLiteral("Update"), QStringLiteral("A"), false);
    G_Update_Dial = settings::boolValue(QStringLiteral("UpdateD"), QStringLiteral("A"), false);
    Startup_Version_Check(this, Is_Online);

    // The start-up password form ends the program itself on a wrong password.
    if (G_Use_Pass)
        if (const Handovers::Opener ask = G_Handovers.start_password)
            ask(this);

    Draw_Menu();
    {
        // What an import cut short by the program's end left half done is
        // settled while the splash shows (it may read large collections),
        // once the folder is this copy's and before any form is offered.
        Record_Mail_Settling settling;
        Splash::Show_Splash(this);
        settling.Finish();
    }

    Refresh_Buttons();
    fit_to_screen();
    show();
    raise();
    activateWindow();
    Reset_Borders(this);

    Get_Notes(this);
    reminders_.Start(QDateTime::currentDateTime());
    G_Kind = QStringLiteral("MAIN");
    show_introduction();
    return true;
}

void Start::Get_StartData()
{
    ::Get_StartData();
}

// The menu as designed for the 1280 by 960 screen: places, fonts and icons.
// Drawing the menu starts from here every time, so scaling it again (set-up
// redraws the menu at each Quit) gives the same menu, not a larger one.
void Start::place_as_designed()
{
    if (!isVisible())
        setGeometry(0, 0, px(19200), px(14400));
    ImageF->setGeometry(px(15225), px(360), px(3900), px(420));
    Image2->setGeometry(px(4680), px(13470), px(9675), px(330));
    for (int i = 0; i < int(k_menu_defs.size()); ++i) {
        const Menu_Button_Def &d = k_menu_defs[size_t(i)];
        ZelButton *b = buttons_[size_t(i)];
        b->setGeometry(px(d.left), px(d.top), px(k_button_width), px(k_button_height));
        b->setFont(QFont()); // the form's again, for scaling to start from
        b->Set_Font(verdana(9.6));
        b->Set_iconWidth(d.icon_width);
        b->Set_iconHeight(d.icon_height);
        b->Set_IconTop(i == 0 ? 460 : 500);
    }
    UC->setGeometry(px(15330), px(420), px(3675), px(300));
    UC->setFont(QFont());
    UC->Set_Font(verdana(9));
}

void Start::Draw_Menu()
{
    place_as_designed();
    for (ZelButton *b : buttons_) {
        b->Set_iconHeight(Round_Even_Int(b->iconHeight() * G_Scale_Y));
        b->Set_iconWidth(Round_Even_Int(b->iconWidth() * G_Scale_X));
        b->Set_IconTop(Round_Even_Int(b->IconTop() * G_Scale_Y));
    }
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    G_Kind = QStringLiteral("MAIN");
    // The menu's own pictures and button faces, and no emblem over its banners.
    Apply_Schema(this, false, {.emblem = k_no_emblem, .menu_faces = true});
    for (const Banner &banner : k_banners) {
        int size = 72;
        Draw_Title(this, size, QString::fromLatin1(banner.caption),
                   Round_Even_Int(banner.top * G_Scale_Y));
    }
    UC->Set_ForeColor(0x000000);
    UC->Set_ShadowColor(0xFFFFFF);
    UC->resize(UC->width(), px(300));
    UC->Set_FontSize(float(9 * G_Scale_Y));
    UC->Set_Caption(Clock_Text(QDateTime::currentDateTime()));
}

void Start::Refresh_Buttons()
{
    for (int i = 0; i < int(buttons_.size()); ++i) {
        bool can_open = bool(G_Handovers.menu[size_t(i)]);
        if (i == int(Menu_Button::Help))
            can_open = bool(G_Handovers.help);
        else if (i == int(Menu_Button::Exit))
            can_open = true;
        if (buttons_[size_t(i)]->Disabled() == can_open)
            buttons_[size_t(i)]->Set_Disabled(!can_open);
    }
}

void Start::show_introduction()
{
    G_New_User = settings::boolValue(QStringLiteral("init"), QStringLiteral("NU"), false);
    // With no help viewer registered (the menu wiring registers it) the mark
    // stays, so the introduction still shows once on a start that has one.
    if (!G_New_User || !G_Handovers.help)
        return;
    Help_Keys::Show_Help(this, 26);
    settings::setValue(QStringLiteral("init"), QStringLiteral("NU"), QStringLiteral("False"));
}

void Start::MBX1_MouseUp(int index)
{
    if (index < 0 || index >= int(k_menu_defs.size()))
        return;
    if (MBX1(index)->Disabled())
        return;
    // The form or box that opens next puts the normal pointer back.
    Busy_Pointer();
    if (index == int(Menu_Button::Exit)) {
        exit_question();
        return;
    }
    const Menu_Button_Def &d = k_menu_defs[size_t(index)];
    G_Kind = QString::fromLatin1(d.kind);
    if (index == int(Menu_Button::Help)) {
        Help_Keys::Show_Help(this, 26);
        return;
    }
    if (index == int(Menu_Button::Contacts))
        G_Adr_Menu = true;
    if (index == int(Menu_Button::Slide_Show))
        G_Return_Kind = QStringLiteral("MAIN");
    // A copy, so an opener that registers again does not pull itself away.
    if (const Handovers::Opener open = G_Handovers.menu[size_t(index)])
        open(this);
}

void Start::exit_question()
{
    Show_Msg(this, QStringLiteral("Do you wish to minimise this program ?"), 2, 4);
    if (G_Answer == QLatin1String("1")) {
        End_Program(false);
        showMinimized();
    } else if (G_Answer == QLatin1String("3")) {
        // Ending at once runs no form's close handler: every open form goes
        // through its own Quit first, and one the user goes back to keeps
        // the program running.
        if (Close_Open_Forms(this))
            End_Program(true);
    }
    // Cancel, or the box closed without an answer: the menu stays.
}

void Start::MBX1_MouseMove(int index)
{
    for (ZelButton *b : buttons_)
        b->Set_Border(0);
    MBX1(index)->Set_Border(1);
}

void Start::mouseMoveEvent(QMouseEvent *event)
{
    // The task bar is the desktop's own here and is left alone; leaving the
    // buttons takes the hover mark away.
    Reset_Borders(this);
    QWidget::mouseMoveEvent(event);
}

bool Start::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z) {
        for (int i = 0; i < int(k_menu_defs.size()); ++i) {
            if (k_menu_defs[size_t(i)].ctrl == char('A' + (key - Qt::Key_A))) {
                MBX1_MouseUp(i);
                return true;
            }
        }
        return false;
    }
    if (mods != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_F1:
        Help_Keys::Show_Help(this, 7);
        return true;
    case Qt::Key_F4:
        Help_Keys::Show_Keys(this, 45);
        return true;
    case Qt::Key_Escape:
        MBX1_MouseUp(int(Menu_Button::Exit));
        return true;
    default:
        return false;
    }
}

bool Start::eventFilter(QObject *watched, QEvent *event)
{
    // The menu sees every key before the control that has the focus.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (Form_KeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Start::keyPressEvent(QKeyEvent *event)
{
    if (Form_KeyDown(event->key(), event->modifiers()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void Start::Timer1_Timer(const QDateTime &now)
{
    UC->Set_Caption(Clock_Text(now));
    reminders_.Tick(now);
}

QString Start::Clock_Text(const QDateTime &now)
{
    return QLocale(QLocale::English).toString(now, QStringLiteral("ddd  dd-MMM-yyyy  HH:mm"));
}

void Start::Form_Activate()
{
    UC->Set_ForeColor(0x000000);
    UC->Set_ShadowColor(0xFFFFFF);
    Normal_Pointer();
}

void Start::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Form_Activate();
    } else if (event->type() == QEvent::WindowStateChange) {
        // Minimised: the desktop as it was found; restored: full screen again.
        if (windowState() & Qt::WindowMinimized)
            End_Program(false);
        else
            fit_to_screen();
    }
}

void Start::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!(windowState() & Qt::WindowMinimized) && isVisible())
        fit_to_screen();
}

void Start::fit_to_screen()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s && geometry() != s->geometry())
        setGeometry(s->geometry());
}

void Start::closeEvent(QCloseEvent *event)
{
    // The menu lives as long as the system; leaving goes through Exit.
    event->ignore();
    exit_question();
}
