// The inventory summary: one landscape page of the open collection's
// counts and money totals, ending with the current account.

#include "controls/zel_label.h"
#include "dressing/picture_stores.h"
#include "platform/page_target.h"
#include "reports/preview.h"
#include "reports/text_layout.h"
#include "store/money_text.h"
#include "store/sheet_tables.h"
#include "store/state/dressing_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

namespace {

constexpr quint32 k_red = 255;

// A row: bold caption from x 25, the separator at x 57, the value ending at
// x 70.
void summary_row(Page_Target &X, double y, const QString &caption, const QString &separator,
                 const QString &value, bool bold_value)
{
    // Print_Wrapped wants variables it may change. With no colon and a room of 50, both keep their
    // values here.
    double width = 33;
    int one = 1;
    Print_Wrapped(X, -1, 0, 25, width, y, one, 50, caption, 3);
    // The caption leaves bold switched on, so the weight is set again. It must also come before
    // TextWidth below, since bold text measures wider.
    X.Set_FontBold(bold_value);
    X.Set_CurrentY(y);
    X.Set_CurrentX(57);
    X.Print(separator, false);
    X.Set_CurrentY(y);
    // Right-aligns the value: one 12 wide starts at 58 and ends at 70, so the amounts line up at
    // their last digit.
    X.Set_CurrentX(70 - X.TextWidth(value));
    X.Print(value, false);
}

} // namespace

void Preview::Summs_P(Page_Target &X)
{
    G_Pages = 1;
    G_Page = 1;
    X.Set_FontName(G_Label_Font);
    X.Set_FontTransparent(true);
    X.Set_FontSize(G_Label_Size);
    X.Set_FontBold(false);
    X.Set_DrawWidth(1);
    if (!X.Is_Printer()) {
        X.Set_Size_Twips(G_Page_W, G_Page_H);
        X.Cls();
    }
    X.Scale_Percent();
    G_Report_Title = QStringLiteral("The Accounts Summary");
    ZelLabel1->Set_Caption(G_Report_Title);

    // Painted first, as it covers nearly the whole page and would hide any text already there.
    X.PaintPicture(Store_DG::Image1(G_Back_Design), 0.3, 0.3, 98.7, 99.1);
    Header_Print(X, 2, G_Report_Title, QString());

    const Summary_Kind_Text texts = Summary_Texts(G_Kind);
    X.Set_ForeColor(k_red);
    X.Set_FontName(G_Report_Font);
    X.Set_FontSize(32);
    X.Set_FontItalic(G_Report_Italic);
    X.Set_FontBold(true);
    X.Set_CurrentY(33);
    // Centres the title, so a width of 40 starts at 30. The font, size and weight above must be
    // set first, because they decide the width.
    X.Set_CurrentX((100 - X.TextWidth(texts.title)) / 2);
    X.Print(texts.title, false);

    X.Set_ForeColor(0);
    X.Set_FontName(G_Label_Font);
    X.Set_FontSize(G_Label_Size);
    X.Set_FontItalic(false);
    // The order must match texts.counts, as the loop pairs them by index. The rows fall at 50, 53
    // and 56.
    const qint64 counts[] = {G_Sum_Held, G_Sum_Bought, G_Sum_Sold};
    for (int i = 0; i < 3; ++i)
        summary_row(X, 50 + 3 * i, texts.counts[size_t(i)], QStringLiteral(":"),
                    Summary_Count_Text(counts[i]), false);
    const QString dollar = QStringLiteral("$");
    summary_row(X, 63, QStringLiteral("Total Purchase Price"), dollar,
                Summary_Amount_Text(G_Sum_Cost), false);
    summary_row(X, 66, QStringLiteral("Total Sales"), dollar, Summary_Amount_Text(G_Sum_Sales),
                false);
    summary_row(X, 69, QStringLiteral("Inventory Value"), dollar, Summary_Amount_Text(G_Sum_Value),
                false);

    // In the totals' own fixed point, so 0.01 is never lost to rounding.
    const Money account = Money_Add(Money_Add(G_Sum_Sales, -G_Sum_Cost), G_Sum_Value);
    // Zero counts with the losses here: only an account above 0 is black.
    X.Set_ForeColor(account > 0 ? 0 : k_red);
    summary_row(X, 75, QStringLiteral("Current Account"), dollar, Summary_Amount_Text(account),
                true);
    X.Set_ForeColor(0);
    X.Set_FontBold(false);

    Footer_Print(X, 2, G_Page);
    // The summary is a single page, so the print job is closed here rather than moved to a new
    // sheet.
    if (X.Is_Printer())
        X.EndDoc();
    else
        ResizeDisplay_Dis();
}
