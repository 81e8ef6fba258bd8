// Decoding and encoding the trip file's records, and loading and saving a
// trip through the platform's file calls.
#include "data/trip_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "data/calendar.h"
#include "data/money.h"
#include "data/text_helpers.h"
#include "platform/cp437.h"
#include "platform/os/trip_lock.h"

namespace tripex {

namespace {

constexpr std::size_t kRecordLength = 11;
constexpr std::size_t kHeaderRecords = kTripHeaderLength / kRecordLength;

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

void PutInt(char* at, std::uint32_t value, int length) {
  for (int i = 0; i < length; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The byte stored for a two-digit part of the date: its integer value. Two
// digits, as nearly every date has them, are read at once.
inline char DateByte(std::string_view date, std::size_t at) {
  if (at + 1 < date.size() && IsDigit(date[at]) && IsDigit(date[at + 1])) {
    return static_cast<char>((date[at] - '0') * 10 + (date[at + 1] - '0'));
  }
  return static_cast<char>(static_cast<std::uint32_t>(IntegerValue(date.substr(at, 2))) & 0xFF);
}

// The amount of a full-length line, as ParseAmount reads it: the value of
// the first four characters and the last two (the point skipped). Read here
// without a call per character, since every item passes through.
std::int32_t AmountOf(std::string_view line) {
  const char* text = line.data() + FieldStart(kItemAmount);
  const char digits[6] = {text[0], text[1], text[2], text[3], text[5], text[6]};
  std::size_t i = 0;
  while (i < 6 && digits[i] == ' ') ++i;
  bool negative = false;
  if (i < 6 && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
  std::int32_t value = 0;
  for (; i < 6 && IsDigit(digits[i]); ++i) value = value * 10 + (digits[i] - '0');
  return negative ? -value : value;
}

// The 11-byte record of a full-length item line; true when its description
// holds anything but blanks, so its three description records follow.
// Writes the records at out and gives their length: 11, or 44 with the
// three description records.
std::size_t WriteRecords(std::string_view line, char* out) {
  const std::string_view date = ItemDate(line);
  out[0] = DateByte(date, 0);
  out[1] = DateByte(date, 2);
  out[2] = DateByte(date, 4);
  out[3] = ItemAllocation(line);
  out[4] = ItemType(line);
  PutInt(out + 5, static_cast<std::uint32_t>(AmountOf(line)), 4);
  const bool has_description = HasDescription(line);
  PutInt(out + 9, has_description ? 0xFFFF : 0, 2);
  if (!has_description) return kRecordLength;
  const std::string_view description = ItemDescription(line);
  std::copy(description.begin(), description.end(), out + kRecordLength);
  return 4 * kRecordLength;
}

// The field's width of characters from text into a full-length line: a copy
// of a size known here, for the loop over every record.
template <ItemField field>
void PutField(char* line, const char* text) {
  std::memcpy(line + FieldStart(field), text, FieldWidth(field));
}

}  // namespace

int DecodeTrip(const std::string& bytes, std::string& header, ItemBlock& items, TripFit* fit) {
  header.assign(bytes, 0, kTripHeaderLength);
  header.resize(kTripHeaderLength, ' ');
  // The lines are written in place in the block, one after the other.
  const int capacity = ListCapacity(items);
  TripFit found;

  const std::string_view item_template = ItemTemplate();
  const std::size_t records = bytes.size() / kRecordLength;
  // No more lines than records: they are all reached at once.
  if (records > kHeaderRecords) {
    items.Line(static_cast<int>(
        std::min<std::size_t>(records - kHeaderRecords, static_cast<std::size_t>(capacity))));
  }
  int k = 1;
  for (std::size_t r = kHeaderRecords + 1; r <= records; ++r, ++k) {
    const std::size_t offset = (r - 1) * kRecordLength;
    const bool has_description = ReadInt16(bytes, offset + 9) != 0;
    if (k > capacity) {
      // Walked only to count what the list has no line for.
      ++found.items_past_capacity;
      if (has_description) r += 3;
      continue;
    }
    char* line = items.Line(k);
    std::memcpy(line, item_template.data(), kItemLineLength);
    // Each date byte as its last two decimal digits; a byte above 99 would
    // be written back as something else, and so would an amount the text
    // cannot hold.
    char date[6];
    bool changed = false;
    for (std::size_t field = 0; field < 3; ++field) {
      const std::uint8_t value = Byte(bytes, offset + field);
      date[2 * field] = static_cast<char>('0' + value / 10 % 10);
      date[2 * field + 1] = static_cast<char>('0' + value % 10);
      changed = changed || value > 99;
    }
    PutField<kItemDate>(line, date);
    PutField<kItemAllocation>(line, bytes.data() + offset + 3);
    PutField<kItemType>(line, bytes.data() + offset + 4);
    // A zero amount keeps the template's "   0.00"; any other is the first
    // seven characters of FormatAmount7.
    const std::int32_t amount = ReadInt32(bytes, offset + 5);
    if (amount != 0) {
      char amount_text[kAmount7Room];
      PutField<kItemAmount>(line, FormatAmount7(amount, amount_text).data());
    }
    changed = changed || !FitsAmount7(amount);
    if (has_description) {
      // A cut file gives blanks for the description it lost.
      const std::size_t start = offset + kRecordLength;
      const std::size_t available =
          start < bytes.size() ? std::min(3 * kRecordLength, bytes.size() - start) : 0;
      if (available == 3 * kRecordLength) {
        PutField<kItemDescription>(line, bytes.data() + start);
      } else {
        SetItemField(line, kItemDescription, std::string_view(bytes).substr(start, available));
      }
      r += 3;
    }
    if (changed) ++found.items_changed;
  }
  const int count = std::min(k - 1, capacity);
  items.Resize(count);
  SortItemsByDate(items, count);
  if (fit != nullptr) *fit = found;
  return count;
}

std::vector<TripRecord> DecodeTripRecords(const std::string& bytes) {
  std::vector<TripRecord> records;
  const std::size_t count = bytes.size() / kRecordLength;
  for (std::size_t r = kHeaderRecords + 1; r <= count; ++r) {
    const std::size_t offset = (r - 1) * kRecordLength;
    TripRecord record;
    record.year = Byte(bytes, offset);
    record.month = Byte(bytes, offset + 1);
    record.day = Byte(bytes, offset + 2);
    record.allocation = bytes[offset + 3];
    record.type = bytes[offset + 4];
    record.cents = ReadInt32(bytes, offset + 5);
    record.description.assign(FieldWidth(kItemDescription), ' ');
    if (ReadInt16(bytes, offset + 9) != 0) {
      // A cut file gives blanks for the description it lost, as DecodeTrip.
      const std::size_t start = std::min(offset + kRecordLength, bytes.size());
      const std::size_t available = std::min(3 * kRecordLength, bytes.size() - start);
      record.description.replace(0, available, bytes, start, available);
      r += 3;
    }
    records.push_back(std::move(record));
  }
  return records;
}

void SortRecordsByDate(std::vector<TripRecord>& records) {
  // Dates compare as DecodeTrip's lines do, by their digits.
  auto key = [](const TripRecord& record) {
    return (record.year % 100) * 10000 + (record.month % 100) * 100 + record.day % 100;
  };
  std::stable_sort(records.begin(), records.end(),
                   [&](const TripRecord& a, const TripRecord& b) { return key(a) < key(b); });
}

std::string RecordDate(const TripRecord& record) {
  if (record.year > 99 || record.month > 99 || record.day > 99) return "";
  return TwoDigits(record.year) + TwoDigits(record.month) + TwoDigits(record.day);
}

std::string RecordLine(const TripRecord& record) {
  std::string line = ItemTemplate();
  SetItemDate(line, TwoDigits(record.year % 100) + TwoDigits(record.month % 100) +
                        TwoDigits(record.day % 100));
  SetItemAllocation(line, record.allocation);
  SetItemType(line, record.type);
  if (record.cents != 0) SetItemAmount(line, record.cents);
  SetItemDescription(line, record.description);
  return line;
}

namespace {

std::string NamedItem(const std::string& date, char allocation, char type, std::int64_t cents) {
  return Cp437ToUtf8(date + " " + allocation + " " + type) + " " + DecimalAmount(cents);
}

}  // namespace

std::string RecordText(const TripRecord& record) {
  std::string date = RecordDate(record);
  if (date.empty()) {
    date =
        DecimalText(record.year) + "/" + DecimalText(record.month) + "/" + DecimalText(record.day);
  }
  return NamedItem(date, record.allocation, record.type, record.cents);
}

std::string LineText(std::string_view line) {
  return NamedItem(std::string(ItemDate(line)), ItemAllocation(line), ItemType(line),
                   ItemAmount(line));
}

std::string EncodeTrip(std::string& header, const ItemBlock& items) {
  header.resize(kTripHeaderLength, ' ');
  const int count = std::min(ListCount(items), kItemCapacity);
  if (count > 0) header.replace(4, 6, ItemDate(items[1]));

  // Every item takes 44 bytes at most: the buffer is made that large once,
  // written from the front and cut to what was written.
  std::string bytes(header.size() + static_cast<std::size_t>(count) * 4 * kRecordLength, '\0');
  std::copy(header.begin(), header.end(), bytes.begin());
  std::size_t end = header.size();
  // The block's lines stand one after the other.
  const char* line = count > 0 ? items[1].data() : nullptr;
  for (int k = 1; k <= count; ++k, line += kItemLineLength) {
    end += WriteRecords(std::string_view(line, kItemLineLength), bytes.data() + end);
  }
  bytes.resize(end);
  return bytes;
}

FileStatus LoadTrip(const std::string& name, std::string& header, ItemBlock& items, int& count,
                    TripFit* fit) {
  std::string bytes;
  FileStatus status = ReadFileUpTo(name, kTripFileLimit, bytes);
  if (!status.ok()) return status;
  count = DecodeTrip(bytes, header, items, fit);
  return status;
}

FileStatus SaveTrip(const std::string& name, std::string& header, ItemBlock& items) {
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

std::string SavedWorkName(const std::string& trip_name, int number) {
  return TripSideName(trip_name, number <= 1 ? ".SAV" : "-" + std::to_string(number) + ".SAV");
}

}  // namespace tripex
