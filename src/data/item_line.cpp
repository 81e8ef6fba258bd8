// The TextList helpers, the blank item line and the blank trip header.
#include "data/item_line.h"

#include <algorithm>

namespace tripex {

TextList MakeTextList(int capacity) {
  return TextList(static_cast<std::size_t>(std::max(capacity, 0)) + 1);
}

int ListCount(const TextList& list) {
  int count = 0;
  for (std::size_t i = 1; i < list.size() && !list[i].empty(); ++i) ++count;
  return count;
}

int ListCapacity(const TextList& list) {
  return list.empty() ? 0 : static_cast<int>(list.size()) - 1;
}

void EmptyList(TextList& list) {
  for (std::string& line : list) line.clear();
}

const std::string& ItemTemplate() {
  static const std::string kTemplate =
      std::string("      \xB3P\xB3L\xB3   0.00\xB3") + std::string(kItemLineLength - 19, ' ');
  return kTemplate;
}

std::string BlankTripHeader() {
  return std::string(kTripHeaderLength, ' ');
}

bool IsItemList(const TextList& list) {
  return list.size() > 1 && list[1].find(kSeparator) != std::string::npos;
}

}  // namespace tripex
