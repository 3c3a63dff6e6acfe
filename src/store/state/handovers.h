#pragma once

// How one subsystem hands work to a form of another without including it.
// Every member is empty until the module that owns the target form registers
// it (src/wiring.cpp does that for the program; tests register stand-ins of
// their own). A menu item, button or key whose hand-over is empty is shown
// disabled and does nothing: a module enables it by registering, nothing
// else. Reset_Globals() empties every member.

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class Collection_Form;
struct Contact_Rec;
class Page_Target;
class QWidget;
class RichTextBox;

// The main menu's eighteen buttons, by their index on the menu.
enum class Menu_Button {
    Help = 0,
    Set_Up = 1,
    Contacts = 2,
    Antiques = 3,
    Art = 4,
    Coins = 5,
    Currency = 6,
    Stamps = 7,
    Books = 8,
    Videos = 9,
    Exit = 10,
    Photos = 11,
    Slide_Show = 12,
    Appointments = 13,
    Maps = 14,
    Ceramics = 15,
    Carnival_Glass = 16,
    My_Collection = 17,
};
constexpr int k_menu_buttons = 18;

struct Handovers {
    // Shows a form; owner is the form it is shown over (nullptr for none).
    using Opener = std::function<void(QWidget *owner)>;

    // The main menu's buttons. Before the opener runs, the menu has put up
    // the hourglass and set G_Kind (the kind code; "MAIN" for the slide
    // show), G_Adr_Menu = true for the contacts book and G_Return_Kind =
    // "MAIN" for the slide show. The opener shows the form: modally for help
    // and the contacts book, modelessly for every other, over the menu given
    // as owner. A modeless form's Quit sets G_Kind back to "MAIN", shows the
    // main menu (G_Main_Menu) and closes itself. Exit is the menu's own.
    std::array<Opener, k_menu_buttons> menu;
    // The start-up password form, shown modally at start-up while "Pass" is
    // set; it ends the program itself on a wrong password.
    Opener start_password;

    // F1 and F4 on every form: the help viewer on G_Help_Topic and the
    // shortcut list on G_Keys_Page, both modal.
    Opener help;
    Opener keys;
    // F12 in the help viewer: the rich-text editor, modal, on G_Edit_Text
    // (G_Edit_Help set); it hands the edited text back in G_Edit_Text.
    Opener help_editor;

    // The rich-text editor on one rich-text field of the record on show,
    // modal: G_Edit_Source names the requester (2 the photo story, 3 the
    // video memo), G_Edit_Title is its caption and G_Edit_Text the rich text.
    // Leaving it with save hands the text to edit_returns[G_Edit_Source].
    Opener record_editor;
    // The same editor for the collection forms' "Wish List", "Notes" and
    // "Create Front Page" (G_Edit_Wish, G_Edit_Notes or G_Edit_Front set),
    // and for any other requester that sets G_Edit_Source itself.
    Opener editor;
    // What each return code of the editor's field edit does with the edited
    // RTF and the editor's back colour (an OLE colour): each requester
    // registers its own code (1 to 13), so the editor knows none of them.
    // An empty slot leaves the text in G_Edit_Text only.
    static constexpr int k_edit_return_codes = 14;
    std::array<std::function<void(const QString &rtf, quint32 back_colour)>, k_edit_return_codes>
        edit_returns;

    // The map viewer, modal, on the picture of G_Records(G_Cur_Rec).
    Opener map_view;
    // The map assembly ("Assemble Map" of the map form), modal; it sets
    // G_Kind to "M" when it closes.
    Opener map_make;

    // The report preview, modal, for the request in the report state
    // (G_Report_Kind and the rest).
    Opener preview;
    // Whether the preview has the routine that draws a report kind (a kind
    // without one shows an empty page); empty counts as yes.
    std::function<bool(const QString &report_kind)> preview_draws;
    // Prepares the shared report printer for an orientation (1 portrait, 2
    // landscape) and measures its page into G_Page_W and G_Page_H.
    std::function<void(QWidget *owner, int orientation)> printer_setup;
    // The individual record sheet of the record on show, drawn on a target
    // (the preview's routine for "Individual"); the rich-text page counter
    // draws it again once it has counted.
    std::function<void(Page_Target &target)> individual_sheet;
    // The editor's page canvas, which takes the sheet while a quotation is
    // being prepared (G_Edit_Quote).
    std::function<Page_Target *()> quote_canvas;
    // The shared report printer, and the rich-text page passes that lay a
    // box's text out on a target (Count_Framed_Pages, Print_RTF_Framed's
    // pages one by one and Print_RTF), for the editor's printing and its page
    // pictures.
    std::function<Page_Target &()> report_printer;
    std::function<void(Page_Target &target, RichTextBox &box)> count_framed_pages;
    std::function<void(Page_Target &canvas, RichTextBox &box,
                       const std::function<bool(int page)> &each)>
        print_rtf_framed_pages;
    std::function<void(Page_Target &target, RichTextBox &box)> print_rtf;
    // The collections' report options dialog, modal, for G_Kind and
    // G_Report_Kind ("Review", "LongList" or "CAT"); it starts the report.
    Opener report_options;
    // The video listing options, modal: the media choice in G_Answer ("0" to
    // "5", "10" for Cancel) and the long text to show in G_Field_Show.
    Opener options_small;
    // The catalogue print of G_Sel(0..G_Sel_Last) for G_Kind, straight to the
    // printer; the "CAT" report is disabled until it is registered.
    std::function<void()> catalog;
    // The caption the open free-form collection form shows for its user
    // field n (1 to 9); no answer while that form is not open.
    std::function<std::optional<QString>(int n)> my_form_caption;
    // The free-form collection's designer, modal: edits the title and the
    // nine captions of "MyForm" in the settings.
    Opener my_designer;

