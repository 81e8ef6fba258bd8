// The text box editor: free text of a few hundred characters in a framed box,
// words wrapped down as the user types and pulled up as text is deleted.
#pragma once

#include <string>

#include "ui/screen.h"

namespace tripex {

struct TextBoxResult {
  std::string text;
  bool accepted = false;
};

// Text area rows top..bottom, columns left..right; Enter accepts, Esc cancels.
TextBoxResult TextBoxEditor(Toolkit& tk, const std::string& text, int top, int left, int bottom,
                            int right);

}  // namespace tripex
