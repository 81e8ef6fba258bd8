// Ending the run the way a signal ends it, so that whoever started tripex
// (a shell, a service manager) sees the signal, not an ordinary exit.
#pragma once

namespace tripex {

// Puts back the default action of signal_number and raises it. Called once
// the terminal has been given back.
[[noreturn]] void EndWithSignal(int signal_number);

}  // namespace tripex
