// Unsaved work kept over a hang-up: the trip in memory written to its .SAV
// beside the trip file, and the offer to take it when the trip opens again.
#pragma once

#include <string>

#include "data/trip_state.h"
#include "ui/screen.h"

namespace tripex {

// Writes the open trip to its .SAV when it has unsaved changes. Never for a
// trip opened read-only, and never over a .SAV this run did not take (the
// user kept it for later). True when a .SAV was written.
bool KeepUnsavedTrip(TripState& state);

// When the trip just opened has a .SAV: "Yes" loads it (the trip then counts
// as changed), "No" keeps it for later, "Delete" removes it.
void OfferSavedWork(Toolkit& tk, TripState& state);

}  // namespace tripex
