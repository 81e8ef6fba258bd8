// Item lines for tests, built from their fields: date YYMMDD, allocation,
// type letter, amount and description.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/item_line.h"
#include "data/text_helpers.h"

namespace tripex {

// The amount as the 7 characters the line holds, whatever they are.
inline std::string Item(const std::string& date, char allocation, char type,
                        std::string_view amount7, const std::string& description = "") {
  std::string line = ItemTemplate();
  line.replace(0, 6, date);
  line[7] = allocation;
  line[9] = type;
  line.replace(11, 7, amount7);
  line.replace(19, 33, PadRight(description, 33));
  return line;
}

// The amount in cents. Zero keeps the template's "   0.00", as a new or a
// loaded item holds it.
inline std::string Item(const std::string& date, char allocation, char type, std::int32_t cents,
                        const std::string& description = "") {
  const std::string amount7 = cents == 0 ? ItemTemplate().substr(11, 7) : FormatAmount7(cents);
  return Item(date, allocation, type, std::string_view(amount7).substr(0, 7), description);
}

}  // namespace tripex
