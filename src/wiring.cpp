#include "wiring.h"

#include "collections/collection_opener.h"
#include "collections/kinds/kind_definition.h"
#include "collections/music.h"
#include "collections/picture_import.h"
#include "collections/record_pics.h"
#include "collections/record_pics_scan.h"
#include "contacts/cal.h"
#include "collections/my_collection.h"
#include "contacts/account.h"
#include "contacts/adr.h"
#include "details/comment.h"
#include "details/comment2.h"
#include "details/editor.h"
#include "printtools/g_grid.h"
#include "printtools/grid.h"
#include "printtools/label_print.h"
#include "printtools/photo_print.h"
#include "printtools/printer_set_up.h"
#include "reports/options.h"
#include "reports/options_small.h"
#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "reports/rich_text_pages.h"
#include "setup/cat_sel.h"
#include "setup/col_sel.h"
#include "setup/def_grad.h"
#include "setup/select_my_coll.h"
#include "setup/set_pass.h"
#include "setup/set_up.h"
#include "shell/damaged_file.h"
#include "shell/dirr.h"
#include "shell/m_help.h"
#include "shell/m_keys.h"
#include "slideshow/convert.h"
#include "slideshow/map_make.h"
#include "slideshow/map_view.h"
#include "slideshow/form2.h"
#include "slideshow/pic_form.h"
#include "slideshow/scan_form.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"

#include <QApplication>

void Wire_Program()
{
    Handovers &h = G_Handovers;

    // What a save did of its own accord, told over the window in front.
    h.file_notice = Show_File_Notice;

    // Help (the main menu's Help button and F1) and the shortcut list (F4).
    h.help = Show_Help_Viewer;
    h.keys = Show_Key_List;

    // The collection forms: every kind defined opens from its button through
    // the collection forms' own opener.
    for (const Kind_Definition *kind : All_Kinds())
        h.menu[size_t(kind->menu_button)] = [code = QString::fromLatin1(kind->form.code)](
                                                QWidget *) { Show_Collection_Form(code); };

    // The free-form collection's captions as its open form shows them.
    h.my_form_caption = [](int n) -> std::optional<QString> {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<MyCollection *>(w))
                return form->User_Caption(n);
        return std::nullopt;
    };
    h.menu[size_t(Menu_Button::Set_Up)] = Show_Set_Up;

    // The rich-text editor, for every requester.
    h.editor = Show_Editor;
    h.help_editor = Show_Editor;
    h.record_editor = Show_Editor;
    h.edit_returns[12] = Cal_Edit_Return;

    // The calendar, modeless over the main menu.
    h.menu[size_t(Menu_Button::Appointments)] = Show_Cal;

    // The video form's track list of a music disc.
    h.music = Show_Music;

    // The collection forms' "Det&ails": ceramics and carnival glass have
    // their own.
    h.details.insert(QStringLiteral("Comment"), Show_Comment);
    h.details.insert(QStringLiteral("Comment2"), Show_Comment2);
    // "Accoun&ts" on the collection and details forms.
    h.accounts = Show_Account;

    h.record_picker = Show_Grid;
    h.text_search = Show_G_Grid;
    h.pick_list_editor = Edit_Pick_List;
    h.my_designer = Show_Select_My_Coll;
    h.folder_picker = Show_Folder_Picker;
    // Every start asks for the password while "Pass" is set.
    h.start_password = Show_Enter_Pass;
    h.picture_chooser = Show_Pic_Form;
    h.scan_form = Show_Scan_Form;
    h.wallpaper = Convert::ToWallPaper;
    // The map assembly and the map viewer (which prints on report_printer).
    h.map_make = Show_Map_Make;
    h.map_view = Show_Map_View;
    // The slide show, from the main menu and from every collection form's
    // "Slideshow", with its colour and group choosers.
    h.menu[size_t(Menu_Button::Slide_Show)] = Show_Slide_Show;
    h.slide_show = Show_Slide_Show;
    h.colour_chooser = [](QWidget *owner) {
        ColSel chooser(owner);
        chooser.exec();
    };
    h.group_chooser = [](QWidget *owner) {
        Cat_Sel chooser(owner);
        chooser.exec();
    };

    // The report preview, the one entry every report request calls.
    h.preview = Show_Preview;
    h.preview_draws = Preview_Draws;
    h.report_options = Show_Report_Options;
    h.options_small = Show_Options_Small;
    // "Print Catalog": the options dialog hands the selection to it.
    h.catalog = Show_Catalog;
    h.printer_setup = [](QWidget *owner, int orientation) { Printer_Setup(owner, orientation); };
    // The editor prints and makes its page pictures through the engine's
    // printer and rich-text page passes, on its own page surface.
    h.report_printer = The_Printer;
    h.count_framed_pages = [](Page_Target &target, RichTextBox &box) {
        Count_Framed_Pages(target, box);
    };
    h.print_rtf_framed_pages = Print_RTF_Framed_Pages;
    h.print_rtf = [](Page_Target &target, RichTextBox &box) { Print_RTF(target, box); };
    h.quote_canvas = Editor_Page_Canvas;

    // The print tools: photo printing for every "Print Picture Only", the
    // video label sheets and the printer defaults.
    h.photo_print = Show_Photo_Print;
    h.label_print = Show_Label_Print;
    h.printer_defaults = Show_Printer_Set_Up;
    // The contacts book: from the main menu, over the accounts form, for the
    // mail routine and at set-up's close (by Esc only read again where its
    // file changed); its remarks come back from the editor with return code
    // 1, and its pictures go through the collection forms' picture routines.
    h.menu[size_t(Menu_Button::Contacts)] = Show_Adr;
    h.contacts_picker = Show_Adr_Picker;
    h.contacts_mail = Show_Adr_For_Mail;
    h.contacts_schema = Adr_Set_Schema;
    h.contacts_read_again = Adr_Read_Again;
    h.edit_returns[1] = Adr_Edit_Return;
    h.record_pictures.add = Add_Pic;
    h.record_pictures.scan = Scan_Pic;
    h.record_pictures.camera_copy = Camera_Copy;
    h.record_pictures.refresh = Refresh_Pic;
    // The individual sheet of the open preview (the one whose canvas is the
    // reports' G_Pic), which its page count draws again; with no preview
    // open (the editor's quotation pages) a hidden one draws it.
    h.individual_sheet = [](Page_Target &target) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<Preview *>(w); preview && preview->Pic == G_Pic) {
                preview->ind(target);
                return;
            }
        Preview hidden;
        hidden.ind(target);
    };
}
