// A new trip: its header once the start Sunday is picked, and its items,
// either the employee's template trip moved to the new start date or the
// default business week.
#pragma once

#include <string>

#include "data/trip_state.h"
#include "ui/screen.h"

namespace tripex {

// The template trip of an employee: the id followed by "0000.EXP".
std::string TemplateTripName(const std::string& employee_id);

// The picked Sunday as YYMMDD, the year from the year text.
std::string PickedStartDate(const TripState& state);

// The header of a trip created through the picker: the id, the start date and
// blanks.
std::string NewTripHeader(const TripState& state);

// Moves the template's items 1..count to start on start_date: items that
// shared a date keep sharing one, each further date is the next day.
void RedateTemplateItems(ItemBlock& items, int count, const std::string& start_date);

// Builds CurrentTripFile's items and header in memory for the picked Sunday.
// False, with the error shown, when the template exists but cannot be read.
bool BuildNewTrip(Toolkit& tk, TripState& state);

}  // namespace tripex
