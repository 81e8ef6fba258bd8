// tripex --report, --export and --summary: a trip's data printed for
// scripts, with no screen and no questions, to standard output or a file.
#pragma once

#include "shell/command_line.h"

namespace tripex {

// Runs the print mode of the command line; gives the exit status: 0 done,
// 1 when something could not be read or written (said on standard error).
int RunPrintMode(const CommandLine& line);

}  // namespace tripex
