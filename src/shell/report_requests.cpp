/*
 * Turns the user's report requests into shared global state that the preview then shows. Records
 * are selected from G_Records into G_Sel, a table builder turns G_Sel into G_Table with its
 * headings and edges, and Request_Preview hands over. The two listing functions need G_Sel and
 * G_Sel_Last filled beforehand, while Report_Value and Report_Insurance stop at the finished table
 * and leave the preview to their caller.
 */
#include "shell/report_requests.h"

#include "dressing/messages.h"
#include "platform/busy_pointer.h"
#include "platform/values.h"
#include "shell/collection_form.h"
#include "store/insurance_report.h"
#include "store/report_select.h"
#include "store/report_tables.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

namespace {

const QString k_month_prompt =
    QStringLiteral("Please enter the Month\r\nFormat : 03 for March etc");
const QString k_year_prompt = QStringLiteral("Please enter the Year\r\nFormat : 2003 for 2003 etc");

// The year question, asked until a year of 1 or more comes; 0 when the user
// gives up (an empty answer or a closed box).
int ask_year(QWidget *owner)
{
    for (;;) {
        Input_Msg(owner, k_year_prompt, QString());
        if (G_Answer.trimmed().isEmpty())
            return 0;
        const double value = Leading_Number(G_Answer);
        // Zero, negative and too large years are refused here as well, with the same message, and
        // the question comes again.
        if (value >= 1 && value < 32767.5)
            return Round_Even_Int(value);
        // The main menu owns this message.
        Show_MsgL(nullptr, QStringLiteral("Input must be numeric"), 0, 1);
    }
}

// Copies the previous report's headings and edges, because the builder needs them before put_table
// overwrites them.
Report_Columns current_columns()
{
    return {G_Col_Head, G_Col_X};
}

void put_table(Report_Table report)
{
    G_Table = std::move(report.cells);
    G_Col_Head = report.columns.head;
    G_Col_X = report.columns.x;
}

// Returns the last index, not the count: three records give 2, an empty selection gives -1.
int put_selection(QList<Item_Rec> sel)
{
    G_Sel = std::move(sel);
    return int(G_Sel.size()) - 1;
}

} // namespace

void Request_Preview(QWidget *owner)
{
    // The preview would put the normal pointer back as it opens; without one
    // the pointer must not stay busy either.
    Normal_Pointer();
    // The handler is copied first, so replacing G_Handovers.preview while it runs does not affect
    // this call.
    if (const auto preview = G_Handovers.preview)
        preview(owner);
}

void Request_Personal_Report(QWidget *owner, bool with_back)
{
    Busy_Pointer();
    G_Report_Layout = QStringLiteral("Personal_Report");
    G_Report_Kind = QStringLiteral("Individual");
    G_With_Back = with_back;
    G_Kind = QStringLiteral("ADR");
    Request_Preview(owner);
    // Set again because the preview may have changed G_Kind.
    G_Kind = QStringLiteral("ADR");
}

int Select_Month(QWidget *owner)
{
    Input_Msg(owner, k_month_prompt, QString());
    const double month_value = Leading_Number(G_Answer);
    // The negated test also refuses NaN. A refused month or year returns before G_Sel and
    // G_Report_Title are touched.
    if (!(month_value >= 1 && month_value <= 12)) {
        Show_MsgL(nullptr, QStringLiteral("Input must be between 01 and 12"), 0, 1);
        return 0;
    }
    const int month = Round_Even_Int(month_value);
    const int year = ask_year(owner);
    if (year < 1)
        return 0;
    put_selection(Month_Records(G_Records, G_Rec_Last, month, year));
    G_Report_Title = Month_Report_Title(month, year);
    // This is a count, and G_Sel_Last is not set: a listing of all of them needs G_Sel_Last one
    // lower.
    return int(G_Sel.size());
}

int Sort_Selection_Kind(Collection_Form *frm)
{
    G_Sel.clear();
    // Stored before the selection reads G_Records, so that edits still on screen count; a null
    // form skips this.
    if (frm)
        frm->Save_Record(G_Cur_Rec);
    return put_selection(Held_By_Title_Key(G_Records, G_Rec_Last, G_Kind));
}

void List_Purchases(QWidget *owner)
{
    put_table(Purchases_Table(G_Sel, G_Sel_Last, G_Kind, current_columns()));
    G_Report_Kind = QStringLiteral("Accounts");
    Request_Preview(owner);
}

void List_Loans(QWidget *owner)
{
    put_table(Loans_Table(G_Sel, G_Sel_Last, G_Kind, current_columns()));
    G_Report_Kind = QStringLiteral("Loans");
    Request_Preview(owner);
}

int Report_Value(Collection_Form *frm)
{
    Busy_Pointer();
    frm->Save_Record(G_Cur_Rec);
    const int last = Sort_Selection_Kind(frm);
    G_Sel_Last = last;
    if (last < 0) {
        Normal_Pointer();
        Show_Msg(frm->Widget(), QStringLiteral("No Records found"), 1, 1);
        return last;
    }
    put_table(Value_Table(G_Sel, G_Kind, current_columns()));
    // From here G_Sel_Last is a table row and no longer an index into G_Sel: five items give 4,
    // then 14, and 5 is returned.
    G_Sel_Last += 10;
    // Changed last, since the selection and the table both depend on the kind being reported.
    G_Kind = QStringLiteral("ACC");
    return last + 1;
}

void Sum_Values(Collection_Form *frm)
{
    frm->Save_Record(G_Cur_Rec);
    if (G_Rec_Last < 0) {
        Normal_Pointer();
        Show_MsgL(frm->Widget(), QStringLiteral("No Records Found"), 0, 1);
        return;
    }
    Busy_Pointer();
    const Report_Sums sums = Sum_Records(G_Records, G_Rec_Last);
    G_Sum_Held = sums.held;
    G_Sum_Bought = sums.bought;
    G_Sum_Sold = sums.sold;
    G_Sum_Cost = sums.cost;
    G_Sum_Sales = sums.sales;
    G_Sum_Value = sums.value;
    G_Report_Kind = QStringLiteral("Summs");
    Request_Preview(frm->Widget());
}

int Report_Insurance(Collection_Form *frm, int mode)
{
    Busy_Pointer();
    frm->Save_Record(G_Cur_Rec);
    const bool all = mode == 1;
    int last = -1;
    if (all) {
        last = Sort_Selection_Kind(frm);
    } else {
        // G_Answer must still hold the insurer's name, so no other question may be asked between
        // Ask_Insurer_Name and this call.
        last = put_selection(Insured_Records(G_Records, G_Rec_Last, G_Answer, G_Kind));
        G_Report_Title = QStringLiteral("Insured By ") + G_Answer;
    }
    G_Sel_Last = last;
    if (last < 0) {
        Normal_Pointer();
        Show_Msg(frm->Widget(), QStringLiteral("No Records found"), 1, 1);
        return last;
    }
    put_table(Insurance_Table(G_Sel, G_Kind, all, current_columns()));
    G_Sel_Last += 10;
    return last + 1;
}

bool Ask_Insurer_Name(QWidget *owner)
{
    Input_Msg(owner, QStringLiteral("Please input the full name of the Insurance Co"), QString());
    if (G_Answer.trimmed().isEmpty())
        return false;
    // The blank test above guarantees that a first character exists.
    G_Answer[0] = G_Answer[0].toUpper();
    return true;
}
