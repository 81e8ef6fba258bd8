// Item lines for tests, built from their fields: date YYMMDD, allocation,
// type letter, amount and description.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/item_block.h"
#include "data/item_line.h"
#include "data/text_helpers.h"

namespace tripex {

// The amount as the 7 characters the line holds, whatever they are.
inline std::string Item(const std::string& date, char allocation, char type,
                        std::string_view amount7, const std::string& description = "") {
  std::string line = ItemTemplate();
  SetItemDate(line, date);
  SetItemAllocation(line, allocation);
  SetItemType(line, type);
  SetItemField(line, kItemAmount, amount7);
  SetItemDescription(line, description);
  return line;
}

// The amount in cents. Zero keeps the template's "   0.00", as a new or a
// loaded item holds it.
inline std::string Item(const std::string& date, char allocation, char type, std::int32_t cents,
                        const std::string& description = "") {
  std::string line = Item(date, allocation, type, ItemAmountText(ItemTemplate()), description);
  if (cents != 0) SetItemAmount(line, cents);
  return line;
}

// A block holding the lines as items 1..n.
inline ItemBlock BlockOf(const std::vector<std::string>& lines, int capacity = kItemCapacity) {
  ItemBlock block(capacity);
  for (std::size_t i = 0; i < lines.size(); ++i) block.Set(static_cast<int>(i) + 1, lines[i]);
  return block;
}

// Items 1..count of a block.
inline std::vector<std::string> LinesOf(const ItemBlock& block) {
  std::vector<std::string> lines;
  for (int i = 1; i <= ListCount(block); ++i) lines.emplace_back(block[i]);
  return lines;
}

}  // namespace tripex
