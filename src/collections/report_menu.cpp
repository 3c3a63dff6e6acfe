/*
 * Runs the report items of a collection form's menu. The constructor finds each item of the spec
 * in the menu, enables it by what is registered in G_Handovers and connects it to Run, which makes
 * the form's kind current, stores the screen where the item calls for it and picks the routine for
 * the action. The routines pass their choices on through globals (report kind, title, layout, last
 * selected index), so these have to be set before the preview or listing is requested. Windows
 * opened on the way may change G_Kind, which is why it is set again around such calls.
 */
#include "collections/report_menu.h"

#include "collections/collection_form_base.h"
#include "dressing/messages.h"
#include "platform/busy_pointer.h"
#include "platform/values.h"
#include "shell/report_requests.h"
#include "store/report_options.h"
#include "store/report_select.h"
#include "store/state/details_state.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

#include <QAction>

namespace {

// Whether the preview is there and draws a report kind.
bool preview_draws(const char *report_kind)
{
    if (!G_Handovers.preview)
        return false;
    const auto &draws = G_Handovers.preview_draws;
    // A preview that registers no preview_draws test is taken to draw every kind; without a
    // preview the answer is no.
    return !draws || draws(QLatin1String(report_kind));
}

// The report kind each shared action needs the preview to draw.
const char *shared_report_kind(Report_Action action)
{
    switch (action) {
    case Report_Action::Individual:
        return "Individual";
    case Report_Action::Current_Values:
    case Report_Action::Insured_Value:
    case Report_Action::Insured_By:
    case Report_Action::Current_Transactions:
    case Report_Action::All_Transactions:
        return "Accounts";
    case Report_Action::Inventory_Summary:
        return "Summs";
    case Report_Action::On_Loan:
    case Report_Action::Overdue_Loans:
        return "Loans";
    case Report_Action::Gallery:
        return "Gallery";
    // Actions that Available decides in a case of its own have no report kind here. A new action
    // that relies on the preview needs an entry above, or Available will ask about a null kind.
    default:
        return nullptr;
    }
}

QString code_of(const Collection_Form_Base &form)
{
    return QLatin1String(form.Kind().code);
}

} // namespace

bool Report_Menu::Available(const Report_Item &item)
{
    switch (item.action) {
    case Report_Action::Own:
        // Each requirement counts only when the item declares it. An item with a run function, no
        // report_kind and only uses_catalogue set is available as soon as the catalogue is
        // registered, preview or not.
        return item.run && (!item.report_kind || preview_draws(item.report_kind)) &&
               (!item.uses_options || G_Handovers.options_small) &&
               (!item.uses_catalogue || G_Handovers.catalog) &&
               (!item.uses_report_options || G_Handovers.report_options);
    case Report_Action::Global_Search:
        return bool(G_Handovers.text_search);
    case Report_Action::Label_Printing:
        return bool(G_Handovers.label_print);
    case Report_Action::Review:
        return G_Handovers.report_options && preview_draws("Review");
    case Report_Action::Comprehensive:
        return G_Handovers.report_options && preview_draws("LongList");
    case Report_Action::Print_Catalog:
        return G_Handovers.report_options && G_Handovers.catalog;
    case Report_Action::Front_Page:
        return bool(G_Handovers.editor);
    default:
        return preview_draws(shared_report_kind(item.action));
    }
}

Report_Menu::Report_Menu(Collection_Form_Base *form, const Report_Menu_Spec &spec)
    : QObject(form), form_(form), spec_(spec)
{
    setObjectName(QStringLiteral("Report_Menu"));
    for (const Report_Item &item : spec_.items) {
        // An item that the form's menu lacks comes back null and is skipped, so one spec may name
        // more items than a form shows.
        QAction *action = form->Menu_Item(QLatin1String(item.item));
        if (!action)
            continue;
        // The enabled state is set once, at construction; a handover registered later does not
        // enable the item by itself.
        action->setEnabled(Available(item));
        // The slot keeps a reference to the item inside spec_, so spec_.items must not be changed
        // or reallocated while the menu lives. With this as context, the connection ends when the
        // menu is destroyed.
        connect(action, &QAction::triggered, this, [this, &item] { Run(item); });
    }
}

