#include "collections/collection_opener.h"

#include "collections/antik.h"
#include "collections/carnival.h"
#include "collections/coin.h"
#include "collections/note.h"
#include "collections/stamp.h"
#include "platform/busy_pointer.h"
#include "store/state/shell_state.h"

#include <QApplication>

namespace {

struct Form_Maker {
    const char *code;
    Collection_Form_Base *(*make)();
};

// One row per built collection form.
constexpr Form_Maker k_makers[] = {
    {"S", []() -> Collection_Form_Base * { return new Stamp; }},
    {"C", []() -> Collection_Form_Base * { return new Coin; }},
    {"N", []() -> Collection_Form_Base * { return new Note; }},
    {"K", []() -> Collection_Form_Base * { return new Carnival; }},
    {"A", []() -> Collection_Form_Base * { return new Antik; }},
};

const Form_Maker *maker_of(const QString &code)
{
    for (const Form_Maker &m : k_makers)
        if (code == QLatin1String(m.code))
            return &m;
    return nullptr;
}

} // namespace

bool Collection_Form_Built(const QString &code)
{
    return maker_of(code) != nullptr;
}

Collection_Form_Base *Show_Collection_Form(const QString &code)
{
    const Form_Maker *maker = maker_of(code);
    if (!maker)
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
    Collection_Form_Base *form = maker->make();
    form->Form_Load();
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}
