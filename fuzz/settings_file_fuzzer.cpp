// Fuzzes EXP.SET: any bytes as the settings file, then a run that uses every
// value it holds: the trip it names, the employee id in new trip names, the
// working year in the start-date picker, the mileage rate in a mileage item,
// and the file written back at the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/settings_file.h"
#include "program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tripex::fuzz;
  static ScratchFolder folder;
  folder.Clear();
  WriteFile(tripex::kSettingsFileName, std::string(reinterpret_cast<const char*>(data), size));
  WriteFile(kSampleTripName, SampleTrip());
  WriteFile(tripex::kCurrencyFileName, kSampleCurrencies);
  // Esc leaves the grid of a named trip; in the trip list, Down then Ins
  // makes a new trip in the picked week, whose type goes to Mileage and
  // whose voucher is shown; F10 saves, Esc leaves and writes EXP.SET.
  RunProgram(
      "<Esc><Down><Ins><Ins><Esc><Down><Enter><Tab><Tab>M100<Enter><Enter><Enter><F2><Esc>"
      "<F3><Esc><F10><Esc><Esc>");
  return 0;
}