void Report_Menu::Run(const Report_Item &item)
{
    // Checked again at each run because the handovers may have changed since the item was enabled.
    // The routines below rely on it: global_search and label_printing call their handover without
    // a test of their own.
    if (!Available(item))
        return;
    // Every report, the gallery and the search run over this form's own
    // records, whatever kind code another window left behind; the preview
    // puts G_Return_Kind back when it closes.
    G_Kind = code_of(*form_);
    G_Return_Kind = G_Kind;
    // The items work on what is typed. A refused screen (the form has said
    // why) stops an item that would show a record over the edit afterwards.
    if (stores_first(item) && !form_->Save_Record(G_Cur_Rec) &&
        (spec_.refusal_stops_all || shows_record_after(item)))
        return;
    switch (item.action) {
    case Report_Action::Own:
        item.run(*form_, item.arg);
        break;
    case Report_Action::Individual:
        individual(item.arg != 0);
        break;
    case Report_Action::Current_Values:
        current_values();
        break;
    case Report_Action::Insured_Value:
        insured_value();
        break;
    case Report_Action::Insured_By:
        insured_by();
        break;
    case Report_Action::Current_Transactions:
        current_transactions();
        break;
    case Report_Action::All_Transactions:
        all_transactions();
        break;
    case Report_Action::Inventory_Summary:
        inventory_summary();
        break;
    case Report_Action::On_Loan:
        loans(false);
        break;
    case Report_Action::Overdue_Loans:
        loans(true);
        break;
    case Report_Action::Gallery:
        gallery();
        break;
    case Report_Action::Global_Search:
        global_search();
        break;
    case Report_Action::Label_Printing:
        label_printing();
        break;
    case Report_Action::Review:
        options("Review", true);
        break;
    case Report_Action::Comprehensive:
        options("LongList", true);
        break;
    case Report_Action::Print_Catalog:
        options("CAT", false);
        break;
    case Report_Action::Front_Page:
        front_page();
        break;
    }
    // Whatever the reports' forms did with it, the kind on show is current
    // again.
    G_Kind = code_of(*form_);
}

// When this is false, Run does not call Save_Record at all, so the form has no chance to refuse.
// When it is true and the form refuses, refusal_stops_all ends any item; without that flag only
// the items named by shows_record_after end.
bool Report_Menu::stores_first(const Report_Item &item) const
{
    if (item.action != Report_Action::Individual)
        return true;
    // For the individual sheet, arg means "with background", and each variant has its own flag in
    // the spec.
    return item.arg != 0 ? spec_.stores_before_backed_sheet : spec_.stores_before_sheet;
}

bool Report_Menu::shows_record_after(const Report_Item &item) const
{
    switch (item.action) {
    case Report_Action::Review:
    case Report_Action::Comprehensive:
    case Report_Action::Global_Search:
        return true;
    // The gallery loads the record again only on forms whose spec asks for it; gallery() tests the
    // same flag, and the two must agree.
    case Report_Action::Gallery:
        return spec_.gallery_shows_record;
    default:
        return false;
    }
}

QString Report_Menu::accounts_sub() const
{
    // A null accounts_sub falls back to the collection's own name.
    return spec_.accounts_sub ? QLatin1String(spec_.accounts_sub) : collection_name();
}

QString Report_Menu::collection_name() const
{
    if (spec_.user_title)
        return My_Collection_Title();
    return QLatin1String(form_->Kind().title);
}

QString Report_Menu::loans_word() const
{
    // The title is made plural by adding an "s": "Stamp" gives "Stamps", and loans() turns that
    // into "Stamps - Overdue Loans" or "Stamps On Loan".
    if (spec_.user_title)
        return My_Collection_Title() + QLatin1Char('s');
    return QLatin1String(spec_.loans_word);
}

QString Report_Menu::all_transactions_title() const
{
    if (spec_.user_title)
        return My_Collection_Title() + QStringLiteral("'s Transactions");
    return QLatin1String(spec_.all_transactions_title);
}

void Report_Menu::no_records()
{
    // The callers turn the busy pointer on before selecting, so it is put back before the message
    // waits for the user.
    Normal_Pointer();
    Show_Msg(form_, QStringLiteral("No Records found"), 1, 1);
}

void Report_Menu::individual(bool with_background)
{
    G_With_Back = with_background;
    // A null individual_layout leaves G_Report_Layout as the last report set it.
    if (spec_.individual_layout)
        G_Report_Layout = QLatin1String(spec_.individual_layout);
    Busy_Pointer();
    G_Report_Kind = QStringLiteral("Individual");
    G_Kind = code_of(*form_);
    Request_Preview(form_);
    G_Kind = code_of(*form_);
}

void Report_Menu::current_values()
{
    G_Kind = code_of(*form_);
    // With nothing to list the routine ends here, before the title, subtitle and report kind of an
    // earlier report are replaced.
    if (Report_Value(form_) <= 0)
        return;
    G_Report_Title = QStringLiteral("The Current Collection");
    G_Report_Sub = accounts_sub();
    G_Report_Kind = QStringLiteral("Accounts");
    Request_Preview(form_);
    G_Kind = code_of(*form_);
}

void Report_Menu::insured_value()
{
    G_Kind = code_of(*form_);
    // The second argument is the only difference in the selection: 1 here, 2 in insured_by, where
    // a name has been asked for first.
    if (Report_Insurance(form_, 1) <= 0)
        return;
    G_Report_Title = QStringLiteral("The Insured Value Listing");
    G_Report_Sub = accounts_sub();
    G_Report_Kind = QStringLiteral("Accounts");
    Request_Preview(form_);
    G_Kind = code_of(*form_);
}

void Report_Menu::insured_by()
{
    G_Kind = code_of(*form_);
    // An empty name selects nothing worth listing: no report.
    if (!Ask_Insurer_Name(form_))
        return;
    if (Report_Insurance(form_, 2) <= 0)
        return;
    G_Report_Sub = accounts_sub();
    G_Report_Kind = QStringLiteral("Accounts");
    Request_Preview(form_);
    G_Kind = code_of(*form_);
}

