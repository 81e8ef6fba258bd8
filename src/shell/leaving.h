// Leaving the program: the credit banner, then what the program remembers
// between runs written back, and the cursor given back.
#pragma once

#include <string_view>

#include "data/trip_state.h"
#include "ui/screen.h"

namespace tripex {

inline constexpr std::string_view kCreditBanner =
    "tripex - travel expenses, week by week. Thank you, and safe travels!";

void LeaveTripex(Toolkit& tk, TripState& state);

}  // namespace tripex
