#pragma once

#include <QString>

class Collection_Form_Base;

// Whether the collection form of a kind code ("S", "C", ...) is built; the
// main menu leaves the buttons of the others disabled.
bool Collection_Form_Built(const QString &code);

// What the main menu's collection buttons do (each kind of All_Kinds() on its
// own menu_button, collections/kinds/kind_definition.h): the hourglass, G_Kind set to the
// code, the kind's form loaded and shown modeless (an open one is brought to
// the front instead). Returns the form, nullptr for a kind whose form is not
// built. The form deletes itself when it closes.
Collection_Form_Base *Show_Collection_Form(const QString &code);
