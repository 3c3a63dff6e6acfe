#include "collections/exchange_menu.h"

#include "collections/collection_form_base.h"
#include "shell/record_mail.h"
#include "store/sorts.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QAction>

namespace {

// The names each item goes by on the different forms.
constexpr const char *k_import_items[] = {"mnu_ImportRecord", "mnu_Import"};
constexpr const char *k_mail_items[] = {"mnu_Mail", "mnu_email"};
constexpr const char *k_quote_items[] = {"mnu_Quote", "mnuQuote"};

template <size_t N>
QAction *find_item(const Collection_Form_Base &form, const char *const (&names)[N])
{
    for (const char *name : names)
        if (QAction *action = form.Menu_Item(QLatin1String(name)))
            return action;
    return nullptr;
}

// The called routines may hand G_Kind to the forms they open (the contacts
// book, the editor); the collection form's code is put back on every way
// out, as the form's own handlers rely on it.
struct Kind_Back {
    QString code;
    ~Kind_Back() { G_Kind = code; }
};

QString code_of(const Collection_Form_Base &form)
{
    return QLatin1String(form.Kind().code);
}

} // namespace

void Import_From_Contact(Collection_Form_Base &form)
{
    if (!form.Save_Record(G_Cur_Rec))
        return;
    const Kind_Back back{code_of(form)};
    G_Kind = back.code;
    Mail_Import(form);
    // Whatever the import did, Cancel included, the collection stands in the
    // form's own order and shows its first record.
    Sort_Records(G_Rec_Last, form.Kind().sort_key1, form.Kind().sort_key2);
    G_Cur_Rec = 0;
    form.Get_Record(G_Cur_Rec);
}

void Mail_To_Contact(Collection_Form_Base &form)
{
    if (!form.Save_Record(G_Cur_Rec))
        return;
    const Kind_Back back{code_of(form)};
    G_Kind = back.code;
    Mail_Record(form);
}

void Send_Quote_To_Contact(Collection_Form_Base &form)
{
    if (!form.Save_Record(G_Cur_Rec))
        return;
    const Kind_Back back{code_of(form)};
    G_Kind = back.code;
    // Only this call mails a quotation: the flag goes down however it ends.
    struct Quote_Flag {
        Quote_Flag() { G_Edit_Quote = true; }
        ~Quote_Flag() { G_Edit_Quote = false; }
    } quoting;
    Mail_Record(form);
}

void Wire_Exchange_Menu(Collection_Form_Base &form)
{
    Collection_Form_Base *f = &form;
    if (QAction *item = find_item(form, k_import_items)) {
        item->setEnabled(true);
        QObject::connect(item, &QAction::triggered, f, [f] { Import_From_Contact(*f); });
    }
    if (QAction *item = find_item(form, k_mail_items)) {
        item->setEnabled(true);
        QObject::connect(item, &QAction::triggered, f, [f] { Mail_To_Contact(*f); });
    }
    if (QAction *item = find_item(form, k_quote_items)) {
        // The quotation is typed in the editor and laid out on its page canvas.
        item->setEnabled(G_Handovers.editor && G_Handovers.quote_canvas);
        QObject::connect(item, &QAction::triggered, f, [f] {
            if (G_Handovers.editor && G_Handovers.quote_canvas)
                Send_Quote_To_Contact(*f);
        });
    }
}
