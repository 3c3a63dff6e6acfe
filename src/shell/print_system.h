#pragma once

#include "platform/print_system.h"

#include <QString>
#include <QStringList>
#include <optional>

class Page_Target;
class RichTextBox;

// The print system as the program asks it: the tests' stand-in when one is
// set (G_Stand_Ins.printer_names), else the real one. The real answers are
// asked once and kept (G_Print_Answers) until Refresh_Print_System(), which
// every print job's set-up and every printer choice calls.
void Refresh_Print_System();
// The installed printers' names in the system's order.
QStringList Installed_Printers();
// The system's default printer ("" when there is none).
QString Default_Printer_Name();
// What the named printer said of itself; nothing when none of that name is
// installed.
std::optional<Printer_Facts> Printer_Facts_Of(const QString &name);
// Makes the named printer the target's device with its facts; a name that
// is not installed leaves the PDF fallback (to pdf_file, or a file named at
// the job's end).
void Choose_Printer(Page_Target &target, const QString &name, const QString &pdf_file);
// Whether the print system is installed but its scheduler does not answer
// (never for the tests' stand-in).
bool Print_System_Stopped();
// Makes a printer that is not installed, by its name ("" for none when the
// print system is stopped), the target's device: it takes no job, each is
// refused as it opens with the reason (no printer of that name, or the print
// system not running), before any page is drawn.
void Choose_Missing_Printer(Page_Target &target, const QString &name);

// The line width in twips the chosen printer's paper gives (the report
// printer's printer and paper once set up, else the "Printer" and "PaperS"
// settings), the paper less two margins of 1440 twips, 9024 when that is
// below 6000; with no printer the paper is 11520 twips wide. The width is
// kept and measured again only when the printer or paper changes. Makes box
// (when given) wrap its lines at that width and returns it.
int Printer_Width(RichTextBox *box);
