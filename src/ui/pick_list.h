// The pick list: chooses one entry of a sorted list inside a one-line field,
// with type-in search, and adds, changes and deletes entries on the spot.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/screen.h"

namespace tripex {

// What the pick list may do to its entries. Each edit keeps the entries in
// their order and gives the position (1-based) the entry took. Without add
// Ins only beeps; can_add, when given, refuses Ins (a beep) before anything
// is typed.
struct PickListActions {
  std::function<bool()> can_add;
  std::function<int(const std::string& entry)> add;
  std::function<int(int index, const std::string& entry)> change;
  std::function<void(int index)> remove;
};

// Returns exactly value.size() characters: the accepted entry, or value after
// Esc. entries change only through actions, and are read again after each;
// start_index changes in place. opening_key is the key that opened the list
// (-1 for none): a typed character searches for itself when no place is
// remembered. The ending key is left in KeyCode.
std::string PickList(Toolkit& tk, const std::string& value, const std::vector<std::string>& entries,
                     const PickListActions& actions, int row, int column, int& start_index,
                     int opening_key);

}  // namespace tripex
