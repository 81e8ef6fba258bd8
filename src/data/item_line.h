// The trip in memory: item lines, the list that holds them, the trip header
// and the expense types.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tripex {

// A list of texts with entries 1..capacity (entry 0 is not used); the first
// empty entry ends the list. The SundayList and the trip list are TextLists;
// the item list is an ItemBlock (data/item_block.h).
using TextList = std::vector<std::string>;

// A TextList with entries 1..capacity, all empty.
TextList MakeTextList(int capacity);
// Number of entries before the first empty one.
int ListCount(const TextList& list);
int ListCapacity(const TextList& list);
// Every entry emptied; the capacity stays.
void EmptyList(TextList& list);

constexpr int kItemCapacity = 800;
constexpr int kItemLineLength = 52;
constexpr int kTripHeaderLength = 330;
constexpr int kDescriptionLength = 310;

// The column separator "│" of an item line (code page 437).
constexpr char kSeparator = '\xB3';

// "      │P│L│   0.00│" followed by 33 blanks.
const std::string& ItemTemplate();

// The fields of an item line, numbered as the grid's columns 1-5 show them.
enum ItemField : int {
  kItemDate = 1,     // YYMMDD
  kItemAllocation,   // "C" company or "P" personal
  kItemType,         // the expense type letter
  kItemAmount,       // NNNN.NN, right-aligned
  kItemDescription,  // free text, blank-padded
};
constexpr int kItemFields = 5;

// Where each field stands in the line: its 0-based offset and its width.
// Entry 0 is not used. Everything that reads or writes a line by position
// goes through this table.
struct ItemFieldSpan {
  int start;
  int width;
};
constexpr ItemFieldSpan kItemFieldSpans[kItemFields + 1] = {{0, 0}, {0, 6},  {7, 1},
                                                            {9, 1}, {11, 7}, {19, 33}};
static_assert(kItemFieldSpans[kItemDescription].start + kItemFieldSpans[kItemDescription].width ==
              kItemLineLength);

constexpr int FieldStart(ItemField field) {
  return kItemFieldSpans[field].start;
}
constexpr int FieldWidth(ItemField field) {
  return kItemFieldSpans[field].width;
}

// A field's characters; fewer (or none) when the line is shorter. The view
// points into line. The reads are inline: the trip file reads every field
// of every item.
constexpr std::string_view ItemFieldText(std::string_view line, ItemField field) {
  const auto start = static_cast<std::size_t>(FieldStart(field));
  if (start >= line.size()) return {};
  return line.substr(start, static_cast<std::size_t>(FieldWidth(field)));
}
// The field set to text, padded with blanks or cut to the field's width; a
// line shorter than an item line is first padded to its length.
void SetItemField(std::string& line, ItemField field, std::string_view text);
// The same on the kItemLineLength characters at line, for code that builds
// lines in a buffer of its own. text must not overlap the field.
constexpr void SetItemField(char* line, ItemField field, std::string_view text) {
  const auto width = static_cast<std::size_t>(FieldWidth(field));
  char* at = line + FieldStart(field);
  const std::size_t kept = text.size() < width ? text.size() : width;
  std::fill_n(std::copy_n(text.data(), kept, at), width - kept, ' ');
}

constexpr std::string_view ItemDate(std::string_view line) {
  return ItemFieldText(line, kItemDate);
}
// The allocation and type letters; a blank when the line is too short.
constexpr char ItemAllocation(std::string_view line) {
  const auto at = static_cast<std::size_t>(FieldStart(kItemAllocation));
  return at < line.size() ? line[at] : ' ';
}
constexpr char ItemType(std::string_view line) {
  const auto at = static_cast<std::size_t>(FieldStart(kItemType));
  return at < line.size() ? line[at] : ' ';
}
constexpr std::string_view ItemAmountText(std::string_view line) {
  return ItemFieldText(line, kItemAmount);
}
// The amount text as cents (ParseAmount).
std::int32_t ItemAmount(std::string_view line);
constexpr std::string_view ItemDescription(std::string_view line) {
  return ItemFieldText(line, kItemDescription);
}
// The trip file's description flag: the description holds anything but
// blanks, so its records are written.
constexpr bool HasDescription(std::string_view line) {
  return ItemDescription(line).find_first_not_of(' ') != std::string_view::npos;
}

void SetItemDate(std::string& line, std::string_view date);
void SetItemAllocation(std::string& line, char allocation);
void SetItemType(std::string& line, char letter);
// The first seven characters of FormatAmount7.
void SetItemAmount(std::string& line, std::int32_t cents);
void SetItemDescription(std::string& line, std::string_view description);
// The same on the kItemLineLength characters at line (a line of an
// ItemBlock, say).
void SetItemDate(char* line, std::string_view date);
void SetItemAllocation(char* line, char allocation);
void SetItemType(char* line, char letter);
void SetItemAmount(char* line, std::int32_t cents);
void SetItemDescription(char* line, std::string_view description);

// A mileage item's description begins with the miles, right-aligned in four
// characters, and " Miles".
constexpr int kMilesWidth = 4;
std::string_view ItemMiles(std::string_view line);
// The miles text (four characters) and " Miles" over the description's start.
void SetItemMiles(std::string& line, std::string_view miles4);
void SetItemMiles(char* line, std::string_view miles4);

// "Room,Breakfast(+Tip),...,N=Telephone".
constexpr std::string_view kExpenseTypes =
    "Room,Breakfast(+Tip),Lunch(+Tip),Dinner(+Tip),Advance,Fares(Air etc),Gas,Kar Rentals,"
    "Cab(+Tip),Entertainment,Other,Tips(Not Meals/Cab),Parking/Tolls,Mileage,N=Telephone";

// A header of 330 blanks.
std::string BlankTripHeader();

}  // namespace tripex
