#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QAction;
class QLineEdit;
class QMenuBar;
class ZelButton;
class ZelLabel;
class ZELToggle;

// The set-up form ("SET", "The Set Up"): the five folders, the two outside
// programs, the COM port and the CD drive, the alignment of data boxes, and
// the System, Customize (its switches) and Help menus. Quit takes over what the boxes show, stores
// it and makes the missing folders; Esc stores nothing and puts back what "Select" changed. A
// close from outside (the window manager, the program's Exit) is a Quit.
class SetUp : public QWidget {
    Q_OBJECT

public:
    explicit SetUp(QWidget *parent = nullptr);
    ~SetUp() override;

    std::array<ZelButton *, 8> MBX1{}; // 2 is "&Quit", the others "Select"
    QLineEdit *Text1 = nullptr;        // picture folder
    QLineEdit *Text2 = nullptr;        // COM port
    QLineEdit *Text3 = nullptr;        // address book folder
    QLineEdit *Text4 = nullptr;        // drawing program
    QLineEdit *text5 = nullptr;        // data folder
    QLineEdit *Text6 = nullptr;        // portrait folder
    QLineEdit *Text7 = nullptr;        // backup folder
    QLineEdit *Text8 = nullptr;        // CD drive
    QLineEdit *Text9 = nullptr;        // DVD player
    std::array<ZelLabel *, 13> ZelLabel1{};
    ZELToggle *ZELToggle1 = nullptr; // left
    ZELToggle *ZELToggle2 = nullptr; // centre
    ZELToggle *ZELToggle3 = nullptr; // right

    QMenuBar *menu_bar = nullptr;
    // System menu.
    QAction *mnu_RestoreMenu = nullptr;
    QAction *mnu_backup = nullptr;
    QAction *mnu_recover = nullptr;
    QAction *mnu_Password = nullptr;
    QAction *mnu_Dila = nullptr;
    QAction *mnu_OnlyCheck = nullptr;
    QAction *mnu_Update = nullptr;
    QAction *mnu_autostart = nullptr;
    std::array<QAction *, 4> mnu_Res{}; // 1612, 169, 960, 720
    // Customize menu: the switches kept here.
    QAction *mnu_buttonsDefault = nullptr;
    QAction *mnu_ButtonSame = nullptr;
    QAction *mnu_Standard = nullptr;
    QAction *mnu_Original = nullptr;
    QAction *mnu_open = nullptr;
    // Customize menu: the choosers and the fonts.
    QAction *mnu_PrinterDefs = nullptr;
    std::array<QAction *, 5> mnu_Sheets{}; // design sheet modes 1 to 5
    QAction *Button_Type = nullptr;
    QAction *mnu_R = nullptr;           // report background
    QAction *mnu_titletype = nullptr;   // form title style
    QAction *mnu_ReportsBack = nullptr; // alternate report back colour
    QAction *mnu_ReportFont = nullptr;
    QAction *mnu_formtitle = nullptr;
    QAction *mnu_datafont = nullptr;
    QAction *mnu_Label = nullptr;
    QAction *mnu_Alert = nullptr;
    // Help menu.
    QAction *mnu_About = nullptr;
    QAction *mnu_Connect = nullptr;
    QAction *mnu_Intro = nullptr;

    // The nine boxes in the order the table of choices lists them.
    std::array<QLineEdit *, 9> Boxes() const;

    void Set_Me();
    void Form_Load();
    void MBX1_MouseUp(int index);
    void ZELToggle1_Click();
    void ZELToggle2_Click();
    void ZELToggle3_Click();
    void Quit();
    void Escape();

    void mnu_RestoreMenu_Click();
    void mnu_backup_Click();
    void mnu_recover_Click();
    void mnu_Password_Click();
    void mnu_Dila_Click();
    void mnu_OnlyCheck_Click();
    void mnu_Update_Click();
    void mnu_autostart_Click();
    void mnu_ReportsBack_Click();
    void mnu_Alert_Click();
    // The four font groups: 0 report header, 1 form title, 2 data, 3 label.
    void Font_Click(int group);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void place_menu_bar();
    void build_menus();
    void set_alignment(int align);
    void set_dialog_buttons(int value);
    void set_picture_size(bool original);
    void save_update_checks();
    void choose_folder(QString &global, QLineEdit *box);
    void choose_data_folder();
    // Makes folder the data folder, after every open form has gone through
    // its own Quit and the one-copy lock has moved there; false (with the
    // folder unchanged) when a form stayed open or another running copy
    // holds that folder.
    bool switch_data_folder(const QString &folder);
    void choose_program(QString &global, QLineEdit *box, const QString &title);

    struct Chosen {
        QString data, adr, pic, people, back, draw, dvd;
    } before_;             // the globals as the form found them, for Esc
    bool leaving_ = false; // Quit or Esc has run: the close that follows is theirs
};

// The XDG autostart entry the "Set Autostart" item writes.
QString Autostart_File();

// Opens the set-up form modelessly (the main menu's "Set &Up").
void Show_Set_Up(QWidget *owner);
