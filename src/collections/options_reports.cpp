#include "collections/options_reports.h"

#include "collections/collection_form_base.h"
#include "store/state/handovers.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/store_state.h"

namespace {

constexpr const char *k_report_kinds[] = {"Review", "LongList", "CAT"};
constexpr int k_catalogue = 2;

} // namespace

void Options_Report(Collection_Form_Base &form, int which)
{
    const auto options = G_Handovers.report_options;
    if (!options || which < 0 || which > k_catalogue)
        return;
    const QString code = QLatin1String(form.Kind().code);
    G_Kind = code;
    G_Report_Kind = QLatin1String(k_report_kinds[which]);
    options(&form);
    G_Kind = code;
    // The dialog selected and sorted G_Sel, not the records; the form goes
    // back to the first one.
    if (which != k_catalogue) {
        G_Cur_Rec = 0;
        form.Get_Record(G_Cur_Rec);
    }
}
