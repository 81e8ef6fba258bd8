// How a PC text attribute shows on a terminal. Internal to the platform.
#pragma once

#include <cstdint>

namespace tripex {

// What the terminal can show: no colours, the 8 ANSI colours, or 16.
enum class ColourDepth { kNone, kEight, kSixteen };

// Terminal colours are the curses numbers (0 black, 1 red, 2 green, 3 yellow,
// 4 blue, 5 magenta, 6 cyan, 7 white; +8 bright); without colours only bold
// and reverse count, and underline: foreground 1 (9 bright), as a
// monochrome display shows it.
struct TerminalColours {
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const TerminalColours&) const = default;
};

TerminalColours TerminalColoursOf(std::uint8_t attr, ColourDepth depth);

// The curses colour pair that shows foreground on background: one pair for
// each of the depth's combinations. Pair 0 is the terminal's own white on
// black and cannot be changed; with pairs to spare it is left alone,
// otherwise white on black takes it and black on black the pair it frees.
short ColourPairOf(int foreground, int background, ColourDepth depth, bool skip_pair_zero);

}  // namespace tripex
