/*
 * Finds the open collection form by scanning the application's top-level widgets, so no pointer to
 * it is kept here that could go stale. Opening a form settles what happens to the one already
 * open, then sets G_Kind, makes the form, loads it and shows it, in that order.
 */
#include "collections/collection_opener.h"

#include "collections/collection_form_base.h"
#include "collections/kinds/kind_definition.h"
#include "dressing/messages.h"
#include "platform/busy_pointer.h"
#include "shell/open_forms.h"
#include "store/state/shell_state.h"

#include <QApplication>
#include <QPointer>

namespace {

void bring_forward(QWidget *form)
{
    form->show();
    form->raise();
    form->activateWindow();
    // What runs over it (its slide show) stays in front of it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != form && w->isVisible() && Owner_Window(w) == form)
            w->raise();
}

} // namespace

bool Collection_Form_Built(const QString &code)
{
    return Find_Kind_Definition(code) != nullptr;
}

Collection_Form_Base *Open_Collection_Form()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *open = dynamic_cast<Collection_Form_Base *>(w); open && !open->Quitting())
            return open;
    return nullptr;
}

Collection_Form_Base *Show_Collection_Form(const QString &code)
{
    const Kind_Definition *kind = Find_Kind_Definition(code);
    if (!kind)
        return nullptr;
    Busy_Pointer();
    // The form may be deleted while the question or its Quit runs; the QPointer then turns null,
    // which the later test relies on.
    if (QPointer<Collection_Form_Base> open = Open_Collection_Form()) {
        if (code == QLatin1String(open->Kind().code)) {
            G_Kind = code;
            bring_forward(open);
            Normal_Pointer();
            return open;
        }
        if (!open->isEnabled()) {
            bring_forward(open);
            Normal_Pointer();
            return nullptr;
        }
        const QString title = open->windowTitle();
        Show_Msg(open, title + QStringLiteral(" is open.\r\nClose it to open another collection ?"),
                 2, 3);
        if (G_Answer == QLatin1String("1"))
            open->DMBX1_MouseUp(Collection_Form::Btn_Quit);
        // The form itself is tested, not the answer, so a No and a Quit that was not carried
        // through end alike, with G_Kind unchanged.
        if (open && !open->Quitting()) {
            bring_forward(open);
            Normal_Pointer();
            return nullptr;
        }
        Busy_Pointer();
    }
    // Set before the form is made, so its constructor and Form_Load already run under the new
    // code.
    G_Kind = code;
    Collection_Form_Base *form = kind->make(*kind);
    form->Form_Load();
    if (form->Short_Of_Memory()) {
        // Told already which file and why; the main menu stays in front.
        delete form;
        // Any earlier form has quit by now, so G_Kind must not go on naming a collection.
        G_Kind = QStringLiteral("MAIN");
        Normal_Pointer();
        return nullptr;
    }
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}
