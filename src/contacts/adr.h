#pragma once

#include "shell/collection_form.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMap>
#include <array>

struct Contact_Rec;
class Modem_Port;
struct Launch_Request;
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class RichTextBox;
class ZelButton;
class ZelLabel;
class ZELToggle;
class ZELZoom;

// The contacts book "My Contacts" (G_Kind "ADR"): one contact of G_Contacts
// at a time, G_Contacts(G_Cur_Adr), with paging, New, Save All (or
// undelete), Delete, Find and Quit; dialling, e-mail, web and other
// programs; the contact lists and the contact's picture. It is loaded once
// per run and hidden by Quit, so a later show finds its last contact.
// The screen is copied into the contact on show by every record button and
// every key (the remarks, only where they changed, by the buttons, the menus
// and the ways out, not by keys); the contacts file is written by Save All,
// by Quit and once by the load when it finds no contact.
class ADR : public QDialog, public Collection_Form {
    Q_OBJECT

public:
    explicit ADR(QWidget *owner = nullptr);
    ~ADR() override;

    // The load: modem probe, kind, scaling, set_schema, the contacts sorted,
    // the find order's tick, the other program's caption, contact 0 on show
    // (a "Blank Record" written when there is none).
    void Form_Load();
    // The book is kept between showings. Where the file the settings name
    // is not the one it was read from, or no longer stands as the program
    // last read or wrote it (a recovery put it back, set-up named another
    // folder, another program wrote it), it is read again, so that the book
    // shown, and saved, is the one on the disk. Only a hidden book is: one on
    // show has saved nothing yet, and its Quit saves where it was read from.
    // Read again, or with its array read again or sorted since its screen was
    // filled, the book shows anew the contact it showed, found by who it is
    // (Find_Contact_On_Show), or else the first: the screen left from before
    // is never saved.
    void Read_Again_If_Not_On_Disk();

    void Get_Record(int index) override;
    // Copies the screen into contact index, only where the screen was filled
    // from it and the array has not moved since (Contact_On_Show_At); the
    // remarks only where they were changed since; always true.
    bool Save_Record(int index) override;
    void Clear_Record();
    void set_schema();

    QWidget *Widget() override { return this; }
    QString Kind_Code() const override { return QStringLiteral("ADR"); }
    QString Zoom_Picture(int zoom) override;
    void Set_Zoom_Picture(int zoom, const QString &path) override;
    void Show_Form() override;
    void Set_Record_Button_Disabled(int index, bool disabled) override;
    void Form_KeyDown(int key_code, int shift) override;
    // The form's keys (virtual key codes, shift state 2 for Ctrl); true when
    // the key was the form's and goes no further.
    bool Key_Down(int key_code, int shift);

    void DMBX1_MouseUp(int index);
    void Quit();
    void Text1_GotFocus(int index);
    void Text1_LostFocus(int index);

    // The three top menus "Lists", "Communicate" and "Pictures" together,
    // as the accounts form and the mail routine disable them.
    void Set_Top_Menus_Enabled(bool on);

    // Dialling.
    void m_Call_Click();
    void DialNumber(const QString &number);
    // E-mail, web and other programs.
    void m_email_Click();
    void mnu_internet_Click();
    void mnu_ReadEmail_Click();
    void MNU_OtherComm_Click();
    void mnu_Bugs_Click();
    void mnu_SetEmail_Click();
    void mnu_SetInternet_Click();
    void mnu_SetUpOtherComm_Click();
    // Lists and find order.
    void mnu_ListAll_Click();
    void get_set_students();
    void mnu_Review_Click();
    void mnu_LongList_Click();
    void Personal_Report_Click(bool with_back);
    void Find_Order_Click(int order);
    // Pictures.
    void mnu_addpic_Click();
    void mnu_sc_click_Click();
    void mnu_delpic_Click();
    void mnu_ICamera_Click();
    void mnu_Edit_Click();
    void mnu_refresh_Click();
    void mnu_PicPrint_Click();

