// The list browser: the trip list, the start-date picker and, for a list of
// item lines, the expense grid with all its commands.
#pragma once

#include <string>

#include "data/trip_state.h"
#include "ui/screen.h"

namespace tripex {

// Browses list (entries 1..n). Returns c >= 1 for Enter on item c of a plain
// list, -1 for Esc or an empty list, -2 - c for a command key on item c with
// the key left in KeyCode. start_position: the item the bar starts on when in
// 1..n; set back to 0 once used.
int ListBrowser(Toolkit& tk, TripState& state, TextList& list, const std::string& caption,
                int& start_position);

}  // namespace tripex
