/*
 * Looks at G_Printer afresh on each call; a null or nameless one is passed over.
 */
#include "printtools/printer_list.h"

#include "platform/page_target.h"
#include "store/state/report_state.h"

QString Current_Printer_Name()
{
    if (G_Printer && !G_Printer->Printer_Name().isEmpty())
        return G_Printer->Printer_Name();
    return Default_Printer_Name();
}
