/*
 * Flattens a kind's menu tables into one list in menu order, filling the shared "Reports" tree
 * with the few item names that differ between kinds.
 */
#include "collections/collection_kinds.h"

QList<Menu_Row> Menu_Rows(const Collection_Form_Kind &kind)
{
    QList<Menu_Row> rows(kind.import_menu.begin(), kind.import_menu.end());
    // A kind with its own reports_menu replaces the whole shared tree, so global_search_item,
    // comprehensive_item and comprehensive_first are not read on this path.
    if (!kind.reports_menu.empty()) {
        rows.append(QList<Menu_Row>(kind.reports_menu.begin(), kind.reports_menu.end()));
        rows.append(QList<Menu_Row>(kind.picture_menu.begin(), kind.picture_menu.end()));
        return rows;
    }
    const Menu_Row review{"mnuLists", "mnu_Review", "Short Review"};
    const Menu_Row comprehensive{"mnuLists", kind.comprehensive_item, "Comprehensive Lists"};
    // The first field of a row names its parent, empty for a top menu. Each parent stands before
    // the rows that name it, here and in the table below; keep that order when adding rows.
    rows << Menu_Row{"", "mnuLists", "Reports"} << Menu_Row{"mnuLists", "mnu_Gallery", "Gallery"}
         << Menu_Row{"mnuLists", kind.global_search_item, "Global Text Search"};
    if (kind.comprehensive_first)
        rows << comprehensive << review;
    else
        rows << review << comprehensive;
    // Only rows that are the same for every kind using the shared tree belong here; names that
    // vary by kind go in the rows above.
    static constexpr Menu_Row k_rest_of_reports[] = {
        {"mnuLists", "mnu_CG", "Catalog"},
        {"mnu_CG", "mnu_Cat_Front", "Create Front Page"},
        {"mnu_CG", "mnu_Cat_Print", "Print Catalog"},
        {"mnuLists", "mnuI", "Individual Reports :"},
        {"mnuI", "mnu_ind", "Without Background"},
        {"mnuI", "mnu_W_Back", "With Background"},
        {"mnuLists", "mnu_Accounts", "Accounts Reports :"},
        {"mnu_Accounts", "mnu_I", "Insurance"},
        {"mnu_I", "mnu_insurance", "Current Values"},
        {"mnu_I", "mnu_InsVal", "Insured Value"},
        {"mnu_I", "mnu_InsCo", "Insured by Insurance Co"},
        {"mnu_Accounts", "mnu_CurrentT", "Current Transactions"},
        {"mnu_Accounts", "mnu_AllT", "All Transactions"},
        {"mnu_Accounts", "mnu_InventSumm", "Inventory Summary"},
        {"mnuLists", "mnu_L", "On Loan"},
        {"mnu_L", "mnu_OnLoan", "Items On Loan"},
        {"mnu_L", "mnu_OverDue", "Overdue Loans"},
        {"mnuLists", "mnu_wishlist", "Wish List"},
        {"mnuLists", "mnu_Notes", "Notes"},
        {"mnuLists", "mnu_Bugs", "Send Feedback, Suggestions or Bug Report"},
    };
    rows.append(QList<Menu_Row>(std::begin(k_rest_of_reports), std::end(k_rest_of_reports)));
    // "Pictures" closes the list here as on the early return, so both paths keep the same menu
    // order.
    rows.append(QList<Menu_Row>(kind.picture_menu.begin(), kind.picture_menu.end()));
    return rows;
}
