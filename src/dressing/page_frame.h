#pragma once

class QPainter;

// Draws the frame of one rich-text page before its text: the report
// background design (when G_With_Back), a white writing area and two double
// rules. The painter is in twips. On the printer the frame follows the
// printer's scale size (scale_w by scale_h twips); on the preview canvas it
// follows G_Page_W and G_Page_H.
void Paint_Lines(QPainter &target, bool on_printer, double scale_w = 0, double scale_h = 0);
