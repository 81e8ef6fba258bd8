// The timed message box and the input box. Both save what they cover and put
// it back before they return.
#include "ui/message_box.h"

#include <algorithm>
#include <vector>

namespace tripex {

namespace {

// A row of the box: longer messages would push it off the screen.
constexpr std::size_t kMessageRow = 76;
// The box's rows between the screen's top and bottom rows, its frame on them.
constexpr std::size_t kMostMessageRows = VideoMemory::kRows - 2;
constexpr int kTicksPerSecond = 18;

// The message in rows of at most kMessageRow characters, broken at blanks
// where it can be, a word longer than a row cut where the row ends.
std::vector<std::string> WrapWords(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t at = 0;
  while (at < text.size() && rows.size() < kMostMessageRows) {
    while (rows.size() > 0 && at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    std::size_t end = at + kMessageRow;
    if (end >= text.size()) {
      end = text.size();
    } else if (text[end] != ' ') {
      const std::size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > at) end = blank;
    }
    std::string row = text.substr(at, end - at);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
    at = end;
  }
  return rows;
}

}  // namespace

void MessageBox(Toolkit& tk, const std::string& text, int seconds) {
  // What fits one row keeps the classic one-row box; a longer message, as a
  // command or the system may give, is shown whole over as many rows as it
  // needs.
  const std::vector<std::string> rows =
      text.size() <= kMessageRow ? std::vector<std::string>{text} : WrapWords(text);
  std::size_t width = 0;
  for (const std::string& row : rows) width = std::max(width, row.size());
  const int n = static_cast<int>(width);
  const int count = static_cast<int>(rows.size());
  const int left = 40 - n / 2;
  const int top = std::clamp(12 - (count - 1) / 2, 2, VideoMemory::kRows - count);
  const int bottom = top + count - 1;
  SaveRect(tk, top - 1, left - 1, bottom + 1, left + n + 1);
  DrawBox(tk, top, left, bottom, left + n);
  for (int r = 0; r < count; ++r) {
    WriteText(tk, rows[static_cast<std::size_t>(r)], top + r, left + 1, tk.Colours.normal);
  }
  // Keys typed meanwhile are not read here, so they wait for the next reader.
  if (seconds > 0) WaitTicks(tk, seconds * kTicksPerSecond);
  RestoreRect(tk);
}

std::string InputBox(Toolkit& tk, const std::string& default_text, const std::string& prompt,
                     int row, int column, const FieldRules& rules) {
  const int width =
      std::max(static_cast<int>(default_text.size()), static_cast<int>(prompt.size()) + 2);
  SaveRect(tk, row - 1, column - 1, row + 1, column + width + 1);
  DrawBox(tk, row, column, row, column + width);
  WriteText(tk, prompt, row - 1, column + 1, tk.Colours.normal);
  tk.console.SetCursor(row, column + 1);
  int cursor = 1;
  std::string result = LineEditor(tk, default_text, cursor, rules);
  RestoreRect(tk);
  return result;
}

}  // namespace tripex
