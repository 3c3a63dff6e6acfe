// The printed catalogue: the front page the user wrote, a body of record
// sheets, listing pages or review pages, and the back page, as one job.

#include "reports/preview.h"
#include "reports/printer_setup.h"
#include "reports/rich_text_pages.h"

#include "dressing/dialog.h"
#include "dressing/messages.h"
#include "dressing/print_progress.h"
#include "platform/busy_pointer.h"
#include "platform/files.h"
#include "platform/page_target.h"
#include "platform/rich_text_box.h"
#include "platform/values.h"
#include "store/state/details_state.h"
#include "store/state/report_state.h"
#include "store/state/shell_state.h"
#include "store/state/start_state.h"
#include "store/state/store_state.h"

#include <cmath>

namespace {

struct Catalog_Form {
    const char *front_page; // after the kind code, in the data folder
    int orientation;
};

// Choices 1 to 3: individual sheets, comprehensive listing, short review.
constexpr Catalog_Form k_forms[] = {
    {"IndCat.rtf", 1},
    {"CompCat.rtf", 2},
    {"RevCat.rtf", 2},
};
constexpr int k_cancel = 4;
constexpr int k_review_rows = 7;

const QString k_question = QStringLiteral("Please Select\r\n"
                                          "1: for an Individual Report Catalog\r\n"
                                          "2: for a Comprehensive Report Catalog\r\n"
                                          "3: for a Short Review Catalog\r\n"
                                          "4: to Cancel");

// The answer as a 16-bit whole number (halves to even); 0 for an answer that
// is no number. A closed or empty box counts as cancel: the user gets out of
// the question as out of any other.
int choice_of(const QString &answer)
{
    const QString text = answer.trimmed();
    if (text.isEmpty())
        return k_cancel;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !(std::abs(value) < 32767.5))
        return 0;
    return Round_Even_Int(value);
}

} // namespace

void Preview::Catalog()
{
    Page_Target &printer = The_Printer();
    int choice = 0;
    for (;;) {
        Input_Msg(this, k_question, QString());
        choice = choice_of(G_Answer);
        Busy_Pointer();
        if (choice >= 1 && choice <= 3) {
            const Catalog_Form &form = k_forms[choice - 1];
            G_File_Path = Path_In(G_Data_Dir, G_Kind + QLatin1String(form.front_page));
            Printer_Setup(this, form.orientation);
            break;
        }
        if (choice == k_cancel) {
            Default_Pointer();
            return;
        }
        Show_MsgL(this, QStringLiteral("Error - Please Select Again"), 0, 1);
    }
    if (!File_Exists(G_File_Path)) {
        Show_MsgL(this, QStringLiteral("Please Create a Front Page first"), 0, 1);
        Default_Pointer();
        return;
    }

    // The front page opens the job; the body starts on a page of its own.
    // The whole catalogue is one long job: its progress shows, and Cancel
    // drops it.
    Print_Progress progress(this, printer, 0);
    RB->LoadFile(G_File_Path, RichTextBox::rtfRTF);
    G_With_Back = true;
    G_Page_No = -1;
    Print_RTF(printer, *RB);
    printer.NewPage();

    switch (choice) {
    case 1:
        // Detail pages print at once; the sheets carry the background.
        G_Count_Pages = 0;
        G_With_Back = true;
        for (int z = 0; z <= G_Sel_Last && !printer.Cancelled(); ++z) {
            G_Page_No = 1;
            Ind_2(printer, z);
            if (z < G_Sel_Last)
                printer.NewPage();
        }
        break;
    case 2:
        G_Last_Page = G_Sel_Last + 1;
        G_First_Page = 1;
        for (G_Page = G_First_Page; G_Page <= G_Last_Page && !printer.Cancelled(); ++G_Page)
            L_List(printer);
        break;
    default:
        // Seven records a page; an empty selection has no page.
        G_Last_Page = int(std::floor(G_Sel_Last / double(k_review_rows))) + 1;
        G_First_Page = 1;
        for (G_Page = 1; G_Page <= G_Last_Page && !printer.Cancelled(); ++G_Page)
            Review_P(printer);
        break;
    }
    // An empty selection leaves the page the body would have started on for
    // the back page.
    if (G_Sel_Last >= 0)
        printer.NewPage();

    // The back page, in the percent scale the rich-text pages left.
    G_Page_No = 10;
    printer.Scale_Percent();
    Border_Page(printer);
    printer.Set_FontName(G_Label_Font);
    printer.Set_FontSize(10);
    printer.Set_ForeColor(0);
    printer.Set_FontBold(true);
    const QString presented = QStringLiteral("Presented by Tavro");
    printer.Set_CurrentY((printer.ScaleHeight() - printer.TextHeight(presented)) / 2);
    printer.Set_CurrentX((printer.ScaleWidth() - printer.TextWidth(presented)) / 2);
    printer.Print(presented);
    printer.EndDoc();
    Default_Pointer();
}

void Show_Catalog()
{
    Preview form;
    form.Form_Load();
    form.Catalog();
}
