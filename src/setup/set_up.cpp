/*
 * Runs the set-up window: it lays out the path boxes, alignment toggles and menus, fills them from
 * the stored settings and writes choices back. The state lies in the G_ globals that the choosers
 * and the rest of the program share, so several calls pass their input and answer through
 * G_Folder, G_Answer and the like. A "Select" button changes its global at once but the store
 * waits for Quit; menu choices and toggles are stored at the click. Quit keeps what the boxes
 * show, Escape puts back the values in before_, and both stay open when the data folder cannot be
 * changed.
 */
#include "setup/set_up.h"

#include "controls/zel_button.h"
#include "controls/zel_label.h"
#include "controls/zel_toggle.h"
#include "dressing/apply_schema.h"
#include "dressing/dialog.h"
#include "dressing/emblem.h"
#include "dressing/help_keys.h"
#include "dressing/menu_colours.h"
#include "dressing/messages.h"
#include "dressing/picture_stores.h"
#include "dressing/res.h"
#include "dressing/title_banner.h"
#include "platform/safe_file.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/sound_player.h"
#include "platform/twips.h"
#include "platform/values.h"
#include "setup/chooser_common.h"
#include "setup/col_sel.h"
#include "setup/frame_sel.h"
#include "setup/set_pass.h"
#include "setup/style_choosers.h"
#include "shell/backup.h"
#include "shell/record_mail.h"
#include "shell/splash.h"
#include "shell/start.h"
#include "shell/start_data.h"
#include "shell/version_check.h"
#include "shell/web_site.h"
#include "shell/dirr.h"
#include "shell/instance.h"
#include "shell/open_forms.h"
#include "store/state/handovers.h"
#include "store/state/menu_state.h"
#include "store/state/setup_state.h"
#include "store/state/shell_state.h"
#include "store/state/stand_ins.h"
#include "store/state/start_state.h"

#include <QApplication>
#include <QFileInfo>
#include <cmath>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The settings section for the paths, the alignment, the password switch and several choices of
// look. "pic", "Start", "Update", "UpdateD", "Sound" and "Font" are further sections, written out
// where they are used.
const QString k_init = QStringLiteral("init");
// Paired by index with res_names in build_menus: 1612 goes with "To : 1600 x 1200", 169 with "To :
// 1600 x 900". The number is compared with the stored "Res2" and also forms the object name, as in
// mnu_1612, so both lists must keep one order.
constexpr int k_res_codes[] = {1612, 169, 960, 720};
// The picture folder's kind sub-folders, in the order they are made.
constexpr const char *k_pic_kinds[] = {"A", "R", "B", "E", "K", "C", "N", "S", "V", "P", "M", "MY"};

// Lets a file or sub-folder name be appended directly: "/home/a" becomes "/home/a/", while
// "/home/a/" is returned as it is.
QString with_slash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Whether two folder names are one folder.
bool same_folder(const QString &a, const QString &b)
{
    // The cheap comparison by text comes first and also works for folders that do not exist:
    // "/a/./b/" and "/a/b" both clean to "/a/b".
    if (QDir::cleanPath(a) == QDir::cleanPath(b))
        return true;
    // Canonical names see through symbolic links. A missing path gives an empty one, so without
    // the emptiness test two different missing folders would count as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Makes the last level of a missing folder, private to the user; false when
// it cannot be made.
bool make_folder(const QString &folder)
{
    // A name that is already there counts as success, so Quit can ask for the same folders at each
    // leaving. Just the last level is made, hence a parent has to be made before its child.
    return File_Exists(folder) || makePrivateFolder(folder);
}

// Gives the chosen file, or an empty string when the user cancelled; the callers test for blank
// and then keep the old value.
QString file_dialog(QWidget *owner, const QString &title, const QString &start,
                    const QString &filter = QStringLiteral("All Files(*)"))
{
    if (G_Stand_Ins.file_dialog)
        return G_Stand_Ins.file_dialog(owner, title, start);
    // The dialog wants a folder to open in, so the file name is cut off: "/usr/bin/draw" starts it
    // in "/usr/bin".
    return QFileDialog::getOpenFileName(owner, title, QFileInfo(start).absolutePath(), filter);
}

// A checkable action flips its mark before it emits triggered, so the click handlers read
// isChecked() as the new state. setChecked() from code does not emit triggered, which lets
// Form_Load set the marks without running the handlers.
QAction *check_item(QMenu *menu, const QString &caption, const QString &name)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    a->setCheckable(true);
    return a;
}

} // namespace

// The one place that forms the entry's path; mnu_autostart_Click both writes and removes the file
// it names.
QString Autostart_File()
{
    QString dir = G_Stand_Ins.autostart_dir;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
              QStringLiteral("/autostart");
    return dir + QLatin1Char('/') + G_Prog_Name + QStringLiteral(".desktop");
}

