// The layout check of a trip file. It is about the layout only (a header,
// whole records, dates that fit their bytes), so a trip the program wrote
// passes and a text or cut file never does.
#include "data/trip_layout.h"

#include <cstdint>

#include "data/item_line.h"
#include "data/text_helpers.h"

namespace tripex {
namespace {

constexpr std::size_t kRecordLength = 11;
constexpr std::size_t kDescriptionRecords = 3;
constexpr std::size_t kStartDateOffset = 4;

std::uint8_t ByteAt(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes[offset]);
}

bool IsUndated(const std::string& bytes, std::size_t offset) {
  return ByteAt(bytes, offset) == 0 && ByteAt(bytes, offset + 1) == 0 &&
         ByteAt(bytes, offset + 2) == 0;
}

bool StartsUndated(const std::string& start) {
  return start == "000000" || start == "      ";
}

bool FirstItemUndated(const std::string& bytes) {
  return bytes.size() >= kTripHeaderLength + kRecordLength && IsUndated(bytes, kTripHeaderLength);
}

std::string RecordFault(const std::string& bytes, std::size_t offset, int item) {
  const int year = ByteAt(bytes, offset);
  const int month = ByteAt(bytes, offset + 1);
  const int day = ByteAt(bytes, offset + 2);
  // An item saved without a date has zeros; anything else must be a date.
  if (!IsUndated(bytes, offset) && (year > 99 || !IsMonthDay(month, day))) {
    return "item " + DecimalText(item) + " has no date of the trip file's form";
  }
  return "";
}

}  // namespace

bool IsMonthDay(int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string TripLayoutFault(const std::string& bytes) {
  if (bytes.size() < static_cast<std::size_t>(kTripHeaderLength)) {
    return "it is shorter than a trip header";
  }
  // A save writes the first item's date as the start date: the zeros of an
  // undated one (which sorts first) are a start date too.
  const std::string start = bytes.substr(kStartDateOffset, 6);
  const bool dated = AllDigits(start) &&
                     IsMonthDay(IntegerValue(start.substr(2, 2)), IntegerValue(start.substr(4, 2)));
  if (!dated && !(StartsUndated(start) && FirstItemUndated(bytes))) {
    return "its header holds no start date";
  }
  for (int slot = 1; slot <= kSubmissionSlots; ++slot) {
    const std::size_t at = kSubmissionSlotOffset + 2 * static_cast<std::size_t>(slot - 1);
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

}  // namespace tripex
