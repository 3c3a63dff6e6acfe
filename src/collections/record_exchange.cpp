/*
 * Connects the record exchange items of a form's menu to three actions that store the screen and
 * then hand the form to the mail code. The actions share the current record index, the kind code
 * and the quotation flag through global state, so the order of the steps around each mail call
 * matters.
 */
#include "collections/record_exchange.h"

#include "collections/collection_form_base.h"
#include "shell/record_mail.h"
#include "store/sorts.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QAction>

namespace {

void import_from_contact(Collection_Form_Base *form)
{
    if (!form->Save_Record(G_Cur_Rec))
        return;
    Mail_Import(*form);
    Sort_Records(G_Rec_Last, form->Kind().sort_key1, form->Kind().sort_key2);
    // Sorting can move records, so the old index may name another one; the form starts again at 0.
    G_Cur_Rec = 0;
    form->Get_Record(G_Cur_Rec);
}

void mail_to_contact(Collection_Form_Base *form)
{
    if (!form->Save_Record(G_Cur_Rec))
        return;
    Mail_Record(*form);
}

void quote_to_contact(Collection_Form_Base *form)
{
    if (!form->Save_Record(G_Cur_Rec))
        return;
    G_Edit_Quote = true;
    G_Kind = QLatin1String(form->Kind().code);
    Mail_Record(*form);
    // Whatever became of the quotation, the next mail is a plain one.
    G_Edit_Quote = false;
}

} // namespace

void Wire_Record_Exchange(Collection_Form_Base *form, const char *import_item,
                          const char *mail_item, const char *quote_item)
{
    const struct {
        const char *name;
        void (*run)(Collection_Form_Base *);
        bool available;
    } items[] = {
        {import_item, import_from_contact, true},
        {mail_item, mail_to_contact, true},
        {quote_item, quote_to_contact, bool(G_Handovers.editor)},
    };
    for (const auto &item : items) {
        QAction *action = item.name ? form->Menu_Item(QLatin1String(item.name)) : nullptr;
        if (!action)
            continue;
        // Availability is read once, here: the editor must be registered before this call for the
        // quotation item to work.
        action->setEnabled(item.available);
        // The form is the connection's context, so the connection ends with it; run is copied
        // because items is local.
        if (item.available)
            QObject::connect(action, &QAction::triggered, form,
                             [form, run = item.run] { run(form); });
    }
}
