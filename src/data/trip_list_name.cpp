// The file name at the start of a trip list line, for names shorter and
// longer than the padded 12 characters.
#include "data/trip_list_name.h"

namespace tripex {

namespace {

constexpr std::string_view kSuffix = ".EXP";
constexpr std::string_view kSeparator = ": ";
constexpr std::size_t kPaddedLength = 12;

}  // namespace

std::string TripFileOfListLine(std::string_view line) {
  // Names of up to 12 characters: padded, with ": " at positions 13-14.
  if (line.size() >= kPaddedLength + kSeparator.size() &&
      line.substr(kPaddedLength, kSeparator.size()) == kSeparator) {
    std::string_view name = line.substr(0, kPaddedLength);
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    if (name.ends_with(kSuffix)) return std::string(name);
  }
  // Longer names: the name ends at the first ".EXP: " beyond position 12.
  const std::string marker = std::string(kSuffix) + std::string(kSeparator);
  const std::size_t found = line.find(marker, kPaddedLength + 1 - kSuffix.size());
  if (found == std::string_view::npos) return std::string();
  return std::string(line.substr(0, found + kSuffix.size()));
}

}  // namespace tripex
