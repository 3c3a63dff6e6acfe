#include "printtools/printer_list.h"

#include "platform/page_target.h"
#include "store/state/report_state.h"
#include "store/state/stand_ins.h"

#include <QPrinterInfo>

QStringList Installed_Printers()
{
    if (G_Stand_Ins.printer_names)
        return G_Stand_Ins.printer_names();
    return QPrinterInfo::availablePrinterNames();
}

QString Current_Printer_Name()
{
    if (G_Printer && !G_Printer->Printer_Name().isEmpty())
        return G_Printer->Printer_Name();
    return QPrinterInfo::defaultPrinterName();
}
