// The list browser: the trip list, the start-date picker and, for a list of
// item lines, the expense grid with all its commands.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "data/trip_state.h"
#include "ui/line_editor.h"
#include "ui/screen.h"

namespace tripex {

// Where the box goes. Zeros mean automatic: centred, as many columns as fit.
struct BrowserOptions {
  int top_row = 0;  // exactly 2: Left and Right end browsing with -2
  int left_column = 0;
  int columns = 0;
  bool keep_off_edge = true;  // the left border never left of column 3
  // The text the screen behind the box repeats, its status line too (see
  // PaintBackdrop): painted again whenever a screen of the browser's own
  // (the voucher, the shell) has covered more than the box. Empty: the
  // browser leaves what is behind the box to its caller.
  std::string backdrop;
};

struct Browser;

// One command of a screen: the key that runs it, the entry F1 offers for it
// and what it does. The F1 menu and the key dispatch both read the screen's
// table, so what the menu offers is always what the key does.
struct Command {
  int key = 0;             // 0: only the F1 menu runs it
  std::string_view label;  // empty: the F1 menu does not offer it
  void (*action)(Browser&) = nullptr;
};
using CommandTable = std::span<const Command>;

// The browser's screens, each with its table.
CommandTable GridCommands();
CommandTable TripListCommands();
CommandTable StartDatePickerCommands();

// How the line editor takes a field while the grid stands on column (1-5;
// CurrentColumn keeps it after the grid closes): as the text shows, but on
// the amount column any field as wide as a number is an amount; right of the
// type column accepted numbers are tidied.
FieldRules GridFieldRules(const std::string& text, int column);

// Browses list (entries 1..n) with the screen's commands. Returns c >= 1 for
// Enter on item c of a plain list, -1 for Esc or an empty list, -2 - c for a
// command key on item c with the key left in KeyCode. start_position: the
// item the bar starts on when in 1..n; set back to 0 once used. A block of
// item lines is the expense grid and must be state.ItemList: the grid saves
// it and hands it to the voucher, and it runs GridCommands().
int ListBrowser(Toolkit& tk, TripState& state, TextList& list, const std::string& caption,
                int& start_position, CommandTable commands,
                const BrowserOptions& options = BrowserOptions{});
int ListBrowser(Toolkit& tk, TripState& state, ItemBlock& items, const std::string& caption,
                int& start_position, CommandTable commands,
                const BrowserOptions& options = BrowserOptions{});

}  // namespace tripex
