#pragma once

#include "shell/collection_form.h"
#include "collections/collection_kinds.h"
#include "store/item_rec.h"

#include <QHash>
#include <QMap>
#include <QWidget>
#include <array>
#include <span>

class ImageBox;
class QAction;
class QMenuBar;
class QSerialPort;
class ZelButton;
class ZelCombo;
class ZelLabel;
class ZELZoom;
struct Kind_Definition;
struct Record_Button_Kind;

// The full-screen editing form of one collection kind. It builds the frame
// every collection form shares from the kind's definition (title banner,
// record box, fields, picture views, the button row, the three menus), loads
// and sorts the kind's records and maps the plain fields of its field table
// to and from G_Records. A kind's form places its own extra controls in its
// constructor and overrides the hooks below for the rules of its own fields
// (dates, length limits, toggles, pictures).
//
// Controls keep the names the dressing and the shared routines look for:
// "Text1", "ZelLabel1", "DMBX1" and "MBX1" arrays carry their index in the
// property "Index"; the lists are "Combo1".."Combo7", the views "My_Zoom1"
// and "My_Zoom2". Positions are designed twips of the 1280 by 960 layout on
// the client area below the menu bar.
class Collection_Form_Base : public QWidget, public virtual Collection_Form {
    Q_OBJECT
    // The five-picture selector places its view, toggles and labels with the
    // form's own building blocks.
    friend class Five_Pictures;

public:
    using Field_Control = ::Field_Control;
    using Field_Spec = ::Field_Spec;

    explicit Collection_Form_Base(const Kind_Definition &kind, QWidget *parent = nullptr);
    ~Collection_Form_Base() override;

    // Loads the form: dressing, picture views, title, pick lists, the records
    // of the kind's file sorted on its two keys, record 0 on show (a new file
    // with its "Blank Record" when there is none). The opener calls it once,
    // before the form is shown.
    void Form_Load();

    // Shows record index of G_Records; an index outside the array does nothing.
    void Get_Record(int index) override;
    // Stores the screen into record index. False when a field check refused
    // the screen: the message has been shown, the focus is on the field and
    // nothing of the record changed; the caller stops what it was doing. An
    // index outside G_Records stores nothing and is no refusal.
    bool Save_Record(int index) override;
    // Blanks the screen for a new record: the kind's new-record defaults.
    void Clear_Record();
    QWidget *Widget() override { return this; }
    QString Kind_Code() const override { return QLatin1String(kind_.code); }
    // True once the form has gone through its Quit (saved, or closed without
    // saving by the user's choice) and is going away.
    bool Quitting() const { return quitting_; }
    // True when Form_Load could not read the collection for want of memory.
    bool Short_Of_Memory() const { return short_of_memory_; }
    // The picture on show in My_Zoom<zoom> ("" for none or no such view),
    // and a picture put there by the record picture routines.
    QString Zoom_Picture(int zoom) override;
    void Set_Zoom_Picture(int zoom, const QString &path) override;
    // What Get_Record and the record buttons ask; a button whose action is not
    // built yet stays disabled whatever is asked.
    void Set_Record_Button_Disabled(int index, bool disabled) override;
    // The release of a list's edit icon: stores the screen, opens the
    // pick-list editor on the list's file, makes the list read the file
    // again and shows the record again. A refused field keeps the editor shut.
    virtual void Open_Pick_List(const Pick_List_Row &row);
    // G_Data_Dir and the list file of Combo<combo>; "" for a list without one.
    QString Pick_List_File(int combo) const;
    // The file a list's editor works on now (a user-named list's follows its
    // label's caption).
    QString Pick_List_File(const Pick_List_Row &row) const;
    // Frames the picture views in the chosen frame design; the kinds whose
    // load does more here (edit icons) override it.
    virtual void set_schema();

    const Collection_Form_Kind &Kind() const { return kind_; }

    // The record buttons DMBX1(0..8), "Det&ails" MBX1(10) and "Accoun&ts" MBX2.
    ZelButton *DMBX1(int index) const;
    ZelButton *MBX1(int index) const;
    ZelButton *MBX2() const { return mbx2_; }
    // The state asked for by the last Set_Record_Button_Disabled.
    bool Record_Button_Asked_Disabled(int index) const;
    // Whether the button's action is built (unbuilt ones stay disabled).
    static bool Record_Button_Built(int index);
    // The record buttons a row may hold: DMBX1(0..12).
    static constexpr int k_row_buttons = 13;

    // The click handlers of the button row; the keys reach them too.
    virtual void DMBX1_MouseUp(int index);
    virtual void MBX1_MouseUp(int index);
    virtual void MBX2_MouseUp();

    // The form's shortcuts (key codes and shift states as the key table
    // writes them); also what the drop-down lists hand on: a list's tag
    // (Enter in the list) opens its pick-list editor.
    void Form_KeyDown(int key_code, int shift) override;
    // The same, telling whether the key was answered (it then goes no further).
    virtual bool Key_Down(int key_code, int shift);

