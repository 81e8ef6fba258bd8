// Fuzzes the trip file reader: any bytes decode without fault, what they
// decode to survives a save and a load, and the saved bytes are saved again
// unchanged, so opening and saving a damaged trip never alters it further.
// An amount is compared by the value the program reads from its text: one
// outside -999.99 .. 9999.99 is shown with its leading digits lost, as it
// always was, and reads back as what the program computes with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/item_line.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"

namespace {

// The items with each amount text rewritten from the value it reads as.
std::vector<std::string> AmountsAsRead(const tripex::ItemBlock& items, int count) {
  std::vector<std::string> lines;
  for (int k = 1; k <= count; ++k) {
    std::string line(items[k]);
    const std::int32_t cents = tripex::ParseAmount(std::string_view(line).substr(11, 7));
    line.replace(11, 7, tripex::FormatAmount7(cents), 0, 7);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tripex;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  std::string header;
  ItemBlock items;
  const int count = DecodeTrip(bytes, header, items);
  if (count < 0 || count > kItemCapacity || ListCount(items) != count) abort();
  if (header.size() != static_cast<std::size_t>(kTripHeaderLength)) abort();
  for (int k = 1; k <= count; ++k) {
    if (items[k].size() != static_cast<std::size_t>(kItemLineLength)) {
      abort();
    }
  }

  // Saving writes header positions 5-10 from item 1, so compare with the
  // header as saved.
  const std::string saved = EncodeTrip(header, items);
  std::string header_again;
  ItemBlock items_again;
  const int count_again = DecodeTrip(saved, header_again, items_again);
  if (count_again != count || header_again != header ||
      AmountsAsRead(items_again, count) != AmountsAsRead(items, count)) {
    abort();
  }
  if (EncodeTrip(header_again, items_again) != saved) abort();
  return 0;
}