// A normal window, since window managers let only those fill the screen; the
// window it is shown over owns it all the same (Show_Set_Up).
SetUp::SetUp(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SetUp"));
    // An accepted close deletes the form, so its creator keeps no pointer to it and needs no
    // delete of its own.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips_To_Pixels(19176), Twips_To_Pixels(14472));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(11.4);
    f.setBold(true);

    // One path box with its caption. label is the index in ZelLabel1, button the index in MBX1 and
    // thus the case taken in MBX1_MouseUp; -1 means the box has no "Select" button. box points at
    // the member that receives the new widget, and x, y and w are in twips.
    struct Row {
        const char *caption;
        int label;
        QLineEdit **box;
        const char *name;
        int button;
        double x, y, w;
    };
    // Together the rows use labels 0 to 8 and buttons 0, 1 and 3 to 7. Button 2 is left for Quit
    // and labels 9 to 12 for the alignment group. The connect loop below goes through all eight
    // buttons, so an index dropped here would leave it a slot without a button.
    const Row rows[] = {
        {"The Data Directory", 0, &text5, "text5", 5, 1620, 4995, 5000},
        {"The Address Book Directory", 8, &Text3, "Text3", 3, 10515, 4995, 5000},
        {"The Picture Directory", 7, &Text1, "Text1", 0, 1620, 6480, 5000},
        {"The Portrait Directory", 6, &Text6, "Text6", 6, 10515, 6480, 5000},
        {"The Backup Directory", 4, &Text7, "Text7", 4, 10515, 7965, 5000},
        {"The Drawing Program", 5, &Text4, "Text4", 1, 1620, 7965, 5000},
        {"The DVD Player", 3, &Text9, "Text9", 7, 1620, 9480, 5000},
        {"The COM Port", 2, &Text2, "Text2", -1, 10470, 9480, 1500},
        {"The CD Drive", 1, &Text8, "Text8", -1, 14040, 9480, 1485},
    };
    QFont label_font(QStringLiteral("Verdana"));
    label_font.setPointSizeF(12);
    label_font.setBold(true);
    // Makes a label at a place in twips and keeps it under its index, by which Set_Me later finds
    // 10 to 12 to recolour them.
    auto make_label = [&](int index, const QString &text, double x, double y) {
        auto *l = new ZelLabel(this);
        l->setObjectName(QStringLiteral("ZelLabel1_%1").arg(index));
        l->Set_AutoSize(true);
        l->Set_Font(label_font);
        l->Set_ShadowType(3);
        l->Set_Caption(text);
        l->move(Twips_To_Pixels(x), Twips_To_Pixels(y));
        ZelLabel1[size_t(index)] = l;
    };
    // Creates the box, stores it through r.box, sets its caption 540 twips above it and adds a
    // button where the row names one.
    for (const Row &r : rows) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(r.name));
        box->setFrame(false);
        box->setStyleSheet(QStringLiteral("background: #FFFFF8;"));
        Place_Twips(box, r.x, r.y, r.w, 300);
        *r.box = box;
        make_label(r.label, QLatin1String(r.caption), r.x, r.y - 540);
        if (r.button >= 0) {
            auto *b = new ZelButton(this);
            b->setObjectName(QStringLiteral("MBX1_%1").arg(r.button));
            b->Set_Text(QStringLiteral("Select"));
            b->setFont(f);
            // A box left of 10000 twips is in the left column. There it ends at 1620 + 5000 = 6620
            // and its button starts at 7176; on the right it ends at 10515 + 5000 = 15515 and the
            // button starts at 16056.
            Place_Twips(b, r.x < 10000 ? 7176 : 16056, r.y - 18, 1500, 336);
            MBX1[size_t(r.button)] = b;
        }
    }
    auto *quit = new ZelButton(this);
    quit->setObjectName(QStringLiteral("MBX1_2"));
    quit->Set_Text(QStringLiteral("&Quit"));
    quit->setFont(f);
    Place_Twips(quit, 17400, 13400, 1500, 336);
    MBX1[2] = quit;
    // Runs after Quit's button is stored, since slot 2 is connected here too. i is captured by
    // value, so each button keeps its own index.
    for (int i = 0; i < 8; ++i)
        connect(MBX1[size_t(i)], &ZelButton::MouseUp, this, [this, i] { MBX1_MouseUp(i); });

    make_label(9, QStringLiteral("Text Alignment"), 8700, 11430);
    const char *names[] = {"Left", "Center", "Right"};
    // These stand in screen order, left, centre, right. The stored alignment codes run
    // differently: 0 is left, 1 right and 2 centre.
    std::array<ZELToggle **, 3> toggles = {&ZELToggle1, &ZELToggle2, &ZELToggle3};
    for (int i = 0; i < 3; ++i) {
        auto *t = new ZELToggle(this);
        t->setObjectName(QStringLiteral("ZELToggle%1").arg(i + 1));
        t->Set_Stretch(true);
        // The toggles stand 1700 twips apart, at 7800, 9500 and 11200; each caption starts 480
        // further right, to clear the 420 wide toggle.
        Place_Twips(t, 7800 + i * 1700, 11900, 420, 420);
        *toggles[size_t(i)] = t;
        make_label(10 + i, QLatin1String(names[i]), 8280 + i * 1700, 11960);
    }
    connect(ZELToggle1, &ZELToggle::Click, this, [this] { ZELToggle1_Click(); });
    connect(ZELToggle2, &ZELToggle::Click, this, [this] { ZELToggle2_Click(); });
    connect(ZELToggle3, &ZELToggle::Click, this, [this] { ZELToggle3_Click(); });

    // The menus must exist before Form_Load, which places the bar and sets the marks of its items.
    build_menus();
    // Moving over the form itself takes the hover mark off the buttons.
    setMouseTracking(true);
    // Installed on the application, the filter sees a key before the focused box handles it. It
    // therefore sees keys meant for other windows too, and eventFilter has to sort those out.
    qApp->installEventFilter(this);
    Form_Load();
}

SetUp::~SetUp()
{
    // Taken off first, so that no key press is filtered through a form that is being taken apart.
    qApp->removeEventFilter(this);
    Default_Pointer();
}

// The boxes in the order of the constructor's rows. The pointers hold once the row loop there has
// run.
std::array<QLineEdit *, 9> SetUp::Boxes() const
{
    return {text5, Text3, Text1, Text6, Text7, Text4, Text9, Text2, Text8};
}

