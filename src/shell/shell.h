// The program's shell: start-up, the main cycle from the trip list to the
// expense grid and back, trip creation, the start-date picker and leaving.
#pragma once

#include <string>

#include "data/trip_state.h"
#include "ui/screen.h"

namespace tripex {

// Runs tripex from start-up to leaving; command_tail is the trip file named
// on the command line (may be empty).
void RunTripex(Toolkit& tk, TripState& state, const std::string& command_tail);

}  // namespace tripex
