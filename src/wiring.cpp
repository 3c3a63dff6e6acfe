#include "wiring.h"

#include "collections/collection_opener.h"
#include "printtools/grid.h"
#include "setup/def_grad.h"
#include "shell/dirr.h"
#include "shell/m_help.h"
#include "shell/m_keys.h"
#include "shell/start.h"
#include "slideshow/convert.h"
#include "slideshow/pic_form.h"
#include "slideshow/scan_form.h"
#include "store/state/handovers.h"

namespace {

constexpr Menu_Button k_collection_buttons[] = {
    Menu_Button::Antiques,       Menu_Button::Art,
    Menu_Button::Coins,          Menu_Button::Currency,
    Menu_Button::Stamps,         Menu_Button::Books,
    Menu_Button::Videos,         Menu_Button::Photos,
    Menu_Button::Maps,           Menu_Button::Ceramics,
    Menu_Button::Carnival_Glass, Menu_Button::My_Collection,
};

} // namespace

void Wire_Program()
{
    Handovers &h = G_Handovers;

    // Help (the main menu's Help button and F1) and the shortcut list (F4).
    h.help = Show_Help_Viewer;
    h.keys = Show_Key_List;

    // The collection forms: every kind whose form is built opens through the
    // collection forms' own opener, by the kind code of its button.
    for (const Menu_Button button : k_collection_buttons) {
        const QString code = QString::fromLatin1(k_menu_defs[size_t(button)].kind);
        if (Collection_Form_Built(code))
            h.menu[size_t(button)] = [code](QWidget *) { Show_Collection_Form(code); };
    }

    h.record_picker = Show_Grid;
    h.pick_list_editor = Edit_Pick_List;
    h.folder_picker = Show_Folder_Picker;
    h.picture_chooser = Show_Pic_Form;
    h.scan_form = Show_Scan_Form;
    h.wallpaper = Convert::ToWallPaper;
}
