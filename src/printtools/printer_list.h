#pragma once

#include "shell/print_system.h"

#include <QString>

// The device name of the current printer: the report printer's, else the
// system's default printer.
QString Current_Printer_Name();
