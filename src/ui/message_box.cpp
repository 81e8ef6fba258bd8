// The timed message box and the input box. Both save what they cover and put
// it back before they return.
#include "ui/message_box.h"

#include <algorithm>

#include "ui/line_editor.h"

namespace tripex {

namespace {

// Longer messages would push the box off the screen.
constexpr std::size_t kLongestMessage = 76;
constexpr int kTicksPerSecond = 18;

}  // namespace

void MessageBox(Toolkit& tk, const std::string& text, int seconds) {
  const std::string message = text.substr(0, kLongestMessage);
  const int n = static_cast<int>(message.size());
  const int left = 40 - n / 2;
  SaveRect(tk, 11, left - 1, 13, left + n + 1);
  DrawBox(tk, 12, left, 12, left + n);
  WriteText(tk, message, 12, left + 1, tk.Colours.normal);
  // Keys typed meanwhile are not read here, so they wait for the next reader.
  if (seconds > 0) WaitTicks(tk, seconds * kTicksPerSecond);
  RestoreRect(tk);
}

std::string InputBox(Toolkit& tk, const std::string& default_text, const std::string& prompt,
                     int row, int column) {
  const int width =
      std::max(static_cast<int>(default_text.size()), static_cast<int>(prompt.size()) + 2);
  SaveRect(tk, row - 1, column - 1, row + 1, column + width + 1);
  DrawBox(tk, row, column, row, column + width);
  WriteText(tk, prompt, row - 1, column + 1, tk.Colours.normal);
  tk.console.SetCursor(row, column + 1);
  int cursor = 1;
  std::string result = LineEditor(tk, default_text, cursor);
  RestoreRect(tk);
  return result;
}

}  // namespace tripex
