// Fuzzes the --keys notation: any text either parses or is refused with
// std::invalid_argument, and what parses prints back to a notation that
// parses to the same steps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/script_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tripex;
  const std::string notation(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptStep> steps;
  try {
    steps = ParseKeyNotation(notation);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  for (const ScriptStep& step : steps) {
    if (!step.snap && (step.key == 0 || step.key < -255 || step.key > 255)) abort();
  }
  if (ParseKeyNotation(KeyNotation(steps)) != steps) abort();
  return 0;
}
