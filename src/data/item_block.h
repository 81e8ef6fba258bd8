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

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  // Line i; empty outside 1..count. The view is const, so that a line is
  // never meant to be set through it.
  const std::string_view operator[](int i) const {
    if (i < 1 || i > count_) return {};
    return std::string_view(At(i), kItemLineLength);
  }
  // Line i (1..capacity) to write in place. A line past the count is no
  // part of the list: it holds what it last held.
  char* Line(int i) { return At(i); }
  // Line i (1..capacity) becomes line, padded with blanks or cut to an item
  // line's length. Past the count, the count becomes i and any lines between
  // are blank.
  void Set(int i, std::string_view line);
  // A new line count + 1 for the caller to write; nullptr when full.
  char* Append();
  // Lines 1..capacity, one after the other, for code that writes many lines
  // in place; Resize then gives the list its count. Lines past the old count
  // hold what they last held until written.
  char* Lines() { return bytes_.data(); }
  void Resize(int count) { count_ = std::clamp(count, 0, capacity_); }
  // line goes in at i (1..count + 1), the lines from i on move down one;
  // false (nothing changed) when the block is full.
  bool Insert(int i, std::string_view line);
  // Line i (1..count) goes, the lines after it move up one.
  void Erase(int i);
  void Clear() { count_ = 0; }

 private:
  char* At(int i) { return bytes_.data() + static_cast<std::size_t>(i - 1) * kItemLineLength; }
  const char* At(int i) const {
    return bytes_.data() + static_cast<std::size_t>(i - 1) * kItemLineLength;
  }

  int capacity_ = 0;
  int count_ = 0;
  std::vector<char> bytes_;
};

int ListCount(const ItemBlock& items);
int ListCapacity(const ItemBlock& items);
// Every line gone; the capacity stays.
void EmptyList(ItemBlock& items);
// True when the block's line 1 is an item line (holds the separator).
bool IsItemList(const ItemBlock& items);

}  // namespace tripex