// Builds the three menus and connects their items. The form is the context of each connection, so
// the connections end with it. Marks are left unset here and are filled in by Form_Load.
void SetUp::build_menus()
{
    menu_bar = new QMenuBar(this);
    menu_bar->setObjectName(QStringLiteral("menu_bar"));
    QMenu *sys = menu_bar->addMenu(QStringLiteral("System"));
    mnu_RestoreMenu = sys->addAction(QStringLiteral("Restore Menu Colors"));
    mnu_backup = sys->addAction(QStringLiteral("Back Up Data"));
    mnu_recover = sys->addAction(QStringLiteral("Recover Data Back Up"));
    mnu_Password =
        check_item(sys, QStringLiteral("Set and Use Password"), QStringLiteral("mnu_Password"));
    QMenu *check = sys->addMenu(QStringLiteral("Use automatic Update Check"));
    mnu_Dila =
        check_item(check, QStringLiteral("Dial If not Connected"), QStringLiteral("mnu_Dila"));
    mnu_OnlyCheck = check_item(check, QStringLiteral("Only check if Connected"),
                               QStringLiteral("mnu_OnlyCheck"));
    mnu_Update = sys->addAction(QStringLiteral("Update Now"));
    mnu_autostart =
        check_item(sys, QStringLiteral("Set Autostart"), QStringLiteral("mnu_autostart"));
    QMenu *res = sys->addMenu(QStringLiteral("Automatically Reset Resolution"));
    const char *res_names[] = {"To : 1600 x 1200", "To : 1600 x 900", "To : 1280 x 960",
                               "To : 1280 x 720"};
    for (int i = 0; i < 4; ++i) {
        // The display mode is never switched here: the items only show the
        // stored choice.
        mnu_Res[size_t(i)] = check_item(res, QLatin1String(res_names[i]),
                                        QStringLiteral("mnu_%1").arg(k_res_codes[i]));
        mnu_Res[size_t(i)]->setEnabled(false);
    }
    connect(mnu_RestoreMenu, &QAction::triggered, this, [this] { mnu_RestoreMenu_Click(); });
    connect(mnu_backup, &QAction::triggered, this, [this] { mnu_backup_Click(); });
    connect(mnu_recover, &QAction::triggered, this, [this] { mnu_recover_Click(); });
    connect(mnu_Password, &QAction::triggered, this, [this] { mnu_Password_Click(); });
    connect(mnu_Dila, &QAction::triggered, this, [this] { mnu_Dila_Click(); });
    connect(mnu_OnlyCheck, &QAction::triggered, this, [this] { mnu_OnlyCheck_Click(); });
    connect(mnu_Update, &QAction::triggered, this, [this] { mnu_Update_Click(); });
    connect(mnu_autostart, &QAction::triggered, this, [this] { mnu_autostart_Click(); });

    QMenu *custom = menu_bar->addMenu(QStringLiteral("Customize"));
    mnu_PrinterDefs = custom->addAction(QStringLiteral("Set Default Printer Properties"));
    // The printer defaults belong to the print tools.
    mnu_PrinterDefs->setEnabled(bool(G_Handovers.printer_defaults));
    connect(mnu_PrinterDefs, &QAction::triggered, this, [this] {
        // The opener is looked up again at the click, while the item was enabled or greyed once,
        // when the menu was built.
        if (const Handovers::Opener open = G_Handovers.printer_defaults)
            open(this);
        Set_Me();
    });
    // The design sheets by their mode; the menu lists them in its own order.
    struct Sheet_Item {
        const char *caption;
        int mode;
    };
    // Modes 1 to 5 occur once each, so the items fill mnu_Sheets without a gap although they come
    // in menu order: slots 0, 1, 4, 3 and 2.
    constexpr Sheet_Item sheet_items[] = {
        {"Select the Background", 1},          {"Select the Picture Frame", 2},
        {"Select the Dialog Background", 5},   {"Select the Dialog Frame", 4},
        {"Select the Input  Border Style", 3},
    };
    for (const Sheet_Item &item : sheet_items) {
        const int mode = item.mode;
        QAction *a = custom->addAction(QLatin1String(item.caption));
        mnu_Sheets[size_t(mode - 1)] = a;
        connect(a, &QAction::triggered, this, [this, mode] {
            // The sheet's constructor is handed the form alone, so the mode goes into the global
            // before the sheet is built.
            G_Sheet_Mode = mode;
            {
                // The inner block ends the chooser's life here, so the pointer is reset and the
                // form dressed again after it has gone. The button and title choosers below are
                // scoped the same way.
                Frame_Sel sheet(this);
                sheet.exec();
            }
            Default_Pointer();
            Set_Me();
            if (mode == 1)
                Set_SysColors(true);
        });
    }
    Button_Type = custom->addAction(QStringLiteral("Select the Button Type"));
    connect(Button_Type, &QAction::triggered, this, [this] {
        {
            Button_Sel chooser(this);
            chooser.exec();
        }
        Default_Pointer();
        Set_Me();
    });
    mnu_R = custom->addAction(QStringLiteral("Select the Report Background"));
    connect(mnu_R, &QAction::triggered, this, [this] {
        Paper chooser(this);
        chooser.exec();
    });
    QMenu *buttons = custom->addMenu(QStringLiteral("Dialog Buttons"));
    mnu_buttonsDefault =
        check_item(buttons, QStringLiteral("Default"), QStringLiteral("mnu_buttonsDefault"));
    mnu_ButtonSame = check_item(buttons, QStringLiteral("Same as other Buttons"),
                                QStringLiteral("mnu_ButtonSame"));
    mnu_ReportsBack = custom->addAction(QStringLiteral("Select the Alternate Report Back Color"));
    connect(mnu_ReportsBack, &QAction::triggered, this, [this] { mnu_ReportsBack_Click(); });
    mnu_ReportFont = custom->addAction(QStringLiteral("Select the Report Header Font"));
    mnu_formtitle = custom->addAction(QStringLiteral("Select the Form Title Font"));
    mnu_titletype = custom->addAction(QStringLiteral("Select the Form Title Style"));
    connect(mnu_titletype, &QAction::triggered, this, [this] {
        Busy_Pointer();
        {
            SelTitle chooser(this);
            chooser.exec();
        }
        Set_Me();
        Default_Pointer();
    });
    mnu_datafont = custom->addAction(QStringLiteral("Select the Data Font"));
    mnu_Label = custom->addAction(QStringLiteral("Select the Label Font"));
    // The position in this array is the group number Font_Click uses to index its table, so the
    // two must keep one order: report, form title, data, label.
    const std::array<QAction *, 4> fonts = {mnu_ReportFont, mnu_formtitle, mnu_datafont, mnu_Label};
    for (int g = 0; g < 4; ++g)
        connect(fonts[size_t(g)], &QAction::triggered, this, [this, g] { Font_Click(g); });
    mnu_Alert = custom->addAction(QStringLiteral("Select Alert Sound"));
    connect(mnu_Alert, &QAction::triggered, this, [this] { mnu_Alert_Click(); });
    mnu_open = check_item(custom, QStringLiteral("Open Drop-Down Box on Focus"),
                          QStringLiteral("mnu_open"));
    QMenu *pics = custom->addMenu(QStringLiteral("Picture Size"));
    mnu_Standard = check_item(pics, QStringLiteral("Standard"), QStringLiteral("mnu_Standard"));
    mnu_Original = check_item(pics, QStringLiteral("Original"), QStringLiteral("mnu_Original"));
    connect(mnu_buttonsDefault, &QAction::triggered, this, [this] { set_dialog_buttons(1); });
    connect(mnu_ButtonSame, &QAction::triggered, this, [this] { set_dialog_buttons(0); });
    connect(mnu_Standard, &QAction::triggered, this, [this] { set_picture_size(false); });
    connect(mnu_Original, &QAction::triggered, this, [this] { set_picture_size(true); });
    connect(mnu_open, &QAction::triggered, this, [this] {
        // The action has already flipped, so the mark is the new value; the global takes it for
        // this run and the store for the next.
        G_Combo_Open = mnu_open->isChecked();
        Settings_Saved(this, settings::setBool(k_init, QStringLiteral("CDown"), G_Combo_Open));
    });

    QMenu *help = menu_bar->addMenu(QStringLiteral("Help"));
    mnu_About = help->addAction(QStringLiteral("About"));
    mnu_Connect = help->addAction(QStringLiteral("Connect to Velomarin Software"));
    mnu_Intro = help->addAction(QStringLiteral("Introduction"));
    connect(mnu_About, &QAction::triggered, this, [this] {
        Splash::Show_Splash(this);
        Set_Me();
    });
    connect(mnu_Connect, &QAction::triggered, this, [this] {
        const QUrl url(QString::fromLatin1(k_maker_site));
        if (G_Stand_Ins.url_opener)
            G_Stand_Ins.url_opener(url);
        else
            QDesktopServices::openUrl(url);
        Set_Me();
    });
    connect(mnu_Intro, &QAction::triggered, this, [this] { Help_Keys::Show_Help(this, 26); });
}

