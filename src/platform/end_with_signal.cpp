// Raising the signal that ended the run with its default action, after the
// program has kept its work and given the terminal back.
#include "platform/end_with_signal.h"

#include <signal.h>
#include <unistd.h>

namespace tripex {

void EndWithSignal(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  // A signal whose default is to go on (none of those the console reports).
  _exit(128 + signal_number);
}

}  // namespace tripex
