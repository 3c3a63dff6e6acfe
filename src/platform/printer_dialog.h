#pragma once

class Page_Target;
class QPrinter;

// The print dialog works on a QPrinter; a printer target hands it its device,
// paper and orientation and takes back what the user chose there (paper,
// orientation and copies).
void Printer_From_Target(const Page_Target &target, QPrinter &device);
// A PDF chosen with a file name becomes the target's device (a PDF chosen
// without one leaves the target's own); a queue chosen in the dialog is put
// on the target by the caller, with what the print system says of it.
void Target_From_Printer(const QPrinter &device, Page_Target &target);
