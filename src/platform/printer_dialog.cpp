#include "platform/printer_dialog.h"

#include "platform/page_target.h"

#include <QPrinter>

void Printer_From_Target(const Page_Target &target, QPrinter &device)
{
    // Only a queue of the print system is named to the dialog; a printer
    // that stands in is never looked up.
    if (!target.Facts().real)
        device.setOutputFormat(QPrinter::PdfFormat);
    else
        device.setPrinterName(target.Printer_Name());
    device.setPageSize(QPageSize(QPageSize::id(target.Paper())));
    device.setPageOrientation(target.Orientation() == 2 ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
}

void Target_From_Printer(const QPrinter &device, Page_Target &target)
{
    if (device.outputFormat() == QPrinter::PdfFormat && !device.outputFileName().isEmpty())
        target.Set_Device(QString(), device.outputFileName());
    const int paper = device.pageLayout().pageSize().windowsId();
    if (paper > 0)
        target.Set_Paper(paper);
    target.Set_Orientation(device.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1);
    target.Set_Copies(device.copyCount());
}
