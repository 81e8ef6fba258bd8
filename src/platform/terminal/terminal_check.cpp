// The terminal's fitness, from its terminfo entry, and the entry loaded for
// the console to read. It includes term.h, for setupterm: its macros take the
// capabilities' long names, which the console's own code uses, so it stays
// apart.
#include "platform/terminal/terminal_check.h"

#include <curses.h>
#include <term.h>

namespace tripex {

TerminalFitness CheckTerminal(int fd) {
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) return TerminalFitness::kUnknown;
  const char* placing = tigetstr("cup");
  const bool places_cursor =
      placing != nullptr && placing != reinterpret_cast<char*>(-1) && tigetflag("hc") <= 0;
  if (!places_cursor) {
    del_curterm(cur_term);
    return TerminalFitness::kCannotPlace;
  }
  return TerminalFitness::kUsable;
}

void UnloadTerminfo() {
  if (cur_term != nullptr) del_curterm(cur_term);
}

}  // namespace tripex
