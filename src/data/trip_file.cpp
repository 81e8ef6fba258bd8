// Decoding and encoding the trip file's records, and loading and saving a
// trip through the platform's file calls.
#include "data/trip_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "platform/trip_lock.h"

namespace tripex {

namespace {

constexpr std::size_t kRecordLength = 11;
constexpr std::size_t kHeaderRecords = kTripHeaderLength / kRecordLength;
constexpr std::size_t kDescriptionStart = 19;  // position 20
// Date, allocation, type and amount: the bytes of a record that stand for
// what the item line shows (the flag only says whether a description follows).
constexpr std::size_t kRecordFields = 9;

// The bytes at offset..offset+length; what lies past the end reads as blanks.
std::string BytesOrBlanks(const std::string& bytes, std::size_t offset, std::size_t length) {
  std::string result = offset < bytes.size() ? bytes.substr(offset, length) : std::string();
  result.resize(length, ' ');
  return result;
}

std::uint8_t Byte(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes[offset]);
}

std::int32_t ReadInt32(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{Byte(bytes, offset + i)} << (8 * i);
  return static_cast<std::int32_t>(value);
}

std::int16_t ReadInt16(const std::string& bytes, std::size_t offset) {
  std::uint16_t value =
      static_cast<std::uint16_t>(Byte(bytes, offset) | (Byte(bytes, offset + 1) << 8));
  return static_cast<std::int16_t>(value);
}

void AppendInt(std::string& bytes, std::uint32_t value, int length) {
  for (int i = 0; i < length; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The byte stored for a two-digit field of the date: its integer value.
char DateByte(const std::string& line, std::size_t at) {
  return static_cast<char>(static_cast<std::uint32_t>(IntegerValue(line.substr(at, 2))) & 0xFF);
}

// The 11-byte record of an item line, and its three description records
// when the description holds anything but blanks.
std::string EncodeRecord(const std::string& item_line) {
  const std::string line = PadRight(item_line, kItemLineLength);
  std::string bytes;
  bytes += DateByte(line, 0);
  bytes += DateByte(line, 2);
  bytes += DateByte(line, 4);
  bytes += line[7];
  bytes += line[9];
  AppendInt(bytes, static_cast<std::uint32_t>(ParseAmount(std::string_view(line).substr(11, 7))),
            4);
  const std::string description = line.substr(kDescriptionStart);
  const bool has_description = description.find_first_not_of(' ') != std::string::npos;
  AppendInt(bytes, has_description ? 0xFFFF : 0, 2);
  if (has_description) bytes += description;
  return bytes;
}

}  // namespace

int DecodeTrip(const std::string& bytes, std::string& header, TextList& items, TripFit* fit) {
  header = BytesOrBlanks(bytes, 0, kTripHeaderLength);
  items = MakeTextList(kItemCapacity);
  TripFit found;

  const std::size_t records = bytes.size() / kRecordLength;
  int k = 1;
  for (std::size_t r = kHeaderRecords + 1; r <= records; ++r, ++k) {
    const std::size_t offset = (r - 1) * kRecordLength;
    const bool has_description = ReadInt16(bytes, offset + 9) != 0;
    if (k > kItemCapacity) {
      // Walked only to count what the list has no line for.
      ++found.items_past_capacity;
      if (has_description) r += 3;
      continue;
    }
    std::string line = ItemTemplate();
    // Each date byte as its last two decimal digits.
    for (std::size_t field = 0; field < 3; ++field) {
      const std::uint8_t value = Byte(bytes, offset + field);
      line[2 * field] = static_cast<char>('0' + value / 10 % 10);
      line[2 * field + 1] = static_cast<char>('0' + value % 10);
    }
    line[7] = bytes[offset + 3];
    line[9] = bytes[offset + 4];
    // A zero amount keeps the template's "   0.00".
    if (std::int32_t amount = ReadInt32(bytes, offset + 5); amount != 0) {
      line.replace(11, 7, FormatAmount7(amount), 0, 7);
    }
    if (has_description) {
      // A cut file gives blanks for the description it lost.
      const std::size_t start = offset + kRecordLength;
      const std::size_t available =
          start < bytes.size() ? std::min(3 * kRecordLength, bytes.size() - start) : 0;
      line.replace(kDescriptionStart, available, bytes, start, available);
      r += 3;
    }
    // Date bytes above 99 and amounts beyond the seven characters would be
    // written back as something else.
    if (EncodeRecord(line).compare(0, kRecordFields, bytes, offset, kRecordFields) != 0) {
      ++found.items_changed;
    }
    items[static_cast<std::size_t>(k)] = std::move(line);
  }
  int count = std::min(k - 1, kItemCapacity);
  SortItemsByDate(items, count);
  if (fit != nullptr) *fit = found;
  return count;
}

std::string EncodeTrip(std::string& header, const TextList& items) {
  header = PadRight(header, kTripHeaderLength);
  const int count = std::min(ListCount(items), kItemCapacity);
  if (count > 0) header.replace(4, 6, PadRight(items[1], 6));

  std::string bytes = header;
  for (int k = 1; k <= count; ++k) bytes += EncodeRecord(items[static_cast<std::size_t>(k)]);
  return bytes;
}

FileStatus LoadTrip(const std::string& name, std::string& header, TextList& items, int& count,
                    TripFit* fit) {
  std::string bytes;
  FileStatus status = ReadWholeFile(name, bytes);
  if (!status.ok()) return status;
  count = DecodeTrip(bytes, header, items, fit);
  return status;
}

FileStatus SaveTrip(const std::string& name, std::string& header, TextList& items) {
  std::string new_header = header;
  FileStatus status = WriteFileAtomically(name, EncodeTrip(new_header, items));
  if (!status.ok()) return status;
  header = std::move(new_header);
  EmptyList(items);
  return status;
}

std::string TripFitText(const TripFit& fit) {
  std::string text;
  if (fit.items_past_capacity > 0) {
    text = std::to_string(fit.items_past_capacity) + " Items Past " + std::to_string(kItemCapacity);
  }
  if (fit.items_changed > 0) {
    if (!text.empty()) text += ", ";
    text += std::to_string(fit.items_changed) + " Amounts Or Dates";
  }
  return text;
}

std::string SavedWorkName(const std::string& trip_name) {
  return TripSideName(trip_name, ".SAV");
}

}  // namespace tripex
