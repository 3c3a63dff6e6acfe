#pragma once

#include <QRectF>
#include <functional>

class Page_Target;
class RichTextBox;

// The rich-text page passes. Each lays the box's text out one page at a time
// onto the target (twips; the target is left in twips), with the page
// rectangle, page furniture, counter and page ends of its own. "show" puts
// the canvas page on screen (the preview's ResizeDisplay_Dis); it may be
// empty. G_Page_W and G_Page_H give the page.

enum class Rich_Pass {
    Print_RTF,
    Print_AppNotes,
    Count_Ind_Pages,
    Count_RTF_Pages,
    Print_RTF_Framed
};

// The pass's page rectangle in twips, each edge rounded to a whole twip:
// right_margin is the box's RightMargin (Print_RTF_Framed, whose right edge
// lies 1.2 % farther out on the printer), top and bottom are percent of the
// page height (Print_AppNotes).
QRectF Rich_Page_Rect(Rich_Pass pass, bool printer, int right_margin = 0, double top = 0,
                      double bottom = 0);

// Memo pages of an individual sheet, a catalogue's front page, a
// quotation: framed pages. G_Page_No counts on (-1: the first page goes on
// the current, empty printer page); the canvas stops at page G_Page; the
// printer job ends unless G_Report_Kind is "CAT".
void Print_RTF(Page_Target &target, RichTextBox &box, const std::function<void()> &show = {});

// The day's notes between top and bottom (percent of the page height), with
// the notes heading and page footer: draw false counts into G_Pages
// (a printer's counting job is dropped), draw true shows page G_Page or
// prints every page.
void Print_AppNotes(Page_Target &target, RichTextBox &box, double top, double bottom, bool draw,
                    const std::function<void()> &show = {});

// Counts the rich-text pages of an individual sheet onto the pages the sheet
// used (G_Page_No; 1 for "ADR", "C", "N" and "P") into G_Pages, clears
// G_Count_Pages, drops a printer's job and has the sheet drawn again
// (G_Handovers.individual_sheet), onto the editor's page canvas while
// G_Edit_Quote is set.
void Count_Ind_Pages(Page_Target &target, RichTextBox &box);

// Counts the pages Print_RTF_Framed gives into G_Pages. The pages are laid
// out and not painted: the platform's rich text paints no page background,
// so painted pages would show through under the first page on show.
void Count_RTF_Pages(Page_Target &target, RichTextBox &box);

// Help topics and the editor's documents: each page inside a double frame,
// the right edge at the box's RightMargin. The canvas shows page G_Page
// (the first page drawn over what the canvas holds); the printer prints
// every page and ends the job.
// as_shown: the printer lays the text out in the canvas's area, so the
// paper shows the pages the preview shows.
void Print_RTF_Framed(Page_Target &target, RichTextBox &box, const std::function<void()> &show = {},
                      bool as_shown = false);

// Counts into G_Pages the pages Print_RTF_Framed draws on the canvas (its
// own area, the box's right margin included), so none is left unprinted.
void Count_Framed_Pages(Page_Target &target, RichTextBox &box);

// Print_RTF_Framed's pages on a canvas in one pass, for a caller that takes
// every page (the editor's print): each(n) sees page n as Print_RTF_Framed
// shows it for G_Page = n, the first drawn over what the canvas held, each
// later one on the canvas cleared after the page before. Returning false ends
// the pass.
void Print_RTF_Framed_Pages(Page_Target &canvas, RichTextBox &box,
                            const std::function<bool(int page)> &each);
