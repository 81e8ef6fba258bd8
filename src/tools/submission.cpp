// The trip file as tripex-submit stamps it: the header's submission slots
// and the name of the outbox copy.
#include "tools/submission.h"

#include "data/text_helpers.h"

namespace tripex {

// Works on a trip's raw bytes and on the names of its outbox copies. FirstEmptySlot scans the
// two-byte header slots in order, and its result is what StampSlot takes, once the caller has
// ruled out 0. OutboxCopyTime reads back the suffix that OutboxCopyName writes, and
// IsStampedCopyOf uses such a time to repeat the stamping and compare whole files.
int FirstEmptySlot(const std::string& bytes) {
  for (int slot = 1; slot <= kSubmissionSlots; ++slot) {
    // Slot 3, say, starts 4 bytes past kSubmissionSlotOffset. A slot beyond the end of bytes
    // counts as filled.
    const std::size_t at = kSubmissionSlotOffset + 2 * static_cast<std::size_t>(slot - 1);
    if (at < bytes.size() && bytes[at] == ' ') return slot;
  }
  return 0;
}

void StampSlot(std::string& bytes, int slot, const DateTime& date) {
  // Neither index is checked here: slot must be at least 1 and both its bytes must lie inside
  // bytes.
  const std::size_t at = kSubmissionSlotOffset + 2 * static_cast<std::size_t>(slot - 1);
  // A month code of 1 to 12 is never a blank (32), so a stamped slot no longer counts as empty.
  bytes[at] = static_cast<char>(date.month);
  bytes[at + 1] = static_cast<char>(date.day);
}

std::string OutboxCopyName(const std::string& trip_name, const DateTime& when) {
  const std::size_t slash = trip_name.find_last_of('/');
  const std::string base = slash == std::string::npos ? trip_name : trip_name.substr(slash + 1);
  return base + "." + DecimalText(when.year) + TwoDigits(when.month) + TwoDigits(when.day) + "-" +
         TwoDigits(when.hour) + TwoDigits(when.minute) + TwoDigits(when.second);
}

bool OutboxCopyTime(const std::string& copy_name, const std::string& trip_name, DateTime& when) {
  const std::size_t slash = trip_name.find_last_of('/');
  const std::string base = slash == std::string::npos ? trip_name : trip_name.substr(slash + 1);
  // ".YYYYMMDD-HHMMSS" after the trip's name, then nothing or "-N".
  constexpr std::size_t kStampLength = 16;
  if (copy_name.size() < base.size() + kStampLength ||
      copy_name.compare(0, base.size(), base) != 0) {
    return false;
  }
  const std::string stamp = copy_name.substr(base.size(), kStampLength);
  const std::string rest = copy_name.substr(base.size() + kStampLength);
  // In ".20240309-141502" the date fills positions 1 to 8, the dash is at 9 and the time starts at
  // 10.
  if (stamp[0] != '.' || stamp[9] != '-' || !AllDigits(stamp.substr(1, 8)) ||
      !AllDigits(stamp.substr(10, 6))) {
    return false;
  }
  if (!rest.empty() && (rest[0] != '-' || !AllDigits(rest.substr(1)))) return false;
  when.year = IntegerValue(stamp.substr(1, 4));
  when.month = IntegerValue(stamp.substr(5, 2));
  when.day = IntegerValue(stamp.substr(7, 2));
  when.hour = IntegerValue(stamp.substr(10, 2));
  when.minute = IntegerValue(stamp.substr(12, 2));
  when.second = IntegerValue(stamp.substr(14, 2));
  // Only the month and day, the parts StampSlot writes, are range-checked; when is already
  // overwritten even if this gives false.
  return IsMonthDay(when.month, when.day);
}

bool IsStampedCopyOf(const std::string& copy, const std::string& trip, const DateTime& when) {
  const int slot = FirstEmptySlot(trip);
  // Once the trip carries the stamp itself, its first empty slot is a later one, so a finished
  // submission's copy no longer matches.
  if (slot == 0 || copy.size() != trip.size()) return false;
  std::string stamped = trip;
  StampSlot(stamped, slot, when);
  return copy == stamped;
}

}  // namespace tripex
