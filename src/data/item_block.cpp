// The item block's lines: set, appended, inserted and erased in place.
#include "data/item_block.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tripex {

ItemBlock::ItemBlock(int capacity) : capacity_(std::clamp(capacity, 0, kItemCapacity)) {
  bytes_.reserve(static_cast<std::size_t>(capacity_) * kItemLineLength);
}

ItemBlock::ItemBlock(const ItemBlock& other) : capacity_(other.capacity_), count_(other.count_) {
  bytes_.reserve(static_cast<std::size_t>(capacity_) * kItemLineLength);
  bytes_ = other.bytes_;
}

ItemBlock& ItemBlock::operator=(const ItemBlock& other) {
  if (this == &other) return *this;
  ItemBlock copy(other);
  *this = std::move(copy);
  return *this;
}

ItemBlock::ItemBlock(ItemBlock&& other) noexcept
    : capacity_(other.capacity_),
      count_(std::exchange(other.count_, 0)),
      bytes_(std::move(other.bytes_)) {
  other.bytes_.clear();
}

ItemBlock& ItemBlock::operator=(ItemBlock&& other) noexcept {
  if (this == &other) return *this;
  capacity_ = other.capacity_;
  count_ = std::exchange(other.count_, 0);
  bytes_ = std::move(other.bytes_);
  other.bytes_.clear();
  return *this;
}

void ItemBlock::Grow(int i) {
  const std::size_t end = static_cast<std::size_t>(std::clamp(i, 0, capacity_)) * kItemLineLength;
  if (end <= bytes_.size()) return;
  // A block moved from has given its memory away: it takes it whole again
  // before a line is placed.
  bytes_.reserve(static_cast<std::size_t>(capacity_) * kItemLineLength);
  bytes_.resize(end, ' ');
}

void ItemBlock::Set(int i, std::string_view line) {
  if (i < 1 || i > capacity_) return;
  if (i > count_) {
    Reach(i);
    std::fill(At(count_ + 1), At(i), ' ');
    count_ = i;
  }
  char* at = At(i);
  const std::size_t kept = std::min(line.size(), static_cast<std::size_t>(kItemLineLength));
  // line may be a view of a line of this block.
  std::memmove(at, line.data(), kept);
  std::fill(at + kept, at + kItemLineLength, ' ');
}

char* ItemBlock::Append() {
  if (count_ >= capacity_) return nullptr;
  Reach(++count_);
  return At(count_);
}

bool ItemBlock::Insert(int i, std::string_view line) {
  if (count_ >= capacity_ || i < 1 || i > count_ + 1) return false;
  // line may be a view of a line that is about to move: it is copied out
  // first.
  char kept[kItemLineLength];
  const std::size_t length = std::min(line.size(), static_cast<std::size_t>(kItemLineLength));
  std::memcpy(kept, line.data(), length);
  Reach(count_ + 1);
  std::memmove(At(i + 1), At(i), static_cast<std::size_t>(count_ - i + 1) * kItemLineLength);
  ++count_;
  Set(i, std::string_view(kept, length));
  return true;
}

void ItemBlock::Erase(int i) {
  if (i < 1 || i > count_) return;
  std::memmove(At(i), At(i + 1), static_cast<std::size_t>(count_ - i) * kItemLineLength);
  --count_;
}

int ListCount(const ItemBlock& items) {
  return items.Count();
}

int ListCapacity(const ItemBlock& items) {
  return items.Capacity();
}

void EmptyList(ItemBlock& items) {
  items.Clear();
}

bool IsItemList(const ItemBlock& items) {
  return items[1].find(kSeparator) != std::string_view::npos;
}

}  // namespace tripex
