// The few things tripex asks of the operating system outside the console:
// the commands it hands work to, and the print service.
#pragma once

#include <string>

#include "platform/console.h"

namespace tripex {

// The submit command: SUBMIT found on PATH, else tripex-submit beside the
// tripex executable; empty when neither exists.
std::string FindSubmitCommand();

// The print service counts as ready when lp and lpstat can be run and a
// destination is known (lpstat -d names a default, or PRINTER or LPDEST is set).
bool PrinterReady();

// Hands the report to lp on its standard input, without touching the
// terminal; what lp says goes to standard error, or nowhere. started is false
// when lp could not be run. The consoles call this (Console::Print).
CommandResult PrintReport(const std::string& report, bool messages_to_stderr = false);

}  // namespace tripex

namespace tripex {

// True when NO_COLOR is set: the program then uses its monochrome colours.
bool NoColorRequested();

// The real local date and time.
DateTime LocalNow();

}  // namespace tripex
