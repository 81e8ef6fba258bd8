// Moving the bar. A one-column list scrolls its window a line at a time; a
// list of several display columns shifts the view a column at a time.
#include <algorithm>

#include "editor/browser_state.h"
#include "platform/keys.h"

namespace tripex {

namespace {

// Counted from 1 over the whole list, not the window: with 10 rows, item 20 is in column 2 and
// item 21 in column 3.
int DisplayColumn(const Browser& b, int item) {
  return (item - 1) / b.lay.rows_per_column + 1;
}
int FirstVisibleColumn(const Browser& b) {
  return DisplayColumn(b, b.first_shown);
}

// Several columns: the bar to item, shifting the view when its column is off.
void ShowItem(Browser& b, int item) {
  DrawItem(b, b.current, false);
  b.current = item;
  const int column = DisplayColumn(b, item);
  int first_column = FirstVisibleColumn(b);
  // The view shifts only as far as needed. With 3 columns visible from column 1, an item in column
  // 5 makes column 3 the first; with 10 rows first_shown becomes 21.
  if (column > first_column + b.lay.visible_columns - 1) {
    first_column = column - b.lay.visible_columns + 1;
  } else if (column < first_column) {
    first_column = column;
  } else {
    DrawBar(b);
    return;
  }
  b.first_shown = (first_column - 1) * b.lay.rows_per_column + 1;
  FullRedraw(b);
}

void GoHome(Browser& b) {
  // With column 1 already in view only the bar has to move; otherwise the restart rebuilds the
  // window from item 1.
  if (b.lay.visible_columns > 1 && FirstVisibleColumn(b) == 1) {
    ShowItem(b, 1);
  } else {
    RestartOn(b, 1);
  }
}

// With several columns the bar goes to the top of its own column and stays there on a repeat. With
// one, window and bar move together, so the bar keeps its row.
void PageUp(Browser& b) {
  if (b.lay.visible_columns > 1) {
    ShowItem(b, (DisplayColumn(b, b.current) - 1) * b.lay.rows_per_column + 1);
  } else if (b.first_shown - 1 >= b.lay.rows_per_column) {
    b.first_shown -= b.lay.rows_per_column;
    b.current -= b.lay.rows_per_column;
    FullRedraw(b);
  } else {
    GoHome(b);
  }
}

void PageDown(Browser& b) {
  if (b.lay.visible_columns > 1) {
    ShowItem(b, std::min(DisplayColumn(b, b.current) * b.lay.rows_per_column, b.lay.item_count));
    return;
  }
  const int below = b.first_shown + b.lay.rows_per_column;
  // A whole page is taken only if items remain beyond it. With 25 items and 10 rows, first_shown
  // goes from 1 to 11; the next press fails the test (31 < 25) and goes to the end, showing 16 to
  // 25.
  if (below + b.lay.rows_per_column < b.lay.item_count) {
    b.first_shown = below;
    b.current += b.lay.rows_per_column;
    FullRedraw(b);
  } else {
    GoEnd(b);
  }
}

void StepLeft(Browser& b) {
  if (b.lay.visible_columns > 1 && DisplayColumn(b, b.current) > 1) {
    ShowItem(b, b.current - b.lay.rows_per_column);
  } else {
    StepUp(b);
  }
}

void StepRight(Browser& b) {
  // The last column may be short: with 25 items and 10 rows, item 17 has no neighbour at 27, so
  // the bar steps down to 18 instead.
  if (b.lay.visible_columns > 1 && DisplayColumn(b, b.current) < b.lay.column_count &&
      b.current + b.lay.rows_per_column <= b.lay.item_count) {
    ShowItem(b, b.current + b.lay.rows_per_column);
  } else {
    StepDown(b);
  }
}

}  // namespace

// Wraps from the last item to the first; StepUp stops at item 1 instead.
void StepDown(Browser& b) {
  if (b.current >= b.lay.item_count) {
    RestartOn(b, 1);
    return;
  }
  if (b.lay.visible_columns > 1) {
    ShowItem(b, b.current + 1);
    return;
  }
  // The bar is taken off before the scroll, which would otherwise carry the highlighted line along
  // with the text.
  DrawItem(b, b.current, false);
  if (ItemRow(b, b.current) >= b.lay.bottom - 1) {
    ScrollUp(b.tk, 1, b.lay.top + 1, b.lay.left + 1, b.lay.bottom - 1, b.lay.right - 1);
    // Must come before DrawBar, which works out the row from first_shown; the new item then lands
    // on the line the scroll freed.
    ++b.first_shown;
  }
  ++b.current;
  DrawBar(b);
}

void StepUp(Browser& b) {
  if (b.current <= 1) return;
  if (b.lay.visible_columns > 1) {
    ShowItem(b, b.current - 1);
    return;
  }
  DrawItem(b, b.current, false);
  if (ItemRow(b, b.current) <= b.lay.top + 1) {
    ScrollDown(b.tk, 1, b.lay.top + 1, b.lay.left + 1, b.lay.bottom - 1, b.lay.right - 1);
    --b.first_shown;
  }
  --b.current;
  DrawBar(b);
}

void GoEnd(Browser& b) {
  if (b.lay.visible_columns > 1) {
    ShowItem(b, b.lay.item_count);
    return;
  }
  b.first_shown =
      b.lay.item_count <= b.lay.rows_per_column ? 1 : b.lay.item_count - b.lay.rows_per_column + 1;
  b.current = b.lay.item_count;
  FullRedraw(b);
}

// Returns false, with nothing moved, for a key that is no movement key.
bool NavigateKey(Browser& b, int key) {
  switch (key) {
    case kKeyDown:
    case ' ':
      StepDown(b);
      break;
    case kKeyUp:
      StepUp(b);
      break;
    case kKeyPgUp:
      PageUp(b);
      break;
    case kKeyPgDn:
      PageDown(b);
      break;
    case kKeyHome:
      GoHome(b);
      break;
    case kKeyEnd:
      GoEnd(b);
      break;
    case kKeyLeft:
      StepLeft(b);
      break;
    case kKeyRight:
      StepRight(b);
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace tripex
