// Whether the terminal that TERM names can carry the full screen, asked of
// terminfo alone, before anything is sent: a terminal that is refused is left
// exactly as it was found. Internal to the platform; the terminal console
// asks it first.
#pragma once

#include <string>

namespace tripex {

enum class TerminalFitness {
  kUsable,
  kUnknown,      // terminfo has no entry for it (or it is a generic type)
  kCannotPlace,  // it cannot place the cursor: TERM=dumb, a hardcopy terminal
};

// The terminal on fd as terminfo knows it by the TERM of the environment.
// A usable terminal's entry is left loaded for tigetstr and its kin to read,
// until UnloadTerminfo.
TerminalFitness CheckTerminal(int fd);
void UnloadTerminfo();

}  // namespace tripex
