#include "collections/collection_opener.h"
#include "shell/m_help.h"
#include "shell/menu_openers.h"
#include "shell/start.h"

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

// Each module that brings a form adds its line here, e.g.
//   Menu_Openers::Register(Menu_Button::Contacts, [](QWidget *menu) { ... exec(); });
void Wire_Menu()
{
    // Help (button 0, F1) and the shortcut list (F4) on every form.
    Register_Help_Forms();
    // The collection forms: every kind whose form is built opens through the
    // collection forms' own opener, by the kind code of its button.
    for (const Menu_Button button : k_collection_buttons) {
        const QString code = QString::fromLatin1(k_menu_defs[size_t(button)].kind);
        if (Collection_Form_Built(code))
            Menu_Openers::Register(button, [code](QWidget *) { Show_Collection_Form(code); });
    }
}
