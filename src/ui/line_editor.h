// The line editor: edits one fixed-width field in place where the hardware
// cursor stands, as free text, a date, a whole number or an amount.
#pragma once

#include <string>

#include "ui/screen.h"

namespace tripex {

enum class EditMode { Text, Date, Integer, Amount };

// The mode a field of this text gets (reads CurrentColumn).
EditMode ChooseEditMode(const Toolkit& tk, const std::string& text);

// Edits text (its length is the field width) starting at cursor column
// cursor; returns exactly that many characters. cursor comes back as the final
// column, or 0 after Esc. Sets FieldChanged and KeyCode.
std::string LineEditor(Toolkit& tk, const std::string& text, int& cursor);

}  // namespace tripex
