// The console's outside questions, answered from its environment.
#include "platform/console.h"

#include "platform/system.h"

namespace tripex {

std::string Console::SubmitCommand() const {
  return FindSubmitCommand(environment_);
}

PrinterCheck Console::PrinterReadiness() const {
  return CheckPrinter(environment_);
}

}  // namespace tripex
