// Grid commands that add items: a day of the four daily items and a default
// business week. They write list entries from first on and leave the count to
// the caller (the grid recounts when it reopens).
#pragma once

#include <string>

#include "data/trip_state.h"

namespace tripex {

void AddDay(TripState& state, int first, const std::string& date);
void AddWeek(TripState& state, int first, const std::string& date);

}  // namespace tripex
