// The pop-up menu: one choice out of a list of items, with hot letters,
// function-key labels and a running clock; and NextListItem, the list splitter.
#pragma once

#include <string>

#include "ui/screen.h"

namespace tripex {

// What the user chose: the item's number, counted from 1, and its text; 0
// and empty after Esc.
struct MenuAnswer {
  int choice = 0;
  std::string text;
};

// Opens at the hardware cursor with items (separated by ",") and title on
// its top border. The answer is also left in MenuChoice and MenuChoiceText;
// Esc leaves 27 in KeyCode.
MenuAnswer PopupMenu(Toolkit& tk, const std::string& items, const std::string& title);

// The next item of list (separator sep); an empty list resets the walk.
std::string NextListItem(Toolkit& tk, const std::string& list, const std::string& sep);

}  // namespace tripex
