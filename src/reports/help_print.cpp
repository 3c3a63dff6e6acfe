// The help topic on framed portrait pages. The pages are counted with the
// area that draws them, and the paper gets each page in real text laid out
// as the preview shows it.

#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "reports/preview.h"
#include "reports/rich_text_pages.h"
#include "shell/m_help.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"

void Preview::Help_Print(Page_Target &X, RichTextBox &box)
{
    if (X.Is_Printer()) {
        Print_RTF_Framed(X, box, {}, true);
        // As after printing page by page: the preview shows the last page.
        if (G_Pages >= 1) {
            const int pages = G_Pages;
            G_Page = pages;
            Pic->Cls();
            Print_RTF_Framed(*Pic, box, [this] { ResizeDisplay_Dis(); });
            G_Pages = pages;
        }
        return;
    }
    X.Scale_Twips();
    X.Set_Size_Twips(G_Page_W, G_Page_H);
    Count_Framed_Pages(X, box);
    const int pages = G_Pages;
    X.Cls();
    Print_RTF_Framed(X, box, [this] { ResizeDisplay_Dis(); });
    G_Pages = pages;
}

void Preview::Help_Topic_P(Page_Target &X)
{
    if (M_Help *help = Help_Viewer_Form())
        Help_Print(X, *help->RichTextBox1);
}
