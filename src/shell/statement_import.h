// tripex --import and --import-receipts: a card or bank statement, or the
// receipts tripex-receipt reads, added to a trip as items, with nothing lost
// or doubled and every line accounted for.
#pragma once

#include "platform/os/environment.h"
#include "shell/command_line.h"

namespace tripex {

// Runs the import of the command line (the working folder is still the one
// tripex was started in). Prints a line on standard error for each line
// refused or skipped and the outcome on standard output. Gives the exit
// status: 0 when every line was imported or skipped as a duplicate, 1 when
// any was refused (or a receipt could not be filed), 2 when nothing could be
// read or the trip could not be written.
int RunImport(CommandLine line, const Environment& environment);

}  // namespace tripex
