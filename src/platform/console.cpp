// The console's outside questions, answered from its environment.
#include "platform/console.h"

#include "platform/os/system.h"

namespace tripex {

std::string Console::SubmitCommand() const {
  return FindSubmitCommand(environment_);
}

PrinterCheck Console::PrinterReadiness() const {
  return CheckPrinter(environment_);
}

// Works on a copy, so the console's own environment stays as it is. The split is at the first '=',
// so "A=b=c" sets A to "b=c"; an entry without one is skipped.
Environment Console::EnvironmentWith(const std::vector<std::string>& entries) const {
  Environment environment = environment_;
  for (const std::string& entry : entries) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos) continue;
    environment.Set(entry.substr(0, equals), entry.substr(equals + 1));
  }
  return environment;
}

}  // namespace tripex
