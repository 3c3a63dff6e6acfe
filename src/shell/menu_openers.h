#pragma once

#include <functional>

class QWidget;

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

// Where each module gives the main menu the function that opens its form. A
// button without an opener stays disabled (and its Ctrl key does nothing).
//
// Before the opener runs, the menu has put up the hourglass and set G_Kind
// (the kind code; "MAIN" for the slide show), G_Adr_Menu = true for the
// contacts book and G_Return_Kind = "MAIN" for the slide show. The opener
// shows the form: modally (exec) for the contacts book, modelessly (show)
// for every other, the menu passed as `menu` for the owner. A modeless
// full-screen form covers the menu; its Quit sets G_Kind back to "MAIN",
// shows the menu (Main_Menu()) and closes itself.
//
// Help (button 0) and the F1/F4 keys go through Help_Keys
// (dressing/help_keys.h): the help viewer's Set_Help_Opener enables button 0;
// Exit (10) is the menu's own.
//
// Register every opener in Wire_Menu() (shell/menu_wiring.cpp), the one
// place the program calls before the menu is built.
namespace Menu_Openers {

using Opener = std::function<void(QWidget *menu)>;

void Register(Menu_Button button, Opener opener);
bool Has(Menu_Button button);
// Runs the button's opener; false when there is none.
bool Open(Menu_Button button, QWidget *menu);
// Forgets every opener (tests).
void Clear();

// The start-up password form, shown modally at start-up while "Pass" is set;
// it ends the program itself on a wrong password. Until it is given, start-up
// goes on without asking.
void Set_Start_Password(Opener opener);
bool Ask_Start_Password(QWidget *menu);

} // namespace Menu_Openers

// Registers the openers of every form that exists.
void Wire_Menu();

// The main menu once it exists (nullptr before), for the forms that show it
// again when they quit.
QWidget *Main_Menu();
void Set_Main_Menu(QWidget *menu);
