#pragma once

#include <QString>

class Collection_Form_Base;

// Whether the collection form of a kind code ("S", "C", ...) is built; the
// main menu leaves the buttons of the others disabled.
bool Collection_Form_Built(const QString &code);

// What the main menu's collection buttons do (each kind of All_Kinds() on its
// own menu_button, collections/kinds/kind_definition.h): the hourglass, G_Kind
// set to the code, the kind's form loaded and shown modeless. The form
// deletes itself when it closes.
//
// One collection is open at a time, since every collection form works on the
// one record array G_Records: the open form of the same kind is brought to
// the front; while the form of another kind is open, the user is asked
// whether to close it, and only when it has gone through its own Quit (saved,
// or closed without saving by the user's choice) does the new one open.
// Answered No, or kept open by its Quit, the open form comes to the front
// instead. A form held still under its own slide show is brought forward
// with its show, without the question.
//
// Returns the form now open of that kind, nullptr when none opened (no such
// kind, or another collection stays open).
Collection_Form_Base *Show_Collection_Form(const QString &code);

// The collection form open now (not yet gone through its Quit), if any.
Collection_Form_Base *Open_Collection_Form();
