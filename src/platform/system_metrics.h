#pragma once

// The few frame and border widths, in pixels, that controls place their
// inner parts by. They are fixed rather than asked of the style, so that the
// parts stand where the forms' designs put them under every style.
enum class SystemMetric { CxBorder, CyBorder, CxDlgFrame, CyDlgFrame };

int systemMetric(SystemMetric metric);
