#include "platform/system_metrics.h"

int systemMetric(SystemMetric metric)
{
    // A thin border is one line, a dialog frame three: the widths the forms'
    // designs leave for them.
    switch (metric) {
    case SystemMetric::CxBorder:
    case SystemMetric::CyBorder:
        return 1;
    case SystemMetric::CxDlgFrame:
    case SystemMetric::CyDlgFrame:
        return 3;
    }
    return 0;
}
