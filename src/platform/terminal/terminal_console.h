// The console on a real terminal, over its terminfo entry. This is the only
// part of tripex that knows about terminals.
#pragma once

#include <memory>

#include "platform/console.h"

namespace tripex {

// Builds the terminal console and takes over the terminal; the terminal is
// given back when the console is destroyed, and on SIGINT, SIGTERM and SIGHUP.
std::unique_ptr<Console> MakeTerminalConsole();

}  // namespace tripex
