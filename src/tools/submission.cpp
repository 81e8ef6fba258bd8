// The trip file as tripex-submit sees it. The checks are about the layout
// only (a header, whole records, dates that fit their bytes), so a trip the
// program wrote always passes and a text or cut file never does.
#include "tools/submission.h"

#include <cstdint>

#include "data/item_line.h"
#include "data/text_helpers.h"

namespace tripex {
namespace {

constexpr std::size_t kRecordLength = 11;
constexpr std::size_t kDescriptionRecords = 3;
constexpr std::size_t kStartDateOffset = 4;
constexpr std::size_t kFirstSlotOffset = 320;

std::uint8_t ByteAt(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes[offset]);
}

bool IsMonthDay(int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string RecordFault(const std::string& bytes, std::size_t offset, int item) {
  const int year = ByteAt(bytes, offset);
  const int month = ByteAt(bytes, offset + 1);
  const int day = ByteAt(bytes, offset + 2);
  // An item saved without a date has zeros; anything else must be a date.
  const bool undated = year == 0 && month == 0 && day == 0;
  if (!undated && (year > 99 || !IsMonthDay(month, day))) {
    return "item " + DecimalText(item) + " has no date of the trip file's form";
  }
  return "";
}

}  // namespace

std::string TripLayoutFault(const std::string& bytes) {
  if (bytes.size() < static_cast<std::size_t>(kTripHeaderLength)) {
    return "it is shorter than a trip header";
  }
  const std::string start = bytes.substr(kStartDateOffset, 6);
  if (!AllDigits(start) ||
      !IsMonthDay(IntegerValue(start.substr(2, 2)), IntegerValue(start.substr(4, 2)))) {
    return "its header holds no start date";
  }
  for (int slot = 1; slot <= kSubmissionSlots; ++slot) {
    const std::size_t at = kFirstSlotOffset + 2 * static_cast<std::size_t>(slot - 1);
    if (bytes[at] != ' ' && !IsMonthDay(ByteAt(bytes, at), ByteAt(bytes, at + 1))) {
      return "its submission slot " + DecimalText(slot) + " holds no date";
    }
  }
  std::size_t offset = kTripHeaderLength;
  for (int item = 1; offset < bytes.size(); ++item) {
    if (bytes.size() - offset < kRecordLength) return "it ends inside an item record";
    if (std::string fault = RecordFault(bytes, offset, item); !fault.empty()) return fault;
    const bool described = ByteAt(bytes, offset + 9) != 0 || ByteAt(bytes, offset + 10) != 0;
    offset += kRecordLength;
    if (described) {
      if (bytes.size() - offset < kDescriptionRecords * kRecordLength) {
        return "item " + DecimalText(item) + " is cut short";
      }
      offset += kDescriptionRecords * kRecordLength;
    }
  }
  return "";
}

int FirstEmptySlot(const std::string& bytes) {
  for (int slot = 1; slot <= kSubmissionSlots; ++slot) {
    const std::size_t at = kFirstSlotOffset + 2 * static_cast<std::size_t>(slot - 1);
    if (at < bytes.size() && bytes[at] == ' ') return slot;
  }
  return 0;
}

void StampSlot(std::string& bytes, int slot, const DateTime& date) {
  const std::size_t at = kFirstSlotOffset + 2 * static_cast<std::size_t>(slot - 1);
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
  return IsMonthDay(when.month, when.day);
}

bool IsStampedCopyOf(const std::string& copy, const std::string& trip, const DateTime& when) {
  const int slot = FirstEmptySlot(trip);
  if (slot == 0 || copy.size() != trip.size()) return false;
  std::string stamped = trip;
  StampSlot(stamped, slot, when);
  return copy == stamped;
}

}  // namespace tripex