void SetUp::set_dialog_buttons(int value)
{
    G_Butt_Default = value;
    Settings_Saved(this,
                   settings::setValue(k_init, QStringLiteral("Butt"), QString::number(value)));
    // The two items are not in an exclusive group. A click on the marked one has just cleared its
    // mark, so both are set from the value and one of them is marked whatever was clicked.
    mnu_buttonsDefault->setChecked(value != 0);
    mnu_ButtonSame->setChecked(value == 0);
}

// Works as set_dialog_buttons does, with true marking "Original" and false "Standard".
void SetUp::set_picture_size(bool original)
{
    G_Pic_Original = original;
    Settings_Saved(this,
                   settings::setBool(QStringLiteral("pic"), QStringLiteral("Size"), original));
    mnu_Standard->setChecked(!original);
    mnu_Original->setChecked(original);
}

// Dresses the form in the present look. It is called on load and again after choosers and dialogs,
// since these may change the look.
void SetUp::Set_Me()
{
    // Set again at each call because G_Kind is shared: Quit, for one, sets it to "ADR" and "MAIN"
    // for other windows.
    G_Kind = QStringLiteral("SET");
    Apply_Schema(this, false);
    int size = 72;
    // The title's measure follows the vertical scale: 1200 at a scale of 1, 900 at 0.75.
    Draw_Title(this, size, QStringLiteral("The Set Up"), Round_Even_Int(1200 * G_Scale_Y));
    // Labels 10 to 12 are the toggle captions. They get black on a white shadow after
    // Apply_Schema, so that this colouring is the one that stays.
    for (int i = 10; i <= 12; ++i) {
        ZelLabel1[size_t(i)]->Set_ForeColor(0);
        ZelLabel1[size_t(i)]->Set_ShadowColor(0xFFFFFF);
    }
    for (ZELToggle *t : {ZELToggle1, ZELToggle2, ZELToggle3}) {
        // The chosen toggle shows the marked face, the others the plain one.
        t->Set_Down_Picture(QPixmap::fromImage(Store_Start::IL3(2)));
        t->Set_Up_picture(QPixmap::fromImage(Store_Start::IL3(1)));
        t->Show();
    }
    Default_Pointer();
}

// The menu bar spans the form at its own height, so every menu shows at any
// screen size (scaled from its unplaced size it would hide all but the first
// behind the extension mark).
void SetUp::place_menu_bar()
{
    menu_bar->setGeometry(0, 0, width(), menu_bar->sizeHint().height());
}

// The menu bar is in no layout, so its width has to follow the form by hand.
void SetUp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place_menu_bar();
}

// Called once, at the end of the constructor. Load_Settings must come before the boxes are filled
// and before_ is taken, since both copy the globals.
void SetUp::Form_Load()
{
    // Scaling comes before the bar is placed, so place_menu_bar has the last word on the bar's
    // size.
    if (G_Scale_Mode == 2)
        Scale_Form(this);
    place_menu_bar();
    G_Kind = QStringLiteral("SET");
    Set_Me();
    // An empty Folders_Made compares equal to a fresh one and means there is nothing to tell; the
    // message appears when loading had to make folders.
    if (const Folders_Made made = Load_Settings(); !(made == Folders_Made{}))
        Show_Msg(this, Folders_Made_Text(made), 1, 1);
    Text1->setText(G_Pic_Dir);
    Text2->setText(QString::number(G_Com_Port));
    Text3->setText(G_Adr_Dir);
    Text4->setText(G_Draw_Prog);
    text5->setText(G_Data_Dir);
    Text6->setText(G_People_Dir);
    Text7->setText(G_Back_Dir);
    Text8->setText(G_CD_Drive);
    Text9->setText(G_DVD_Prog);
    // What Escape returns to, in the order data, address, picture, portrait, backup, drawing, DVD.
    // It is taken from the globals after loading, before a "Select" can change them. The port and
    // the CD drive are absent because here they change in Quit alone, which Escape does not run.
    before_ = {G_Data_Dir, G_Adr_Dir, G_Pic_Dir, G_People_Dir, G_Back_Dir, G_Draw_Prog, G_DVD_Prog};

    // With nothing stored the value is 0, which marks "Same as other Buttons".
    G_Butt_Default = settings::intValue(k_init, QStringLiteral("Butt"), 0);
    mnu_buttonsDefault->setChecked(G_Butt_Default != 0);
    mnu_ButtonSame->setChecked(G_Butt_Default == 0);
    G_Res_Change = settings::boolValue(k_init, QStringLiteral("Res"), false);
    const int res2 = settings::intValue(k_init, QStringLiteral("Res2"), 0);
    // At most one item gets a mark: a stored 169 marks the second. The default 0 is none of the
    // codes and marks nothing.
    for (int i = 0; i < 4; ++i)
        mnu_Res[size_t(i)]->setChecked(res2 == k_res_codes[i]);
    const bool original = settings::boolValue(QStringLiteral("pic"), QStringLiteral("Size"), false);
    mnu_Standard->setChecked(!original);
    mnu_Original->setChecked(original);
    mnu_autostart->setChecked(
        settings::boolValue(QStringLiteral("Start"), QStringLiteral("Auto"), false));
    mnu_Password->setChecked(settings::boolValue(k_init, QStringLiteral("Pass"), false));
    mnu_open->setChecked(settings::boolValue(k_init, QStringLiteral("CDown"), false));
    G_Update_Check = settings::boolValue(QStringLiteral("Update"), QStringLiteral("A"), false);
    mnu_OnlyCheck->setChecked(G_Update_Check);
    G_Update_Dial = settings::boolValue(QStringLiteral("UpdateD"), QStringLiteral("A"), false);
    mnu_Dila->setChecked(G_Update_Dial);

    G_Align = settings::intValue(k_init, QStringLiteral("Align"), 2);
    set_alignment(G_Align);
    // The toggles are matched to the codes, not to their numbers: code 1 is right and belongs to
    // ZELToggle3, code 2 is centre and belongs to ZELToggle2. Another stored number leaves the
    // toggles as they were built, while set_alignment centres the boxes.
    if (G_Align >= 0 && G_Align <= 2) {
        ZELToggle1->Set_Value(G_Align == 0 ? 1 : 0);
        ZELToggle3->Set_Value(G_Align == 1 ? 1 : 0);
        ZELToggle2->Set_Value(G_Align == 2 ? 1 : 0);
    }
    Reset_Borders(this);
}

