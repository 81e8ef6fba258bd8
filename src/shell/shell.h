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

// RunTripex, and when the console reports a hang-up (HangUp): the unsaved
// trip kept in its .SAV and the trip's lock released. Gives the hang-up's
// signal number, or 0 when the run ended by itself. The caller lets the
// console go, then ends with that signal.
int RunTripexKeepingWork(Toolkit& tk, TripState& state, const std::string& command_tail);

}  // namespace tripex
