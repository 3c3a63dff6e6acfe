#pragma once

#include <QRectF>
#include <array>

// The geometry of the nine-piece pictures the dressing paints: the dialog
// frames, the input borders and the rich-text page frame. Pure functions, all
// lengths in twips; the painters turn them into pixels.

// One piece of a nine-piece picture: where it goes and which part of the
// source picture is stretched there.
struct Frame_Piece {
    QRectF dst;
    QRectF src;
};

enum class Frame_Family { Inset, Full_Bleed, Band };

// Everything one Draw_Frame call paints, computed from the design number d,
// the caller's rectangle (x, y, w, h), the form's size W by H, the screen
// factors and the source size s (the width in twips of the source picture
// that Frame_Source_Box names).
struct Frame_Plan {
    Frame_Family family = Frame_Family::Inset;
    int c = 0;         // the cut: corner side and edge thickness in the source
    int bw = 0;        // band width of the left and right bands
    int bh = 0;        // band height of the top and bottom bands
    QRectF inner;      // the working rectangle after the design's moves
    QRectF background; // where the background picture is stretched
    // Full-bleed designs paint the white picture with AND first, then the
    // black picture with OR; the others the reverse.
    bool white_first = false;
    std::array<Frame_Piece, 8> pieces{};
};

// The frame family of design d (1-6 inset, 7-9 full bleed, 10 and above band;
// below 1 counts as inset).
Frame_Family Frame_Family_Of(int d);
// Index in the dialog frame store of the picture whose width is the source
// size: d itself for the inset family, 2d otherwise.
int Frame_Source_Box(int d);
Frame_Plan Plan_Frame(int d, double x, double y, double w, double h, double form_w, double form_h,
                      double sx, double sy, int s);

// The input border (nine pieces round a rectangle, painted outside it).
struct Border_Plan {
    int c = 0; // corner size in the source
    int d = 0; // source size
    int e = 0; // width of the left and right pieces on the target
    int f = 0; // height of the top and bottom pieces on the target
    std::array<Frame_Piece, 8> pieces{};
};

// Corner size in the source of input-border style k (0 outside 1 to 6).
int Border_Cut(int style, double sx);
Border_Plan Plan_Border(int style, int source_twips, double left, double top, double width,
                        double height, double sx, double sy);

// The rich-text page frame: outer double rule, white writing area, inner
// double rule.
struct Page_Frame_Plan {
    double x2 = 0;
    int y2 = 0;
    QRectF back;                   // where the background design is stretched
    std::array<QRectF, 5> boxes{}; // in painting order; box 2 (index 2) filled white
};

// On the printer the far corner follows its own scale size (60 twips times the
// factors in), on the preview canvas the measured page (180 in).
Page_Frame_Plan Plan_Page_Frame(bool on_printer, double scale_w, double scale_h, int page_w,
                                int page_h, double sx, double sy);
