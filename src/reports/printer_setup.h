#pragma once

class Page_Target;
class QWidget;

// The shared printer of every report (made on first use, put back by
// Reset_Globals).
Page_Target &The_Printer();

// Chooses the printer named in the settings ("Printer"/"Printer", matched
// exactly), applies the paper ("PaperS", 9) and quality ("Quality", -3) and
// the orientation (1 portrait, 2 landscape), measures the printable page into
// G_Page_W and G_Page_H (11520 by 16382, or the other way round, when the
// printer reports nothing) and leaves the printer in the percent scale with
// no job open: measuring sends nothing to the device. Sets G_Orient, and
// makes the preview's canvas (G_Pic) measure text at the printer's
// resolution. The owner form is not used.
void Printer_Setup(QWidget *owner, const int &orientation);