// Changes the look of the boxes alone; setting G_Align, the store and the toggles is left to the
// callers. A code other than 0 or 1 centres.
void SetUp::set_alignment(int align)
{
    const Qt::Alignment a = align == 0   ? Qt::AlignLeft
                            : align == 1 ? Qt::AlignRight
                                         : Qt::AlignHCenter;
    for (QLineEdit *box : Boxes())
        box->setAlignment(a | Qt::AlignVCenter);
}

// Shared by the picture, address, backup and portrait folders. The present folder goes to the
// chooser in G_Folder and the choice comes back in G_Answer, where blank means that nothing was
// chosen.
void SetUp::choose_folder(QString &global, QLineEdit *box)
{
    G_Folder = global;
    Pick_Folder(this);
    if (!G_Answer.trimmed().isEmpty()) {
        // The reference is to a G_ folder, so the running program uses the new one at once. The
        // store gets it in Quit, and Escape puts the old one back from before_.
        global = with_slash(G_Answer);
        box->setText(global);
    }
    Set_Me();
}

// Kept apart from choose_folder because a change of data folder can be refused, in which case
// global and box must both stay.
void SetUp::choose_data_folder()
{
    G_Folder = G_Data_Dir;
    Pick_Folder(this);
    // The order of the test matters: a cancelled chooser must not reach switch_data_folder, which
    // closes forms and claims the folder.
    if (!G_Answer.trimmed().isEmpty() && switch_data_folder(with_slash(G_Answer)))
        text5->setText(G_Data_Dir);
    Set_Me();
}

// Moves the running program to another data folder, or returns false with G_Data_Dir unchanged.
// The open forms are closed, then the new folder is claimed, and after that the global changes, so
// a refusal at either step has no global to undo. The chooser, Quit and Escape all come through
// here.
bool SetUp::switch_data_folder(const QString &folder)
{
    // The same folder under another spelling needs no closing and no claim; just the spelling is
    // taken over. This is the usual way through Quit when the data folder was left alone.
    if (same_folder(folder, G_Data_Dir)) {
        G_Data_Dir = folder;
        return true;
    }
    // The open collection and the calendar hold work that belongs in the
    // folder on hand: each goes through its own Quit while G_Data_Dir still
    // names it, and one the user keeps open keeps the folder too.
    if (!Close_Open_Forms(this))
        return false;
    // Two running copies never work on one data folder.
    QString why;
    const Instance_Claim claim = Claim_Data_Folder(folder, &why);
    if (claim != Instance_Claim::Taken) {
        const QString reason = Claim_Refused_Words(claim, why);
        // One arg call fills in the three texts together, so a "%1" or "%2" inside a folder name
        // is shown as it is and not replaced.
        Show_Msg(this,
                 QStringLiteral("The folder\r\n%1\r\n%2\r\nThe data folder stays\r\n%3")
                     .arg(QDir::toNativeSeparators(folder), reason,
                          QDir::toNativeSeparators(G_Data_Dir)),
                 0, 1);
        return false;
    }
    G_Data_Dir = folder;
    // Before any form opens on the folder, as at the start.
    Settle_Record_Mail_Savings();
    return true;
}

// Like choose_folder, but for a program file: the path is kept as picked, without an added slash.
// A blank answer leaves global and box alone.
void SetUp::choose_program(QString &global, QLineEdit *box, const QString &title)
{
    const QString chosen = file_dialog(this, title, global);
    if (!chosen.trimmed().isEmpty()) {
        global = chosen;
        box->setText(global);
    }
    Set_Me();
}

// The index comes from the rows in the constructor, so a renumbered button must be renumbered here
// too. Case 2 is also reached from the keyboard, through Enter and Ctrl+Q in eventFilter.
void SetUp::MBX1_MouseUp(int index)
{
    switch (index) {
    case 0:
        choose_folder(G_Pic_Dir, Text1);
        break;
    case 1:
        choose_program(G_Draw_Prog, Text4, QStringLiteral("Please Select your Drawing Program"));
        break;
    case 2:
        Quit();
        break;
    case 3:
        choose_folder(G_Adr_Dir, Text3);
        break;
    case 4:
        choose_folder(G_Back_Dir, Text7);
        break;
    case 5:
        choose_data_folder();
        break;
    case 6:
        choose_folder(G_People_Dir, Text6);
        break;
    case 7:
        choose_program(G_DVD_Prog, Text9, QStringLiteral("Please Select your DVD Player"));
        break;
    default:
        break;
    }
}

void SetUp::ZELToggle1_Click()
{
    G_Align = 0;
    Settings_Saved(this, settings::setValue(k_init, QStringLiteral("Align"), QStringLiteral("0")));
    // The three toggles are separate widgets and do not switch each other off, so each handler
    // sets all three values itself.
    ZELToggle1->Set_Value(1);
    ZELToggle2->Set_Value(0);
    ZELToggle3->Set_Value(0);
    set_alignment(0);
}

// The middle toggle stores 2, not 1: the codes do not follow the order on the screen.
void SetUp::ZELToggle2_Click()
{
    G_Align = 2;
    Settings_Saved(this, settings::setValue(k_init, QStringLiteral("Align"), QStringLiteral("2")));
    ZELToggle1->Set_Value(0);
    ZELToggle2->Set_Value(1);
    ZELToggle3->Set_Value(0);
    set_alignment(2);
}

// The right-hand toggle stores 1, which set_alignment and Form_Load both read as right.
void SetUp::ZELToggle3_Click()
{
    G_Align = 1;
    Settings_Saved(this, settings::setValue(k_init, QStringLiteral("Align"), QStringLiteral("1")));
    ZELToggle1->Set_Value(0);
    ZELToggle2->Set_Value(0);
    ZELToggle3->Set_Value(1);
    set_alignment(1);
}

