// The start-date picker: a new trip's Sunday, chosen from the working year's
// SundayList, whose year Ins changes.
#pragma once

#include <string>

#include "data/trip_state.h"
#include "ui/screen.h"

namespace tripex {

inline constexpr const char* kPickerBackdrop = "Pick Your Trip Start Date (A Sunday) ";

// Sets PickedSunday to the chosen entry (1 or more), or to 0 or below when the
// user left without a choice. A year change stays: CurrentYear, YearText and
// the SundayList follow it.
void PickStartDate(Toolkit& tk, TripState& state);

// A year the program can keep in two digits without losing its century.
bool IsWorkingYear(int year);

// Makes year the working year: its text and its Sundays.
void SetWorkingYear(TripState& state, int year);

}  // namespace tripex
