// The item list: one contiguous block of item lines, every one exactly
// kItemLineLength characters, numbered 1..count as the TextLists are.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/item_line.h"

namespace tripex {

// At most kItemCapacity lines: a larger capacity is cut to it.
class ItemBlock {
 public:
  explicit ItemBlock(int capacity = kItemCapacity);
  // A copy keeps the whole capacity reserved, as the original has it; a
  // block moved from is left empty, its capacity kept.
  ItemBlock(const ItemBlock& other);
  ItemBlock& operator=(const ItemBlock& other);
  ItemBlock(ItemBlock&& other) noexcept;
  ItemBlock& operator=(ItemBlock&& other) noexcept;
  ~ItemBlock() = default;

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  // Line i; empty outside 1..count. The view is const, so that a line is
  // never meant to be set through it.
  const std::string_view operator[](int i) const {
    if (i < 1 || i > count_) return {};
    return std::string_view(At(i), kItemLineLength);
  }
  // Line i (1..capacity) to write in place. A line past the count is no
  // part of the list: it holds what it last held, blanks if never written.
  char* Line(int i) {
    Reach(i);
    return At(i);
  }
  // Line i (1..capacity) becomes line, padded with blanks or cut to an item
  // line's length. Past the count, the count becomes i and any lines between
  // are blank.
  void Set(int i, std::string_view line);
  // A new line count + 1 for the caller to write; nullptr when full.
  char* Append();
  // The list has its first count lines (0..capacity).
  void Resize(int count) {
    count_ = std::clamp(count, 0, capacity_);
    Reach(count_);
  }
  // line goes in at i (1..count + 1), the lines from i on move down one;
  // false (nothing changed) when the block is full.
  bool Insert(int i, std::string_view line);
  // Line i (1..count) goes, the lines after it move up one.
  void Erase(int i);
  void Clear() { count_ = 0; }

 private:
  // The block's memory is taken whole at the start, so that a line's place
  // never moves, but blanked only as far as lines are reached: a trip of a
  // few items touches a page or two of it, not all of it. Reach(i) makes
  // lines 1..i (up to the capacity) part of the memory; only the first
  // reach of a line costs more than a comparison.
  void Reach(int i) {
    if (i > 0 && static_cast<std::size_t>(i) * kItemLineLength > bytes_.size()) Grow(i);
  }
  void Grow(int i);
  char* At(int i) { return bytes_.data() + static_cast<std::size_t>(i - 1) * kItemLineLength; }
  const char* At(int i) const {
    return bytes_.data() + static_cast<std::size_t>(i - 1) * kItemLineLength;
  }

  int capacity_ = 0;
  int count_ = 0;
  // Lines 1..bytes_.size() / kItemLineLength, within a capacity reserved
  // for all of them.
  std::vector<char> bytes_;
};

int ListCount(const ItemBlock& items);
int ListCapacity(const ItemBlock& items);
// Every line gone; the capacity stays.
void EmptyList(ItemBlock& items);
// True when the block's line 1 is an item line (holds the separator).
bool IsItemList(const ItemBlock& items);

}  // namespace tripex
