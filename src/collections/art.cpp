/*
 * Passes construction on to Five_Picture_Form and, in get_set_antik, turns the report selection
 * into a previewed listing.
 */
#include "collections/art.h"

#include "shell/report_requests.h"
#include "store/antik_listing.h"
#include "store/state/report_state.h"
#include "store/state/store_state.h"

Art::Art(const Kind_Definition &kind, QWidget *parent) : Five_Picture_Form(kind, parent)
{
}

void Art::get_set_antik()
{
    // The preview request comes last, once G_Table and G_Report_Kind are set.
    G_Table = Antik_Listing_Table(G_Sel, G_Sel_Last);
    G_Report_Kind = QStringLiteral("Accounts");
    Request_Preview(this);
}
