// Start-up: the shared state set, the settings read or the first-run
// questions asked, the screen filled, the currencies and the calendar loaded.
#pragma once

#include <string>

#include "data/trip_state.h"
#include "ui/screen.h"

namespace tripex {

// Asked until the answer is four letters or digits; upper case.
std::string AskEmployeeId(Toolkit& tk);
// Asked until the answer's integer value is not 0.
int AskCentsPerMile(Toolkit& tk);

void StartUp(Toolkit& tk, TripState& state);

}  // namespace tripex
