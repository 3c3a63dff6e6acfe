#pragma once

class Page_Target;
class QPrinter;

// The print dialog works on a QPrinter; a printer target hands it its device,
// paper and orientation and takes back what the user chose there.
void Printer_From_Target(const Page_Target &target, QPrinter &device);
// A PDF chosen without a file name leaves the target's own PDF as it was.
void Target_From_Printer(const QPrinter &device, Page_Target &target);