    QLineEdit *Text1(int index) const { return text1_.value(index); }
    ZELToggle *ZELToggle1(int index) const { return toggles_.value(index); }
    ZelButton *DMBX1(int index) const;
    ZelLabel *ZelLabel1(int index) const { return labels_.value(index); }
    RichTextBox *RText1() const { return rtext1_; }
    ZELZoom *My_Zoom1() const { return zoom_; }
    QMenuBar *Menu_Bar() const { return menu_bar_; }
    // A menu entry by name ("mnu_ListAll", "m_Communicate"), case ignored.
    QAction *Menu_Item(const QString &name) const;
    Modem_Port *MSComm1() const { return modem_; }

    int Focus_Box() const { return focus_box_; }
    bool Modem_Ready() const { return modem_ready_; }
    bool Went_Online() const { return went_online_; }
    bool Loaded() const { return loaded_; }
    // Puts the focus on Text1(box) when the book is next shown.
    void Focus_On_Show(int box);
    // The editor's return: the remarks into the contact on show and the box,
    // the box's back colour.
    void Show_Edited_Remarks(const QString &rtf, quint32 back_colour);
    // The program's end: the reminder to hang up after a mail or web action.
    void Unload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build_controls();
    void build_menus();
    void connect_menus();
    void move_to(int index);
    // Save_Record's copy; the remarks only when with_remarks.
    void store_screen(int index, bool with_remarks);
    void new_contact();
    // The load's one blank contact, written to the file; a file the loading
    // could not read and kept no copy of (the user was told) is left as it
    // is, the blank contact in memory only.
    void Form_Load_Blank();
    // Reads the book from the file the settings name, told where damaged,
    // sorted, the contact on show before found again (else contact 0) on
    // show.
    void read_book();
    void show_anew();
    void save_all();
    void delete_contact();
    void find_contact();
    void show_date_and_time(const Contact_Rec &c);
    void colour_phone_box(int index, bool focus_in);
    bool modem_path(const QString &number);
    void close_port();
    bool launch(const Launch_Request &request, QString *error);
    QString choose_program(const QString &key, const QString &title);
    Contact_Rec *current();

    QMenuBar *menu_bar_ = nullptr;
    QWidget *client_ = nullptr;
    QHash<QString, QAction *> menu_items_; // by lower-case name
    QMap<int, QLineEdit *> text1_;
    QMap<int, ZELToggle *> toggles_;
    QMap<int, ZelLabel *> labels_;
    std::array<ZelButton *, 9> dmbx1_{};
    RichTextBox *rtext1_ = nullptr;
    ZELZoom *zoom_ = nullptr;
    Modem_Port *modem_ = nullptr;
    int focus_box_ = 0;
    int pending_focus_ = -1;
    bool modem_ready_ = false;
    bool went_online_ = false;
    bool loaded_ = false;
    QString read_from_; // the file the book was read from, looked up
    bool calling_ = false;
    bool filling_ = false;
    bool remarks_edited_ = false; // since they were shown or stored
};

// The contacts book, loaded on first use and kept for the run (nullptr
// before). Load_Adr loads it hidden when needed.
ADR *Adr_Form();
ADR *Load_Adr();

// The main menu's "Con&tacts": modal over owner, G_Adr_Menu set by the menu.
void Show_Adr(QWidget *owner);
// The accounts form's book: modal, the three top menus disabled meanwhile.
void Show_Adr_Picker(QWidget *owner);
// The mail routine's book on the contact the user chose: row `row` of the
// contacts file as `file` holds it.
void Show_Adr_For_Mail(QWidget *owner, const QList<Contact_Rec> &file, int row);
// Set-up's close: the book (loaded hidden if need be) dressed anew.
void Adr_Set_Schema();
// Set-up left by Esc: a book already loaded is read again where its file no
// longer stands as it read it (Read_Again_If_Not_On_Disk); none is loaded.
void Adr_Read_Again();
// The editor's return code 1: the edited remarks and their back colour.
void Adr_Edit_Return(const QString &rtf, quint32 back_colour);
