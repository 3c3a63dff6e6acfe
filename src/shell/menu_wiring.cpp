#include "shell/menu_openers.h"

// Each form's module adds its line here when its form exists, e.g.
//   Menu_Openers::Register(Menu_Button::Stamps, [](QWidget *) { Open_Stamp(); });
// and the help viewer calls Help_Keys::Set_Help_Opener / Set_Keys_Opener.
void Wire_Menu()
{
}
