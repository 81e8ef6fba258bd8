// The trip file as tripex-submit stamps it: the header's submission slots
// and the name of the outbox copy.
#include "tools/submission.h"

#include "data/text_helpers.h"

namespace tripex {

int FirstEmptySlot(const std::string& bytes) {
  for (int slot = 1; slot <= kSubmissionSlots; ++slot) {
    const std::size_t at = kSubmissionSlotOffset + 2 * static_cast<std::size_t>(slot - 1);
    if (at < bytes.size() && bytes[at] == ' ') return slot;
  }
  return 0;
}

void StampSlot(std::string& bytes, int slot, const DateTime& date) {
  const std::size_t at = kSubmissionSlotOffset + 2 * static_cast<std::size_t>(slot - 1);
  bytes[at] = static_cast<char>(date.month);
  bytes[at + 1] = static_cast<char>(date.day);
}

std::string OutboxCopyName(const std::string& trip_name, const DateTime& when) {
  const std::size_t slash = trip_name.find_last_of('/');
  const std::string base = slash == std::string::npos ? trip_name : trip_name.substr(slash + 1);
  return base + "." + DecimalText(when.year) + TwoDigits(when.month) + TwoDigits(when.day) + "-" +
         TwoDigits(when.hour) + TwoDigits(when.minute) + TwoDigits(when.second);
}

}  // namespace tripex
