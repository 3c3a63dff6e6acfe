#include "collections/collection_opener.h"

#include "collections/collection_form_base.h"
#include "collections/kinds/kind_definition.h"
#include "platform/busy_pointer.h"
#include "store/state/shell_state.h"

#include <QApplication>

bool Collection_Form_Built(const QString &code)
{
    return Find_Kind_Definition(code) != nullptr;
}

Collection_Form_Base *Show_Collection_Form(const QString &code)
{
    const Kind_Definition *kind = Find_Kind_Definition(code);
    if (!kind)
        return nullptr;
    Busy_Pointer();
    G_Kind = code;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *open = dynamic_cast<Collection_Form_Base *>(w))
            if (code == QLatin1String(open->Kind().code) && w->isVisible()) {
                w->raise();
                w->activateWindow();
                return open;
            }
    Collection_Form_Base *form = kind->make(*kind);
    form->Form_Load();
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}
