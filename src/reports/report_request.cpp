#include "reports/report_request.h"

#include "platform/busy_pointer.h"

void Show_Report_Preview(QWidget *owner)
{
    Q_UNUSED(owner);
    // The preview puts the normal pointer back when it opens; the preview
    // form itself is not built yet, so nothing is shown.
    Normal_Pointer();
}
