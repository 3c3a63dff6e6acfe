#include "platform/system_metrics.h"

int systemMetric(SystemMetric metric)
{
    // A thin border is one line; a dialog frame three, as on the classic desktop
    // the layouts were measured on.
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
