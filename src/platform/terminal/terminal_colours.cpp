// PC attributes on terminals. The PC numbers its colours blue-first and the
// terminal red-first. With 8 colours a bright foreground becomes bold, the
// way terminals have long shown bright text, and a bright background falls
// back to its dark twin. Without colours, light backgrounds show reversed
// (the monochrome bar, 112), bright foregrounds bold, and foreground 1 or 9
// underlined (the monochrome current column and hot letters).
#include "platform/terminal/terminal_colours.h"

namespace tripex {
namespace {

constexpr int kPcToTerminal[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsDarkBackground(int pc_background) {
  // Black, blue, red and magenta; the program's normal backdrop is blue.
  return pc_background == 0 || pc_background == 1 || pc_background == 4 || pc_background == 5;
}

}  // namespace

TerminalColours TerminalColoursOf(std::uint8_t attr, ColourDepth depth) {
  int foreground = attr & 0x0F;
  int background = attr >> 4;
  TerminalColours out;
  switch (depth) {
    case ColourDepth::kSixteen:
      out.foreground = kPcToTerminal[foreground & 7] + (foreground & 8);
      out.background = kPcToTerminal[background & 7] + (background & 8);
      break;
    case ColourDepth::kEight:
      out.foreground = kPcToTerminal[foreground & 7];
      out.background = kPcToTerminal[background & 7];
      out.bold = foreground >= 8;
      break;
    case ColourDepth::kNone:
      out.bold = foreground >= 8;
      out.reverse = !IsDarkBackground(background);
      out.underline = (foreground & 7) == 1;
      break;
  }
  return out;
}

short ColourPairOf(int foreground, int background, ColourDepth depth, bool skip_pair_zero) {
  const int colours = depth == ColourDepth::kSixteen ? 16 : 8;
  const int index = background * colours + foreground;
  if (skip_pair_zero) return static_cast<short>(index + 1);
  // Swap white on black (index 7) with black on black (index 0).
  if (index == 7) return 0;
  if (index == 0) return 7;
  return static_cast<short>(index);
}

}  // namespace tripex
