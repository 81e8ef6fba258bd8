// Fuzzes TALMIR.EXC: any bytes as the currency list, then a run that shows
// the list in the currency dialog, searches it, adds and deletes an entry,
// converts an amount with a rate from the file and writes the list back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/settings_file.h"
#include "program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tripex::fuzz;
  static ScratchFolder folder;
  folder.Clear();
  WriteFile(tripex::kCurrencyFileName, std::string(reinterpret_cast<const char*>(data), size));
  WriteFile(tripex::kSettingsFileName, kSampleSettings);
  WriteFile(kSampleTripName, SampleTrip());
  RunProgram(
      "<A-x><Down><Enter>E<Down><Down><Up><End><Home><PgDn><PgUp><Enter>"
      "<Up>250<Enter><Enter><Down><Enter><Ins>LIRA 3.5<Enter><Del><Enter><Esc><Esc>"
      "<A-x>1<Enter><Down><Enter>Y<Enter><Enter><Esc>"
      "<F10><Esc>");
  return 0;
}