    // Controls by their names.
    QWidget *Text1(int index) const;
    QString Text1_Text(int index) const;
    void Set_Text1_Text(int index, const QString &text);
    ZelCombo *Combo(int n) const;
    ZelLabel *ZelLabel1(int index) const;
    ZELZoom *My_Zoom(int n) const;
    ImageBox *Image(int n) const;
    // "Text1(3)", "Combo5", "My_Zoom1", any other object name on the form.
    QWidget *Control(const QString &name) const;

    // The menu bar and its entries by name (case ignored: "mnu_Gallery").
    // Every entry starts disabled; the module that builds an entry's work
    // enables it and connects its triggered() signal.
    QMenuBar *Menu_Bar() const { return menu_bar_; }
    // "Wish List", "Notes" and "Create Front Page": stores the screen, sets
    // the editor's mode flag and the kind code and shows the editor.
    void Edit_Document(bool *mode_flag);
    QAction *Menu_Item(const QString &name) const;
    // The scheme and the title banner painted again after a modal form of
    // another subsystem has dressed the screen its own way.
    virtual void Dress_Again();
    QWidget *Client() const { return client_; }

    // The modem port of the form; it is only hung up at load and unload.
    QSerialPort *MSComm1() const { return comm_; }

protected:
    // The kind's own part of Get_Record, after the plain fields.
    virtual void Show_Kind_Fields(const Item_Rec &rec) { (void)rec; }
    // Shows the record's pictures in the views (under the paint lock).
    virtual void Show_Pictures(const Item_Rec &rec) { (void)rec; }
    // Starts decoding the record's pictures ahead, as Show_Pictures would
    // show them, so that moving to it shows them at once.
    virtual void Prefetch_Pictures(const Item_Rec &rec) { (void)rec; }
    // The field checks that run first in Save_Record; false refuses the screen.
    virtual bool Check_Screen() { return true; }
    // The kind's own part of Save_Record, after the plain fields.
    virtual void Store_Kind_Fields(Item_Rec &rec) { (void)rec; }
    // The kind's own new-record defaults, after the plain fields are blanked.
    virtual void Clear_Kind_Fields() {}
    // The kind's own load steps, after its pick lists are set (toggles, faces).
    virtual void Load_Kind() {}
    // A Text1 box was left for another control of the form, or entered.
    virtual void Text1_LostFocus(int index) { (void)index; }
    virtual void Text1_GotFocus(int index) { (void)index; }
    // A list read its file again after its editor closed.
    virtual void Pick_List_Reloaded(ZelCombo *list) { (void)list; }
    // Whether DMBX1(index) may be enabled: its action is built and what it
    // opens is registered. Buttons 9 up belong to the forms that have them.
    virtual bool Record_Button_Available(int index) const { return Record_Button_Built(index); }
    // Lets the form's key table see the keys of a window of its own (a
    // full-screen picture it put up).
    void Watch_Keys(QWidget *window);
    // The pattern's New: the record on show is stored, a live record is
    // appended, cleared and shown.
    void New_Record_Pattern() { new_record(); }

    // Building blocks for the kind's constructor, designed twips.
    ZelLabel *Add_Label(const QString &name, int index, const QString &caption, int left, int top);
    ImageBox *Add_Edit_Icon(int n, int left, int top, int width = 552, int height = 552);
    ZELZoom *Add_Zoom(int n, int left, int top, int width, int height);
    void Place(QWidget *w, int left, int top, int width, int height);

    // Pictures of the kind lie in G_Pic_Dir & code & "/".
    QString Picture_Path(const QString &name) const;
    // The kind's record file in the data folder, in whatever case it exists.
    QString Record_File() const;

    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    // The dressing's font reaches the menu bar too; the layout below it follows.
    void changeEvent(QEvent *e) override;

private:
    // The picture menu reaches the views and the record's picture display.
    friend class Picture_Menu;

    void build_menus();
    void build_button_row();
    void build_fields();
    void build_pick_lists();
    void show_record_box(const Item_Rec &rec, int index);
    void apply_focus_rows(QWidget *w, bool focus_in);
    void hang_up();
    // The record buttons and keys (record_buttons.cpp).
    const Record_Button_Kind *button_kind() const;
    QString details_form() const;
    void install_key_preview();
    void move_record(int button);
    void new_record();
    void find_record();
    void toggle_show_mark();
    void clear_show_marks();
    void pick_list_tag(int tag);

    const Kind_Definition &definition_;
    const Collection_Form_Kind &kind_;
    std::span<const Field_Spec> fields_;
    QMenuBar *menu_bar_ = nullptr;
    QWidget *client_ = nullptr;
    QHash<QString, QAction *> menu_items_; // by lower-case name
    QMap<int, QWidget *> text1_;
    QMap<int, ZelCombo *> combos_;
    QMap<int, ZelLabel *> labels_;
    QMap<int, ZELZoom *> zooms_;
    QMap<int, ImageBox *> icons_;
    std::array<ZelButton *, k_row_buttons> dmbx1_{};
    std::array<bool, k_row_buttons> asked_disabled_{};
    ZelButton *mbx1_10_ = nullptr;
    ZelButton *mbx2_ = nullptr;
    QSerialPort *comm_ = nullptr;
    bool saving_ = false;
    bool press_refused_ = false; // the last press of an edit icon could not store
    bool quitting_ = false;
    bool short_of_memory_ = false;
};
