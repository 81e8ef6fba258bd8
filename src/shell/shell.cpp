// Placeholder start-up until the main cycle lands: the screen fill, then Esc ends.
#include "shell/shell.h"

#include "platform/keys.h"

namespace tripex {

void RunTripex(Toolkit& tk, TripState& state, const std::string& command_tail) {
  (void)state;
  (void)command_tail;
  VideoMemory& video = tk.Video();
  for (int row = 1; row <= VideoMemory::kRows; ++row) {
    for (int column = 1; column <= VideoMemory::kColumns; ++column) {
      video.Char(row, column) = 177;
      video.Attr(row, column) = 31;
    }
  }
  while (tk.console.PollKey() != kKeyEsc) {
  }
}

}  // namespace tripex
