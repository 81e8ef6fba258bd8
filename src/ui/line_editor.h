// The line editor: edits one fixed-width field in place where the hardware
// cursor stands, as free text, a date, a whole number or an amount.
#pragma once

#include <string>

#include "ui/screen.h"

namespace tripex {

enum class EditMode { Text, Date, Integer, Amount };

// How a field is edited: its kind, and whether an accepted number is tidied
// (a whole number right-aligned, an amount's typed whole part put before
// ".00") when it was changed and the cursor stopped short of its end.
struct FieldRules {
  EditMode mode = EditMode::Text;
  bool tidy = false;
};

// The kind a field's text shows: six characters a date; 2, 4, 7 or 10 a
// whole number, or an amount when it holds a point; any other width text.
EditMode EditModeOf(const std::string& text);
// A wider field is never a number.
constexpr std::size_t kWidestNumberField = 10;

// Edits text (its length is the field width) by rules, starting at cursor
// column cursor; returns exactly that many characters. cursor comes back as
// the final column, or 0 after Esc. Sets FieldChanged and KeyCode.
std::string LineEditor(Toolkit& tk, const std::string& text, int& cursor, const FieldRules& rules);

}  // namespace tripex
