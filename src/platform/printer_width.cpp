#include "platform/printer_width.h"

#include "platform/rich_text_box.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr int k_margin = 1440;
constexpr int k_narrowest = 6000;
constexpr int k_fallback = 9024;
constexpr int k_no_printer_paper = 11520;

int paper_width_twips()
{
    if (QPrinterInfo::defaultPrinter().isNull())
        return k_no_printer_paper;
    QPrinter printer(QPrinterInfo::defaultPrinter());
    // A point is 20 twips.
    const double points = printer.pageLayout().fullRect(QPageLayout::Point).width();
    return points > 0 ? int(points * 20) : k_no_printer_paper;
}

} // namespace

int Printer_Line_Width(int paper_twips)
{
    const int width = paper_twips - 2 * k_margin;
    return width < k_narrowest ? k_fallback : width;
}

int Printer_Width(RichTextBox *box)
{
    const int width = Printer_Line_Width(paper_width_twips());
    if (box)
        box->setRightMargin(width);
    return width;
}
