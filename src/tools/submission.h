// What tripex-submit does to a trip file: checks that it is a trip of the
// fixed layout (data/trip_layout.h), finds the first empty submission slot of its header and
// stamps the date there, and names the copy filed in the outbox.
#pragma once

#include <string>

#include "data/trip_layout.h"
#include "platform/console.h"

namespace tripex {

// The first empty submission slot (1-5) of a trip's header, or 0 when all
// five are filled. A slot is empty when its first character is a blank.
int FirstEmptySlot(const std::string& bytes);

// Writes the date into slot 1-5: the character whose code is the month, then
// the one whose code is the day.
void StampSlot(std::string& bytes, int slot, const DateTime& date);

// "<name>.<YYYYMMDD-HHMMSS>": the name of a trip's copy in the outbox.
std::string OutboxCopyName(const std::string& trip_name, const DateTime& when);

// The date and time in the name of a copy of trip_name filed in the outbox
// ("<name>.<YYYYMMDD-HHMMSS>", or with "-N" after it); false for any other
// name.
bool OutboxCopyTime(const std::string& copy_name, const std::string& trip_name, DateTime& when);

// True when copy is trip with its first empty slot stamped with the date
// when, and nothing else changed: the copy a submission filed before it
// could write the stamp into the trip.
bool IsStampedCopyOf(const std::string& copy, const std::string& trip, const DateTime& when);

}  // namespace tripex
