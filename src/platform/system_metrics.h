#pragma once

// The few window measures of the old desktop that layouts were written
// against, in pixels.
enum class SystemMetric { CxBorder, CyBorder, CxDlgFrame, CyDlgFrame };

int systemMetric(SystemMetric metric);