// Leaves and keeps what the boxes show. The order is data folder, other globals, store, missing
// folders, main menu, close. When the data folder is refused it returns with leaving_ still false,
// from which closeEvent knows that the form has to stay.
void SetUp::Quit()
{
    Busy_Pointer();
    // The data folder first: nothing is stored while it cannot change.
    if (!switch_data_folder(with_slash(text5->text()))) {
        Default_Pointer();
        return;
    }
    // An empty box stands for port 0; without this the conversion below would fail and the old
    // port would be kept.
    if (Text2->text().trimmed().isEmpty())
        Text2->setText(QStringLiteral("0"));
    bool ok = false;
    // A fraction is rounded half to even; a port outside the 16-bit range
    // keeps the old one.
    const double port = Text2->text().trimmed().toDouble(&ok);
    if (ok && std::isfinite(port)) {
        const qint64 rounded = Round_Even(port);
        // Tested while still 64 bits wide, before the cast to int. "2.5" gives 2 and "3.5" gives
        // 4; 40000 is out of range and changes nothing.
        if (rounded >= -32768 && rounded <= 32767)
            G_Com_Port = int(rounded);
    }
    // A folder typed by hand gets its separator too, so that file names can
    // be appended to it.
    G_Adr_Dir = with_slash(Text3->text());
    G_Back_Dir = with_slash(Text7->text());
    // Trimmed, but given no slash, unlike the folders around it.
    G_CD_Drive = Text8->text().trimmed();
    G_Pic_Dir = with_slash(Text1->text());
    G_Draw_Prog = Text4->text();
    G_People_Dir = with_slash(Text6->text());
    G_DVD_Prog = Text9->text();

    // The values below belong to one batch, so one commit covers them and a failure is reported
    // once. G_Data_Dir is already the new folder here, set by switch_data_folder.
    settings::Batch batch;
    settings::setValue(k_init, QStringLiteral("com"), QString::number(G_Com_Port));
    settings::setValue(k_init, QStringLiteral("adr"), G_Adr_Dir);
    settings::setValue(k_init, QStringLiteral("back"), G_Back_Dir);
    settings::setValue(k_init, QStringLiteral("cd"), G_CD_Drive);
    settings::setValue(k_init, QStringLiteral("dbase"), G_Data_Dir);
    settings::setValue(k_init, QStringLiteral("picdir"), G_Pic_Dir);
    settings::setValue(k_init, QStringLiteral("peoplepics"), G_People_Dir);
    settings::setValue(k_init, QStringLiteral("drawing"), G_Draw_Prog);
    settings::setValue(k_init, QStringLiteral("DVD"), G_DVD_Prog);
    Settings_Saved(this, batch.commit());

    // Failures are collected so that the user gets one message listing the folders and not one for
    // each.
    QStringList failed;
    auto make = [&failed](const QString &folder) {
        if (!make_folder(folder))
            failed << folder;
    };
    make(G_Adr_Dir);
    make(G_Back_Dir);
    make(G_Data_Dir);
    // Must follow the data folder itself, since make_folder makes just the last level.
    make(G_Data_Dir + QStringLiteral("Sound/"));
    make(G_People_Dir);
    // A data folder made only now takes the one-copy lock.
    Claim_Single_Instance(G_Data_Dir);
    // The kind sub-folders are made along with a new picture folder; a folder that is already
    // there is left as it is.
    if (!File_Exists(G_Pic_Dir)) {
        make(G_Pic_Dir);
        // Looked up again after the attempt: if the picture folder could not be made, its twelve
        // sub-folders are not tried, and the message names one folder rather than thirteen.
        if (File_Exists(G_Pic_Dir))
            for (const char *kind : k_pic_kinds)
                make(G_Pic_Dir + QLatin1String(kind) + QLatin1Char('/'));
    }
    // Folders that could not be made do not stop the leaving; the settings are stored by now and
    // still name them.
    if (!failed.isEmpty())
        Show_Msg(this,
                 QStringLiteral("These folders could not be made:\r\n") +
                     failed.join(QStringLiteral("\r\n")),
                 1, 1);

    // The contacts book follows the new look and picture frame.
    if (const auto dress_book = G_Handovers.contacts_schema) {
        G_Kind = QStringLiteral("ADR");
        dress_book();
    }
    // Set before the main menu draws itself. The cast gives null when there is no main menu or it
    // is not a Start, and then nothing is drawn.
    G_Kind = QStringLiteral("MAIN");
    if (auto *menu = qobject_cast<Start *>(G_Main_Menu.data())) {
        menu->Draw_Menu();
        menu->show();
    }
    Default_Pointer();
    // Set before close(), because closeEvent would otherwise call Quit again. When Quit was itself
    // called from closeEvent, the flag tells that event to go on.
    leaving_ = true;
    close();
}

// Leaves without reading the boxes, so typed text is dropped. Toggles and menu choices were stored
// at the click and stay. If the old data folder cannot be taken back, the form stays open and the
// other values are not touched.
void SetUp::Escape()
{
    // What "Select" changed goes back, so the running program and the store
    // agree.
    if (!switch_data_folder(before_.data))
        return;
    G_Adr_Dir = before_.adr;
    G_Pic_Dir = before_.pic;
    G_People_Dir = before_.people;
    G_Back_Dir = before_.back;
    G_Draw_Prog = before_.draw;
    G_DVD_Prog = before_.dvd;
    // A recovery made here put the contacts file back: the kept book is read
    // again now, as Quit has it, not left holding the contacts of before.
    if (const auto read_again = G_Handovers.contacts_read_again)
        read_again();
    leaving_ = true;
    close();
}

void SetUp::mouseMoveEvent(QMouseEvent *event)
{
    // The task bar is the desktop's own here and is left alone.
    Reset_Borders(this);
    QWidget::mouseMoveEvent(event);
}

void SetUp::closeEvent(QCloseEvent *event)
{
    // Closed from outside (the window manager, the program's Exit), set-up
    // leaves as Quit does, so what the boxes show is kept; a data folder it
    // cannot take keeps it open, as after Quit.
    if (!leaving_)
        Quit();
    // Quit sets leaving_ when it gets through, so a flag still false here means the data folder
    // was refused and the close has to be turned down.
    if (!leaving_) {
        event->ignore();
        return;
    }
    Default_Pointer();
    QWidget::closeEvent(event);
}

// The form's keyboard commands. Returning true ends the key here; false lets the focused widget
// have it, so ordinary typing still reaches the boxes.
bool SetUp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *w = qobject_cast<QWidget *>(watched);
    // Keys are left alone when they go to something that is not a widget, to another window or
    // while a modal dialog is up. An open menu is a window of its own, so Escape there closes the
    // menu and not set-up.
    if (!w || w->window() != this || QApplication::activeModalWidget())
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Masked down to Shift, Ctrl and Alt because the keypad sets a modifier of its own; unmasked,
    // Enter on the keypad would count as a combination and be passed over below.
    const Qt::KeyboardModifiers shift =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (shift == Qt::ControlModifier && key->key() == Qt::Key_Q) {
        MBX1_MouseUp(2);
        return true;
    }
    // Other combinations go on to Qt, so Shift with a letter still types a capital.
    if (shift != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_F1:
        Help_Keys::Show_Help(this, 16);
        return true;
    case Qt::Key_F4:
        Help_Keys::Show_Keys(this, 44);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        MBX1_MouseUp(2);
        return true;
    // The arrows walk through the widgets as Shift+Tab and Tab do: up goes to the previous one,
    // down to the next.
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return true;
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return true;
    case Qt::Key_Escape:
        Escape();
        return true;
    default:
        return false;
    }
}

