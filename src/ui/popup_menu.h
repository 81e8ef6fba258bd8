// The pop-up menu: one choice out of MenuItems, with hot letters, function-key
// labels and a running clock; and NextListItem, the list splitter.
#pragma once

#include <string>

#include "ui/screen.h"

namespace tripex {

// Opens at the hardware cursor with tk.MenuItems and tk.MenuTitle; leaves
// MenuChoice (0 after Esc) and MenuChoiceText, and KeyCode 27 after Esc.
void PopupMenu(Toolkit& tk);

// The next item of list (separator sep); an empty list resets the walk.
std::string NextListItem(Toolkit& tk, const std::string& list, const std::string& sep);

}  // namespace tripex
