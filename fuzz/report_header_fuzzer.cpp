// Fuzzes the report header file (IIII.RPH): any bytes as the header, then a
// voucher printed to a file, which copies the header into the report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/settings_file.h"
#include "program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tripex::fuzz;
  static ScratchFolder folder;
  folder.Clear();
  WriteFile("1234.RPH", std::string(reinterpret_cast<const char*>(data), size));
  WriteFile(tripex::kSettingsFileName, kSampleSettings);
  WriteFile(kSampleTripName, SampleTrip());
  // P, then the second choice (File), a name, Enter.
  RunProgram("<F2>P<Down><Enter>REPORT.TXT<Enter><Esc><Esc><Esc>");
  return 0;
}
