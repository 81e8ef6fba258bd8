// The terminfo strings of xterm-256color, as the terminal console reads
// them, for the tests and benchmarks of the screen writer.
#pragma once

#include "platform/terminal/screen_writer.h"

namespace tripex {

// The strings of an xterm as terminfo has them (xterm-256color).
inline TerminalCapabilities XtermCapabilities(ColourDepth depth = ColourDepth::kSixteen) {
  TerminalCapabilities caps;
  caps.cursor_address = "\033[%i%p1%d;%p2%dH";
  caps.column_address = "\033[%i%p1%dG";
  caps.row_address = "\033[%i%p1%dd";
  caps.carriage_return = "\r";
  caps.cursor_right = "\033[C";
  caps.cursor_left = "\b";
  caps.cursor_up = "\033[A";
  caps.cursor_down = "\n";
  caps.parm_right = "\033[%p1%dC";
  caps.parm_left = "\033[%p1%dD";
  caps.parm_up = "\033[%p1%dA";
  caps.parm_down = "\033[%p1%dB";
  caps.clear_screen = "\033[H\033[2J";
  caps.clr_eol = "\033[K";
  caps.erase_chars = "\033[%p1%dX";
  caps.exit_attributes = "\033(B\033[m";
  caps.enter_bold = "\033[1m";
  caps.enter_reverse = "\033[7m";
  caps.enter_underline = "\033[4m";
  caps.set_foreground = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  caps.set_background = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  caps.cursor_invisible = "\033[?25l";
  caps.cursor_normal = "\033[?12l\033[?25h";
  caps.cursor_very_visible = "\033[?12;25h";
  caps.cursor_style = "\033[%p1%d q";
  caps.auto_margins_off = "\033[?7l";
  caps.auto_margins_on = "\033[?7h";
  caps.back_colour_erase = true;
  caps.auto_right_margin = true;
  caps.eat_newline_glitch = true;
  caps.depth = depth;
  return caps;
}

}  // namespace tripex