void Report_Menu::current_transactions()
{
    Busy_Pointer();
    // The month's selection answers its count.
    const int chosen = Select_Month(form_);
    // Select_Month answers a count while G_Sel_Last is a last index: 5 records give 4, and none
    // gives -1, the value that means an empty selection in the other routines too.
    G_Sel_Last = chosen - 1;
    if (chosen == 0)
        return no_records();
    G_Report_Sub = accounts_sub();
    G_Report_Layout = QStringLiteral("CURR");
    G_Kind = code_of(*form_);
    List_Purchases(form_);
    G_Kind = code_of(*form_);
}

void Report_Menu::all_transactions()
{
    Busy_Pointer();
    // This selection answers a last index, not a count, so 0 means one record and only a negative
    // value means none.
    G_Sel_Last = Select_Traded();
    if (G_Sel_Last < 0)
        return no_records();
    G_Report_Title = all_transactions_title();
    G_Report_Sub = QStringLiteral("All Transactions sorted by Purchase Date");
    // Both transaction reports go through List_Purchases; the layout key, "ALL" here and "CURR"
    // for the month, is what differs, so it must be set before the call.
    G_Report_Layout = QStringLiteral("ALL");
    G_Kind = code_of(*form_);
    List_Purchases(form_);
    G_Kind = code_of(*form_);
}

void Report_Menu::inventory_summary()
{
    G_Kind = code_of(*form_);
    // Set before Sum_Values, since no preview is requested here afterwards.
    G_Report_Kind = QStringLiteral("Summs");
    Sum_Values(form_);
}

void Report_Menu::loans(bool overdue)
{
    Busy_Pointer();
    G_Sel_Last = overdue ? Select_Overdue() : Select_OnLoan();
    if (G_Sel_Last < 0)
        return no_records();
    const QString word = loans_word();
    G_Report_Title =
        overdue ? word + QStringLiteral(" - Overdue Loans") : word + QStringLiteral(" On Loan");
    G_Report_Sub = overdue ? QLatin1String(spec_.overdue_sub)
                           : QStringLiteral("Outstanding Loans sorted by Date Lent");
    // Every listing request names its layout; the loan listing has one
    // column set, so its key selects nothing and the report kind "Loans"
    // alone tells the preview what to draw.
    G_Report_Layout = QStringLiteral("Loans");
    G_Kind = code_of(*form_);
    List_Loans(form_);
    G_Kind = code_of(*form_);
}

void Report_Menu::gallery()
{
    Busy_Pointer();
    G_Kind = code_of(*form_);
    G_Report_Kind = QStringLiteral("Gallery");
    Request_Preview(form_);
    if (spec_.gallery_shows_record)
        form_->Get_Record(G_Cur_Rec);
}

void Report_Menu::global_search()
{
    Input_Msg(form_, QStringLiteral("Please enter the Search Text"), QString());
    // An empty or blank text ends the item before the search opens, and the record on show stays.
    if (G_Answer.trimmed().isEmpty())
        return;
    // The search runs over the form's own kind of records.
    G_Kind = code_of(*form_);
    G_Handovers.text_search(form_);
    G_Kind = code_of(*form_);
    form_->Dress_Again();
    // G_Answer now holds the outcome of the search instead of the text typed. Empty or -1 means
    // that no record was picked, so the current one stays.
    if (G_Answer.isEmpty() || Leading_Number(G_Answer) == -1)
        return;
    // The answer is clamped to the records there are: with G_Rec_Last at 9, "12" gives 9. The
    // inner qMax keeps the upper bound at 0 or more when G_Rec_Last is -1, as qBound needs a lower
    // bound no greater than the upper.
    G_Cur_Rec = qBound(0, Round_Even_Int(Leading_Number(G_Answer)), qMax(0, G_Rec_Last));
    form_->Get_Record(G_Cur_Rec);
}

void Report_Menu::label_printing()
{
    Busy_Pointer();
    G_Handovers.label_print(form_);
    Normal_Pointer();
    G_Cur_Rec = 0;
    form_->Get_Record(G_Cur_Rec);
}

// The short review, the comprehensive listing and the catalogue: the options
// dialog selects, orders and starts the report itself.
void Report_Menu::options(const char *report_kind, bool shows_first_record)
{
    G_Kind = code_of(*form_);
    // The dialog is opened the same way for all three reports, so the kind has to be in place
    // before it is shown.
    G_Report_Kind = QLatin1String(report_kind);
    // Owned by the form, so that its messages ("No Records Found !") are too.
    if (const Handovers::Opener show = G_Handovers.report_options)
        show(form_);
    // The catalogue leaves the record on show.
    if (!shows_first_record)
        return;
    // The dialog may have put the records in another order, so the old index could name a
    // different one; the form goes back to the first.
    G_Cur_Rec = 0;
    form_->Get_Record(G_Cur_Rec);
}

void Report_Menu::front_page()
{
    G_Kind = code_of(*form_);
    // Set before the editor opens, so that the flag is already in place when it starts.
    G_Edit_Front = true;
    if (const Handovers::Opener edit = G_Handovers.editor)
        edit(form_);
}
