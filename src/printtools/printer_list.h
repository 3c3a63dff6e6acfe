#pragma once

#include <QStringList>

// The installed printers' names in the system's order (the test stand-in's
// list when one is set).
QStringList Installed_Printers();

// The device name of the current printer: the report printer's, else the
// system's default printer.
QString Current_Printer_Name();
