// Unsaved work kept over a hang-up: the trip in memory written to its .SAV
// beside the trip file, and the offer to take it when the trip opens again.
#pragma once

#include <string>

#include "data/trip_state.h"
#include "ui/screen.h"

namespace tripex {

// Writes the open trip to its .SAV when it has unsaved changes: over the .SAV
// this run took, else to the first of the trip's .SAV names that is free, so
// that a .SAV the user kept for later stays as it was. Never for a trip
// opened read-only. True when a .SAV was written.
bool KeepUnsavedTrip(TripState& state);

// Offers each .SAV of the trip just opened in turn, until one is taken. A
// .SAV is read as any trip file is and checked as tripex-submit checks a
// trip, and must be a trip of the same employee: then "Yes" takes its items
// and description (the trip then counts as changed, and what the grid cannot
// hold of it is shown, and asked about before a save), "No" keeps it for
// later, "Delete" removes it. One that fails the check shows why and may only
// be kept or deleted.
void OfferSavedWork(Toolkit& tk, TripState& state);

}  // namespace tripex
