// Whether a file's bytes are a trip of the fixed layout: what tripex-submit
// asks of a trip before it stamps one, and what a trip's .SAV must be before
// the grid takes it.
#pragma once

#include <cstddef>
#include <string>

namespace tripex {

constexpr int kSubmissionSlots = 5;
// Where the header's five submission dates start: two bytes each, the month
// then the day.
constexpr std::size_t kSubmissionSlotOffset = 320;

// Why bytes are not a trip file of the fixed layout, as the end of a
// sentence ("it is shorter than a trip header"); empty when they are one.
std::string TripLayoutFault(const std::string& bytes);

// Whether a month and day could be a submission date or a date of the
// layout: month 1-12, day 1-31.
bool IsMonthDay(int month, int day);

}  // namespace tripex
