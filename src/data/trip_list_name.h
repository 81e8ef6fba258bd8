// The trip file named at the start of a trip list line.
#pragma once

#include <string>
#include <string_view>

namespace tripex {

// A trip list line is the file name, blank-padded to 12 characters when
// shorter, then ": " and the trip's start date. Gives the name, or an empty
// text for a line that names no trip file (the exit entry, a date). The start
// date follows at max(name length, 12) + 2.
std::string TripFileOfListLine(std::string_view line);

}  // namespace tripex
