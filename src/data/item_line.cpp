// The TextList helpers, the item line's fields, the blank item line and the
// blank trip header.
#include "data/item_line.h"

#include <algorithm>

#include "data/text_helpers.h"

namespace tripex {

TextList MakeTextList(int capacity) {
  // One string more than the capacity, because entry 0 is unused: 54 entries take 55 strings. A
  // negative capacity counts as 0.
  return TextList(static_cast<std::size_t>(std::max(capacity, 0)) + 1);
}

int ListCount(const TextList& list) {
  int count = 0;
  // Entries behind a gap are not counted: "A", "", "B" from entry 1 on gives 1.
  for (std::size_t i = 1; i < list.size() && !list[i].empty(); ++i) ++count;
  return count;
}

int ListCapacity(const TextList& list) {
  return list.empty() ? 0 : static_cast<int>(list.size()) - 1;
}

void EmptyList(TextList& list) {
  // The strings are cleared, not the vector, since ListCapacity is worked out from the vector's
  // size.
  for (std::string& line : list) line.clear();
}

const std::string& ItemTemplate() {
  // The text up to the last separator is 19 characters, the offset where the description starts. A
  // hex escape takes in every hex digit after it, so a letter A to F straight after \xB3 would
  // need the literal split.
  static const std::string kTemplate =
      std::string("      \xB3P\xB3L\xB3   0.00\xB3") + std::string(kItemLineLength - 19, ' ');
  return kTemplate;
}

void SetItemField(std::string& line, ItemField field, std::string_view text) {
  if (line.size() < static_cast<std::size_t>(kItemLineLength)) line.resize(kItemLineLength, ' ');
  // text may be a view of line itself: it is copied out first.
  const auto width = static_cast<std::size_t>(FieldWidth(field));
  char kept[kItemLineLength];
  const std::size_t length = std::min(text.size(), width);
  std::copy_n(text.data(), length, kept);
  // Passing line.data() picks the char* overload, which does the cutting and blank padding.
  SetItemField(line.data(), field, std::string_view(kept, length));
}

std::int32_t ItemAmount(std::string_view line) {
  return ParseAmount(ItemAmountText(line));
}

void SetItemDate(std::string& line, std::string_view date) {
  SetItemField(line, kItemDate, date);
}

void SetItemAllocation(std::string& line, char allocation) {
  // The view covers the parameter itself, which lives until the copy is done.
  SetItemField(line, kItemAllocation, std::string_view(&allocation, 1));
}

void SetItemType(std::string& line, char letter) {
  SetItemField(line, kItemType, std::string_view(&letter, 1));
}

void SetItemAmount(std::string& line, std::int32_t cents) {
  SetItemField(line, kItemAmount, FormatAmount7(cents));
}

void SetItemDescription(std::string& line, std::string_view description) {
  SetItemField(line, kItemDescription, description);
}

void SetItemDate(char* line, std::string_view date) {
  SetItemField(line, kItemDate, date);
}

void SetItemAllocation(char* line, char allocation) {
  SetItemField(line, kItemAllocation, std::string_view(&allocation, 1));
}

void SetItemType(char* line, char letter) {
  SetItemField(line, kItemType, std::string_view(&letter, 1));
}

void SetItemAmount(char* line, std::int32_t cents) {
  char buffer[kAmount7Room];
  SetItemField(line, kItemAmount, FormatAmount7(cents, buffer));
}

void SetItemDescription(char* line, std::string_view description) {
  SetItemField(line, kItemDescription, description);
}

std::string_view ItemMiles(std::string_view line) {
  return ItemDescription(line).substr(0, kMilesWidth);
}

void SetItemMiles(std::string& line, std::string_view miles4) {
  if (line.size() < static_cast<std::size_t>(kItemLineLength)) line.resize(kItemLineLength, ' ');
  const std::string text = PadRight(miles4, kMilesWidth) + " Miles";
  // Four characters of miles and " Miles" cover offsets 19 to 28, as in "  12 Miles"; the rest of
  // the description stays. Equal lengths on both sides keep the line's length.
  line.replace(static_cast<std::size_t>(FieldStart(kItemDescription)), text.size(), text);
}

void SetItemMiles(char* line, std::string_view miles4) {
  // Nothing is padded here as in the string overload, so the caller's line must already have its
  // full length. The text is built before the copy, so miles4 may point into the line.
  const std::string text = PadRight(miles4, kMilesWidth) + " Miles";
  std::copy(text.begin(), text.end(), line + FieldStart(kItemDescription));
}

std::string BlankTripHeader() {
  return std::string(kTripHeaderLength, ' ');
}

}  // namespace tripex