    // The collection forms' "Det&ails" (by the details form's name,
    // "Comment" or "Comment2") and "Accoun&ts": modal, on
    // G_Records(G_Cur_Rec), over the calling form (which the details form's
    // F12 hides and its Quit shows again).
    QHash<QString, Opener> details;
    Opener accounts;
    // The contacts book over the accounts form, to add or change a party:
    // modal, G_Adr_Menu false, its "Lists", "Communicate" and "Pictures"
    // menus disabled while it is open.
    Opener contacts_picker;

    // The video form's "&Music": the track list of the disc on show,
    // G_Records(G_Cur_Rec), modal; it writes the tracks back itself.
    Opener music;

    // The record picker behind Find, modal, over the records of the open
    // collection; it answers in G_Answer.
    Opener record_picker;
    // The global text search's results, modal, for the search text in
    // G_Answer over the records of the open collection (G_Kind); it answers
    // the chosen record index in G_Answer.
    Opener text_search;
    // The pick-list editor on the list file at path, with its heading and the
    // word for one entry; modal, the file written when it closes.
    std::function<void(QWidget *owner, const QString &path, const QString &heading,
                       const QString &word)>
        pick_list_editor;

    // The folder picker: modal, opening at G_Folder, the chosen folder (with
    // its trailing "/") in G_Answer, "" when cancelled.
    Opener folder_picker;
    // The picture chooser, modal, on G_Folder (answers in G_Answer and
    // G_Conv_Path).
    Opener picture_chooser;
    // The scanning form, modal, into the folder G_Folder (answers the
    // picture's name in G_Answer, "" when nothing was scanned).
    Opener scan_form;
    // Makes Fields(field) of the record on show the desktop wallpaper.
    std::function<void(QWidget *owner, int field)> wallpaper;
    // The slide show of G_Records, modeless (G_Show_Direct set).
    Opener slide_show;
    // The slide show's choosers, modal: the colour chooser in the mode
    // G_Col_Mode (the colour in G_Answer as decimal text, "" for none) and
    // the one-group chooser for G_Kind (sets G_Group_Field, the group in
    // G_Answer).
    Opener colour_chooser;
    Opener group_chooser;
    // Prints the picture G_Print_Pic, modal over owner.
    std::function<void(QWidget *owner)> photo_print;
    // The video label sheets, modal, for the videos in G_Records(0..G_Rec_Last).
    Opener label_print;
    // The printer defaults, modal: printer, paper, quality and copies stored
    // in the "Printer" settings.
    Opener printer_defaults;

    // The contacts book for the mail routine: shows it modally on the contact
    // the user chose, row `row` of the contacts file as `file` holds it (made
    // G_Cur_Adr), the focus in its e-mail box and its three menus disabled,
    // so that the user types the address.
    std::function<void(QWidget *owner, const QList<Contact_Rec> &file, int row)> contacts_mail;
    // Set-up's close: dresses the contacts book for the scheme (loading it
    // hidden first when it is not loaded yet) and frames its picture.
    std::function<void()> contacts_schema;
    // Set-up left by Esc: a contacts book already loaded is read again where
    // its file no longer stands as it read it (a recovery put it back).
    std::function<void()> contacts_read_again;
    // The record picture routines of the collection forms, which the contacts
    // book calls with G_Kind "ADR" on the contact on show: "Add Picture"
    // (form, picture view, slot), "Scan Picture" (form, kind, slot), the
    // camera copy (owner) and "Refresh Edited Picture" (form, slot).
    struct Picture_Routines {
        std::function<void(Collection_Form &frm, int zoom, int slot)> add;
        std::function<void(Collection_Form &frm, const QString &kind, int slot)> scan;
        std::function<void(QWidget *owner)> camera_copy;
        std::function<void(Collection_Form &frm, int slot)> refresh;
    } record_pictures;
    // Tells the user what a save did of its own accord: the file it was to
    // write had been changed by another program since the program read it,
    // and was kept in the backup folder first (the text names both). Empty:
    // the text waits in G_File_Notices.
    std::function<void(const QString &text)> file_notice;
};

inline Handovers G_Handovers;
