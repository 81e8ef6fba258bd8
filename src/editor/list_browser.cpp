// The browser's main loop: lay out and open the box, put the bar on its
// start item, and handle keys until a command ends browsing.
#include "editor/list_browser.h"

#include <algorithm>

#include "editor/browser_state.h"
#include "platform/keys.h"

namespace tripex {

namespace {

int WaitForKey(Browser& b) {
  for (;;) {
    WriteClock(b);
    const int key = PollKey(b.tk);
    if (key != 0) return key;
  }
}

// What every handled key ends with, unless the box is about to go.
void AfterKey(Browser& b) {
  if (b.result == 0) {
    WritePositionIndicator(b);
    if (b.grid && b.state.AmountTouched) DrawPersonalTotal(b);
  }
  b.tk.console.FlushKeys();
}

}  // namespace

void WriteClock(Browser& b) {
  WriteText(b.tk, ClockText(b.tk), b.lay.bottom, b.lay.right - 8, b.tk.Colours.normal);
}

void OpenBox(Browser& b) {
  const BrowserLayout& lay = b.lay;
  SaveRect(b.tk, lay.top, lay.left - 1, lay.bottom, lay.right + 1);
  b.box_saved = true;
  DrawBox(b.tk, lay.top + 1, lay.left, lay.bottom - 1, lay.right - 1);
  if (b.grid) {
    DrawGridHeadings(b);
  } else {
    WriteText(b.tk, b.caption, lay.top, lay.left + 1, b.tk.Colours.frame);
  }
}

void CloseBox(Browser& b) {
  if (!b.box_saved) return;
  RestoreRect(b.tk);
  b.box_saved = false;
}

void Restart(Browser& b) {
  const BrowserLayout& lay = b.lay;
  b.current = 1;
  b.first_shown = 1;
  if (b.start_position >= 1 && b.start_position <= lay.item_count) {
    const int target = b.start_position;
    b.start_position = 0;
    const int column = (target - 1) / lay.rows_per_column + 1;
    if (column > lay.visible_columns) {
      const int first_column = std::min(column, lay.column_count - lay.visible_columns + 1);
      b.first_shown = (first_column - 1) * lay.rows_per_column + 1;
    }
    b.current = target;
  }
  FullRedraw(b);
  b.result = 0;
  b.total_valid = false;
}

void RestartOn(Browser& b, int item) {
  b.start_position = item;
  Restart(b);
}

void RepaintBackdrop(Browser& b) {
  if (!b.options.backdrop.empty()) PaintBackdrop(b.tk, b.options.backdrop);
  if (b.grid) ShowSubmissions(b);
}

void Reopen(Browser& b, int item) {
  b.start_position = item;
  b.reopen = true;
}

void HandleKey(Browser& b, int key) {
  b.tk.KeyCode = KeyCodeOf(key);
  for (const Command& command : b.commands) {
    if (key != 0 && command.key == key && command.action != nullptr) {
      command.action(b);
      return;
    }
  }
  if (b.grid) {
    HandleGridTyping(b, key);
  } else {
    HandlePlainKey(b, key);
  }
}

namespace {

int Browse(Browser& b) {
  for (;;) {
    b.lay = b.grid ? ComputeLayout(*b.items, b.caption, b.options)
                   : ComputeLayout(*b.list, false, b.caption, b.options);
    if (b.lay.item_count < 1) return -1;
    OpenBox(b);
    b.reopen = false;
    Restart(b);
    // The new box has covered the total that the last key wrote.
    if (b.grid && b.state.AmountTouched) DrawPersonalTotal(b);
    while (!b.reopen) {
      const int key = WaitForKey(b);
      const int item = b.current;
      const std::string before(b.Line(item));
      HandleKey(b, key);
      if (b.Line(item) != before) b.total_valid = false;
      if (b.reopen) break;
      AfterKey(b);
      if (b.result != 0) {
        CloseBox(b);
        return b.result;
      }
    }
    CloseBox(b);
  }
}

}  // namespace

int ListBrowser(Toolkit& tk, TripState& state, TextList& list, const std::string& caption,
                int& start_position, CommandTable commands, const BrowserOptions& options) {
  Browser b(tk, state, &list, nullptr, caption, start_position, commands, options);
  state.TripChanged = false;
  RepaintBackdrop(b);
  return Browse(b);
}

int ListBrowser(Toolkit& tk, TripState& state, ItemBlock& items, const std::string& caption,
                int& start_position, CommandTable commands, const BrowserOptions& options) {
  // A block without items is no grid: there is nothing to browse.
  if (ListCount(items) < 1) {
    state.TripChanged = false;
    return -1;
  }
  Browser b(tk, state, nullptr, &items, caption, start_position, commands, options);
  // A trip taken from its .SAV starts changed: its file does not hold it.
  state.TripChanged = !state.SavedWorkTaken.empty();
  tk.CurrentColumn = 1;
  RepaintBackdrop(b);
  return Browse(b);
}

}  // namespace tripex
