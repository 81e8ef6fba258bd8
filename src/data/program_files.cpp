// Which names are the program's own files, one rule for every name the user
// gives for output: Print To File's, and --output's and the dump files' of
// the command line.
#include "data/program_files.h"

#include <algorithm>
#include <cctype>

#include "data/settings_file.h"
#include "platform/os/output_file.h"

namespace tripex {

std::string ProgramFileKindOfName(const std::string& name) {
  std::string base = name.substr(name.find_last_of('/') + 1);
  std::transform(base.begin(), base.end(), base.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  if (base == kSettingsFileName) return "the settings file";
  if (base == kCurrencyFileName) return "the currency list";
  if (base.ends_with(kTripFileSuffix)) return kTripFileKind;
  if (base.ends_with(".RPH")) return "a report header file";
  if (base.ends_with(".SAV")) return "a trip's unsaved changes";
  if (base.ends_with(".LCK")) return "a trip's lock";
  return "";
}

std::string ProgramFileKind(const std::string& name) {
  return ProgramFileKindOfName(OutputTarget(name));
}

}  // namespace tripex
