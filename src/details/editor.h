#pragma once

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class Page_Target;
class QAction;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QToolBar;
class RichTextBox;
class Tab_Ruler;
class ZelButton;
class ZelLabel;

// The rich-text editor: a full-screen form over its requester. It reads the
// hand-over (G_Edit_* and G_Kind) once at load, picks its mode, and on
// "Exit with Save" saves the mode's document or hands the text back through
// the return code's registered target, then closes.
class Editor : public QDialog {
    Q_OBJECT

public:
    explicit Editor(QWidget *owner = nullptr);
    ~Editor() override;

    // The load sequence, ending with Init. False when the front-page choice
    // was cancelled: the editor closed before it was ever shown.
    bool Form_Load();
    void Init();
    void F_Exit();
    void showTabs();
    // Prints the document straight to the report printer, page by page
    // through the page surface Picture5, the mode's heading on page 1.
    void F_Print();
    // "&E-Mail" (wish-list mode): mails the wish list, rendered as its page
    // picture, to a contact.
    void F_Mail();
    // Renders the document's first page as the picture "Q.jpg" in the data
    // folder; false at the first step that fails.
    bool GetRTF();
    // The hidden page surface every printed page and page picture is drawn on.
    Page_Target &Picture5() const { return *picture5_; }

    // The editor's keys; true when the key was answered (it goes no further).
    bool Form_KeyDown(int key_code, int shift);
    // A press on the form at x, y twips (the special-character tables).
    void Form_MouseDown(int x, int y);
    bool Special_Panel_On() const { return special_panel_; }
    // The special-character panel: on (drawn anew in the selection's font
    // when it is on already) and off.
    void m_SC_Unchecked();
    void m_SC_Checked();
    void mnu_SpecChar_Click();
    // The font the panel was last drawn in.
    QFont Panel_Font() const { return panel_font_; }
    // Whether the editor has been left (by F_Exit or a cancelled front page).
    bool Unloaded() const { return unloaded_; }

    // The toolbar's click, by the button's key, after a toggle has changed.
    void Toolbar1_ButtonClick(const QString &key);
    void Text1_SelChange();
    void Text1_LostFocus();
    void Set_Tabs();
    // The indent commands by menu item name ("mnu_indent", ...).
    void Indent_Click(const QString &item);
    void mnu_bulletts_Click();
    void Align(int alignment);
    void Text_Colour();
    void Back_Colour();
    // Find, Find Next (F3) and Replace All.
    void mnuFind_Click();
    void mnuFindNext_Click();
    void mnu_Replace_Click();
    // The clipboard commands, on the editor's own clipboard G_Edit_Clip.
    void F_Copy();
    void F_Cut();
    void F_Paste();
    void F_Delete();
    void F_SelectAll();
    // Insert Item: a picture from the chooser, at the cursor.
    void F_Insert();
    void mnu_LoadFile_Click();
    void mnu_TextFile_Click();
    void mnu_SaveFile_Click();
    // Check Spelling: each unknown word of the text, selected in place.
    void mnu_Spelling_Click();
    QString Search_Text() const { return search_text_; }
    int Found_Position() const { return found_position_; }
    int Find_Options() const { return find_options_; }

    RichTextBox *Text1() const { return text1_; }
    Tab_Ruler *Picture1() const { return picture1_; }
    QComboBox *Combo1() const { return combo1_; }
    QComboBox *Combo2() const { return combo2_; }
    QLineEdit *T1() const { return t1_; }
    ZelLabel *UC() const { return uc_; }
    ZelButton *MBX(int n) const;
    QToolBar *Toolbar1() const { return toolbar1_; }
    QAction *Button(const QString &key) const { return buttons_.value(key); }
    QAction *Menu_Item(const QString &name) const { return menu_items_.value(name); }
    QMenuBar *Menu_Bar() const { return menu_bar_; }
    QString Kind_Title() const { return kind_title_; }

    // Where the special-character tables lie on the form, in twips.
    QRect Picture2_Twips() const;
    QRect Picture3_Twips() const;

public slots:
    void reject() override; // Esc: "Exit with Save", as Quit

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void build_menus();
    void build_toolbar();
    void place(QWidget *w, double left, double top, double width, double height);
    void paint_background(bool panels = false);
    void draw_text_border();
    QRect twips_to_form(const QRect &twips) const;
    void choose_front_page();
    // Writes the mode's document: true when it was written, or could not be
    // and the user chose to close without it; false keeps the editor open.
    bool save_document(const QString &path);
    // Fills the box from the document at path. A file that is not a whole
    // RTF document is copied into the backup folder and the user told before
    // its readable part is shown, so that the exit's save loses nothing.
    void load_document(const QString &path);
    void field_back_colour();
    // The document as RTF: the text it was given or read from, or last
    // written as, while it stands unchanged since; else written anew.
    QString document_text();
    // The document, just set, stands as rtf.
    void take_text(const QString &rtf);
    void show_text_font();
    void Unload();
    void show_found();
    // Whether printing's hand-overs (printer set-up, the printer and the
    // page passes) are all registered.
    bool print_ready() const;
    // Quotation mode's exit: "Q.jpg" and the sheet's page pictures.
    void quotation_pages();
    // The surface's picture as stem.jpg in the data folder, through the work
    // file stem.bmp.
    bool save_page_picture(const QString &stem);
    // The RTF-or-text question and the open dialog: the chosen path ("" when
    // cancelled) and the file kind.
    QString choose_file_to_load(int &kind);
    QString choose_file(const QString &title, const QString &filter, bool save);

    QMenuBar *menu_bar_ = nullptr;
    QToolBar *toolbar1_ = nullptr;
    QComboBox *combo1_ = nullptr;
    QComboBox *combo2_ = nullptr;
    QLineEdit *t1_ = nullptr;
    ZelLabel *uc2_ = nullptr;
    ZelLabel *uc_ = nullptr;
    Tab_Ruler *picture1_ = nullptr;
    RichTextBox *text1_ = nullptr;
    std::unique_ptr<Page_Target> picture5_;
    QWidget *status_ = nullptr;
    ZelButton *mbx_[3] = {};
    QHash<QString, QAction *> buttons_;
    QHash<QString, QAction *> menu_items_;
    QString kind_title_;
    int top_offset_ = 0;
    bool special_panel_ = false;
    QFont panel_font_;
    // The find state: kept while the editor is open, empty at each opening.
    QString search_text_;
    int found_position_ = 0;
    int find_options_ = 0;
    bool unloaded_ = false;
    bool closed_at_load_ = false;
    QString text_;              // document_text() while text_taken_
    bool text_taken_ = false;   // the document unchanged since text_ was taken
    bool edited_ = false;       // since the document was given or read
    bool file_on_disk_ = false; // the mode's document read whole from its file
    // The help viewer's hand-over, held back while this editor is open.
    std::function<void(QWidget *)> held_help_editor_;
    bool holding_help_editor_ = false;
};

// Shows the editor modally over owner for the hand-over in G_Edit_*.
void Show_Editor(QWidget *owner);
// The open editor's page surface, nullptr when no editor is open.
Page_Target *Editor_Page_Canvas();
