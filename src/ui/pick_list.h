// The pick list: chooses one entry of a sorted list inside a one-line field,
// with type-in search, and adds, changes and deletes entries on the spot.
#pragma once

#include <string>

#include "data/settings_file.h"
#include "ui/screen.h"

namespace tripex {

// Returns exactly value.size() characters: the accepted entry, or value after
// Esc. list and start_index change in place. Reads and sets KeyCode.
std::string PickList(Toolkit& tk, const std::string& value, CurrencyList& list, int row, int column,
                     int& start_index);

}  // namespace tripex