void SetUp::mnu_RestoreMenu_Click()
{
    Restore_SysColors();
}

void SetUp::mnu_backup_Click()
{
    Backup_Data(this);
}

void SetUp::mnu_recover_Click()
{
    Restore_Data(this);
}

void SetUp::mnu_Update_Click()
{
    Check_Version(this, false);
}

// Turns the start-up password off at once, or on by way of the SetPass dialog. In both directions
// the mark ends up showing what took effect, not just what was clicked.
void SetUp::mnu_Password_Click()
{
    // The action has already flipped its mark: true means it was off.
    if (!mnu_Password->isChecked()) {
        // The store comes first: if it fails, the mark goes back on and G_Use_Pass is left alone,
        // so the password stays in use.
        if (!Settings_Saved(this, settings::setBool(k_init, QStringLiteral("Pass"), false))) {
            mnu_Password->setChecked(true);
            return;
        }
        G_Use_Pass = false;
        return;
    }
    // "Set and Use Password" stores the password and switches it on, both at
    // once, and answers "10" when it did not.
    Show_Set_Pass(this);
    // "10" is the one answer that means no password was put in force; the click has already set
    // the mark, so it is set again from the answer.
    const bool on = G_Answer != QStringLiteral("10");
    mnu_Password->setChecked(on);
    // After a cancelled or failed entry the stored switch is turned off, to agree with the mark
    // just cleared.
    if (!on)
        Settings_Saved(this, settings::setBool(k_init, QStringLiteral("Pass"), false));
    Set_Me();
}

// Stores both switches from their marks, since turning one on may have cleared the other. The
// handlers must therefore set the marks before they call this.
void SetUp::save_update_checks()
{
    settings::Batch batch;
    settings::setBool(QStringLiteral("Update"), QStringLiteral("A"), mnu_OnlyCheck->isChecked());
    settings::setBool(QStringLiteral("UpdateD"), QStringLiteral("A"), mnu_Dila->isChecked());
    Settings_Saved(this, batch.commit());
}

// The two kinds of update check exclude each other, but both may be off: turning one on clears the
// other, turning it off leaves the other as it is.
void SetUp::mnu_Dila_Click()
{
    const bool on = mnu_Dila->isChecked();
    G_Update_Dial = on;
    if (on) {
        // setChecked does not emit triggered, so the other item's handler does not run and its
        // global has to be cleared here.
        mnu_OnlyCheck->setChecked(false);
        G_Update_Check = false;
    }
    save_update_checks();
}

void SetUp::mnu_OnlyCheck_Click()
{
    const bool on = mnu_OnlyCheck->isChecked();
    G_Update_Check = on;
    if (on) {
        mnu_Dila->setChecked(false);
        // The global follows the setting saved below.
        G_Update_Dial = false;
    }
    save_update_checks();
}

// Creates or removes the desktop entry and then stores the mark. Where the file operation fails,
// the mark is turned back first, so the stored value follows the outcome.
void SetUp::mnu_autostart_Click()
{
    const QString file = Autostart_File();
    // The action has already flipped its mark: unchecked means it was on.
    if (!mnu_autostart->isChecked()) {
        // An entry that is already gone counts as removed; a file that cannot be removed puts the
        // mark back on, and true is stored below.
        if (QFile::exists(file) && !QFile::remove(file)) {
            Show_Msg(this, QStringLiteral("The autostart entry could not be removed:\r\n") + file,
                     1, 1);
            mnu_autostart->setChecked(true);
        }
    } else {
        Show_Msg(this, QStringLiteral("This will start the program every time the computer starts"),
                 2, 2);
        // The answer "2" calls it off: the mark is cleared, and the return skips both the file and
        // the setting.
        if (G_Answer == QStringLiteral("2")) {
            mnu_autostart->setChecked(false);
            return;
        }
        QDir().mkpath(QFileInfo(file).absolutePath());
        QString why;
        // The program's path stands in quotes in the Exec line, so a folder with a space in it, as
        // in "/opt/my tools/prog", remains one command.
        const bool written = writeFileSafely(
            file,
            QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\"\n")
                .arg(G_Prog_Name, QCoreApplication::applicationFilePath())
                .toUtf8(),
            &why);
        if (!written) {
            Show_Msg(this, QStringLiteral("The autostart entry could not be written:\r\n") + why, 1,
                     1);
            mnu_autostart->setChecked(false);
        }
    }
    // Reached after success and failure alike; it stores the mark as corrected above, so a failed
    // write is kept as off.
    Settings_Saved(this, settings::setBool(QStringLiteral("Start"), QStringLiteral("Auto"),
                                           mnu_autostart->isChecked()));
}

void SetUp::mnu_ReportsBack_Click()
{
    // Set before ColSel is built, whose constructor is handed the form alone.
    G_Col_Mode = 0;
    {
        ColSel chooser(this);
        chooser.exec();
    }
    // The chooser answers "" when nothing was chosen; "0" is black.
    bool ok = false;
    const quint32 colour = G_Answer.trimmed().toUInt(&ok);
    if (!ok)
        return;
    // Stored as a decimal number, the same form in which the chooser gave its answer.
    G_Alt_Back = colour;
    Settings_Saved(
        this, settings::setValue(k_init, QStringLiteral("ReportBack"), QString::number(colour)));
    Set_Me();
    show();
}

// Chooses the alert sound, stores it, then plays it once. The new sound is stored before playing,
// so it is kept whatever the player reports.
void SetUp::mnu_Alert_Click()
{
    // The stored path is read afresh, with the present global as the fallback, so the dialog opens
    // where the saved sound lies.
    G_Alert_Sound =
        settings::value(QStringLiteral("Sound"), QStringLiteral("Alert"), G_Alert_Sound);
    const QString chosen = file_dialog(this, QStringLiteral("Please Select the Alert Sound"),
                                       G_Alert_Sound, QStringLiteral("Wave Files (*.wav)"));
    // A cancelled dialog changes nothing.
    if (chosen.trimmed().isEmpty())
        return;
    G_Alert_Sound = chosen;
    Settings_Saved(this,
                   settings::setValue(QStringLiteral("Sound"), QStringLiteral("Alert"), chosen));
    // The form waits until the sound has played to its end.
    bool ended = false;
    // A local event loop holds this method back while the window goes on handling events. finish
    // refers to the local flag and loop, so the method has to stay until it has been called.
    QEventLoop loop;
    auto finish = [&ended, &loop] {
        ended = true;
        loop.quit();
    };
    // Either player calls finish at the end, and the outcome it hands over is not looked at: a
    // sound that could not be played ends the wait too.
    if (G_Stand_Ins.alert_player)
        G_Stand_Ins.alert_player(chosen, [finish](bool) { finish(); });
    else
        sound_player::play(chosen, [finish](sound_player::Outcome) { finish(); });
    // A player may call back before returning. quit() on a loop that is not yet running has no
    // effect, so without the flag exec() would then wait for an end that has already passed.
    if (!ended)
        loop.exec();
    Set_Me();
}

