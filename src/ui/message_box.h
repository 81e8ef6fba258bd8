// The timed message box and the one-line input box.
#pragma once

#include <string>

#include "ui/line_editor.h"
#include "ui/screen.h"

namespace tripex {

// A boxed one-line message centred on row 12, shown for seconds (0: a flash).
// A message longer than the box's 76 columns is wrapped at blanks into a box
// of as many rows as it needs, centred too, at most 23 rows.
void MessageBox(Toolkit& tk, const std::string& text, int seconds);

// A boxed field with the prompt on its frame at (row, column), edited by
// rules; the result is as long as default_text, and default_text itself
// after Esc. The ending key is left in KeyCode.
std::string InputBox(Toolkit& tk, const std::string& default_text, const std::string& prompt,
                     int row, int column, const FieldRules& rules);

}  // namespace tripex
