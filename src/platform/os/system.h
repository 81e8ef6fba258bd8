// The few things tripex asks of the operating system outside the console:
// the commands it hands work to, and the print service. Each answer comes
// from the Environment it is given, never from the process's own.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/os/environment.h"

namespace tripex {

// The submit command: SUBMIT found on PATH, else tripex-submit beside the
// tripex executable; empty when neither exists.
std::string FindSubmitCommand(const Environment& environment);

// The receipt reader: the program TRIPEX_RECEIPT names, else tripex-receipt
// beside the tripex executable; empty when neither exists.
std::string FindReceiptCommand(const Environment& environment);

// Runs a companion command of tripex's (argv[0] a path) without a terminal:
// no input, and what it prints goes to standard error, so that standard
// output keeps tripex's own lines.
CommandResult RunCompanionCommand(const std::vector<std::string>& argv,
                                  const Environment& environment);

// The print service is ready when lp and lpstat can be run, the scheduler
// runs (lpstat -r) and a destination is known (PRINTER or LPDEST is set, or
// lpstat -d names a default).
PrinterCheck CheckPrinter(const Environment& environment);

// Hands the report to lp on its standard input, the job named title (what a
// queue shows, and a PDF queue names its file after), without touching the
// terminal. What lp says is kept in the result (and copied to copy_fd as it
// comes, when that is not -1); started is false when lp could not be run.
// The consoles call this (Console::Print).
CommandResult PrintReport(const std::string& report, const std::string& title,
                          const Environment& environment, int copy_fd = -1);

}  // namespace tripex

namespace tripex {

// True when NO_COLOR is set to something: the program then uses its
// monochrome colours.
bool NoColorRequested(const Environment& environment);

// The real local date and time.
DateTime LocalNow();

}  // namespace tripex