namespace {

// One font choice: the title of its dialog, its keys in the "Font" section, its defaults and the
// globals it fills. In a group without a size, both size and font_size are null, and size is the
// one tested before either is used. max_size is the largest size taken from the dialog.
struct Font_Group {
    const char *title, *name, *size, *bold, *italic;
    const char *default_name;
    int default_size; // 0: the group has no size
    bool default_bold;
    int max_size;
    QString *font;
    int *font_size;
    bool *is_bold, *is_italic;
};

} // namespace

void SetUp::Font_Click(int group)
{
    // Indexed by the group number that build_menus connects: 0 report, 1 form title, 2 data, 3
    // label. The form title is the group without a size.
    const Font_Group groups[] = {
        {"Please Select the Report Title Font", "Font", "Size", "Bold", "Italic", "Times New Roman",
         28, false, 28, &G_Report_Font, &G_Report_Size, &G_Report_Bold, &G_Report_Italic},
        {"Please Select the Form Title Font", "FormFont", nullptr, "FormBold", "FormItalic",
         "Times New Roman", 0, false, 0, &G_Form_Font, nullptr, &G_Form_Bold, &G_Form_Italic},
        {"Please Select the Data Font", "DataFont", "DataSize", "DataBold", "DataItalic",
         "Times New Roman", 10, true, 12, &G_Data_Font, &G_Data_Size, &G_Data_Bold, &G_Data_Italic},
        {"Please Select the Label Font", "LabelFont", "LabelSize", "LabelBold", "LabelItalic",
         "Times New Roman", 10, true, 12, &G_Label_Font, &G_Label_Size, &G_Label_Bold,
         &G_Label_Italic},
    };
    if (group < 0 || group > 3)
        return;
    const Font_Group &g = groups[group];
    // G_Answer is shared and may still hold the answer to an earlier question, which would be read
    // below as this one's.
    G_Answer.clear();
    Show_Msg(this, QStringLiteral("Please read the Help on changing the Fonts first"), 1, 4);
    // "2" gives up before the dialog opens. "1" shows the help first and then goes on to the
    // dialog; another answer goes straight there.
    if (G_Answer == QStringLiteral("2"))
        return;
    if (G_Answer == QStringLiteral("1"))
        Help_Keys::Show_Help(this, 16);

    const QString section = QStringLiteral("Font");
    // The dialog starts from the stored font, with the group's defaults filling in keys that are
    // missing.
    QFont start(settings::value(section, QLatin1String(g.name), QLatin1String(g.default_name)));
    if (g.size)
        start.setPointSize(settings::intValue(section, QLatin1String(g.size), g.default_size));
    start.setBold(settings::boolValue(section, QLatin1String(g.bold), g.default_bold));
    start.setItalic(settings::boolValue(section, QLatin1String(g.italic), false));
    // Left empty when the user cancels, which keeps that apart from accepting the font unchanged.
    std::optional<QFont> chosen;
    if (G_Stand_Ins.font_dialog) {
        chosen = G_Stand_Ins.font_dialog(this, QLatin1String(g.title), start);
    } else {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, start, this, QLatin1String(g.title));
        if (ok)
            chosen = f;
    }
    // A cancelled dialog changes nothing.
    if (!chosen)
        return;
    *g.font = chosen->family();
    settings::Batch batch;
    settings::setValue(section, QLatin1String(g.name), *g.font);
    if (g.size) {
        // Rounded half to even, then capped: in the data group 10.5 gives 10 and 14 gives 12,
        // while the report title may go up to 28.
        const int size = qMin(Round_Even_Int(chosen->pointSizeF()), g.max_size);
        *g.font_size = size;
        settings::setValue(section, QLatin1String(g.size), QString::number(size));
    }
    *g.is_bold = chosen->bold();
    *g.is_italic = chosen->italic();
    settings::setBool(section, QLatin1String(g.bold), *g.is_bold);
    settings::setBool(section, QLatin1String(g.italic), *g.is_italic);
    // A failed save ends the command here, before the colour question and before the form is
    // dressed again.
    if (!Settings_Saved(this, batch.commit()))
        return;

    // The report header is the one group with a colour, asked for after its font is stored.
    // Cancelling the colour keeps the font and the old colour.
    if (group == 0) {
        // Colours are kept as blue-green-red numbers with red in the lowest byte, so the default
        // 0xFF is pure red.
        quint32 stored = 0xFF;
        settings::readColour(section, QStringLiteral("Col"), QStringLiteral("&HFF"), &stored);
        const QColor start_colour = Bgr_Colour(stored);
        std::optional<QColor> colour;
        if (G_Stand_Ins.colour_dialog) {
            colour = G_Stand_Ins.colour_dialog(this, start_colour);
        } else {
            const QColor c = QColorDialog::getColor(start_colour, this);
            if (c.isValid())
                colour = c;
        }
        if (colour) {
            // Packs the colour the same way: red 255, green 128 and blue 0 give 255 + 128 * 256 =
            // 33023, stored as "33023".
            G_Report_Col = quint32(colour->red()) | quint32(colour->green()) << 8 |
                           quint32(colour->blue()) << 16;
            Settings_Saved(this, settings::setValue(section, QStringLiteral("Col"),
                                                    QString::number(G_Report_Col)));
        }
        // The report font returns without Set_Me; the other three groups go on to dress the form
        // again.
        return;
    }
    Set_Me();
}

// Opens set-up over the whole screen and returns at once; the form runs on its own until Quit or
// Escape closes it.
void Show_Set_Up(QWidget *owner)
{
    // Made without a parent and tied to the owner by Take_Owner before it is shown. It deletes
    // itself on closing, so the pointer is not kept.
    auto *form = new SetUp();
    Take_Owner(form, owner);
    form->showFullScreen();
    form->raise();
    form->activateWindow();
}
