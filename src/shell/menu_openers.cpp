/*
 * Keeps program-wide the function that opens each button's form, the one for the start-up password
 * form, and a guarded pointer to the main menu. Register fills a button's slot, and Open runs what
 * it finds there after asking Has. A button outside 0 to 17 is dropped on registering and counts
 * as having no opener.
 */
#include "shell/menu_openers.h"

#include <QPointer>
#include <QWidget>
#include <array>

namespace {

std::array<Menu_Openers::Opener, k_menu_buttons> &openers()
{
    static std::array<Menu_Openers::Opener, k_menu_buttons> list;
    return list;
}

Menu_Openers::Opener &password_form()
{
    static Menu_Openers::Opener form;
    return form;
}

// QPointer becomes null by itself once the menu widget is destroyed, so Main_Menu() then gives
// nullptr instead of a stale address.
QPointer<QWidget> &main_menu()
{
    static QPointer<QWidget> menu;
    return menu;
}

bool valid(Menu_Button button)
{
    const int i = int(button);
    return i >= 0 && i < k_menu_buttons;
}

} // namespace

namespace Menu_Openers {

void Register(Menu_Button button, Opener opener)
{
    if (valid(button))
        openers()[size_t(button)] = std::move(opener);
}

bool Has(Menu_Button button)
{
    return valid(button) && bool(openers()[size_t(button)]);
}

bool Open(Menu_Button button, QWidget *menu)
{
    if (!Has(button))
        return false;
    // A copy, so an opener that registers again does not pull itself away.
    const Opener open = openers()[size_t(button)];
    open(menu);
    return true;
}

void Clear()
{
    for (Opener &o : openers())
        o = nullptr;
    password_form() = nullptr;
}

void Set_Start_Password(Opener opener)
{
    password_form() = std::move(opener);
}

bool Ask_Start_Password(QWidget *menu)
{
    if (!password_form())
        return false;
    const Opener ask = password_form();
    ask(menu);
    return true;
}

} // namespace Menu_Openers

QWidget *Main_Menu()
{
    return main_menu();
}

void Set_Main_Menu(QWidget *menu)
{
    main_menu() = menu;
}
