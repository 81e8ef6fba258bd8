// Drawing the browser's items: where an item stands, one item, the whole
// window, and the column and position indicators in the top border.
#include <algorithm>
#include <string>

#include "data/text_helpers.h"
#include "editor/browser_state.h"

namespace tripex {

namespace {

// Each \xC4 is one byte and one screen cell, so size() of a text built with it is also its width
// on screen.
const std::string kBorderLine = "\xC4\xC4";  // "──"

// The column indicator of a list wider than its box: "──X to Y of N".
void WriteColumnIndicator(Browser& b) {
  const BrowserLayout& lay = b.lay;
  if (b.grid || lay.visible_columns <= 1 || lay.visible_columns >= lay.column_count) return;
  // In a list of several columns first_shown is always the top of a column, so the division is
  // exact: with 10 rows, first_shown 21 gives column 3.
  const int first_column = (b.first_shown - 1) / lay.rows_per_column + 1;
  const std::string text = kBorderLine + DecimalText(first_column) + " to " +
                           DecimalText(first_column + lay.visible_columns - 1) + " of " +
                           DecimalText(lay.column_count);
  // Right-aligned, so the last character lands just inside the right border; a text too long for
  // that starts at left + 1 and is cut.
  const int column = std::max(lay.left + 1, lay.right - static_cast<int>(text.size()));
  WriteText(b.tk, text.substr(0, lay.right - column), lay.top, column, b.tk.Colours.normal);
}

}  // namespace

bool ItemVisible(const Browser& b, int item) {
  const int offset = item - b.first_shown;
  return item >= 1 && item <= b.lay.item_count && offset >= 0 &&
         offset < b.lay.rows_per_column * b.lay.visible_columns;
}

// Holds only for a visible item. With 10 rows and first_shown 11, item 23 has offset 12: remainder
// 2 puts it on the third row, quotient 1 in the second column.
int ItemRow(const Browser& b, int item) {
  return b.lay.top + 1 + (item - b.first_shown) % b.lay.rows_per_column;
}

int ItemScreenColumn(const Browser& b, int item) {
  return b.lay.left + 1 + (item - b.first_shown) / b.lay.rows_per_column * (b.lay.item_width + 1);
}

// An item outside the window is skipped, so callers may redraw the old bar line without checking.
// Padding to the full width wipes what a longer text left there.
void DrawItem(Browser& b, int item, bool bar) {
  if (!ItemVisible(b, item)) return;
  const int row = ItemRow(b, item);
  if (b.grid) {
    DrawGridItem(b, item, row, bar);
    return;
  }
  WriteText(b.tk, PadRight(b.Line(item), b.lay.item_width), row, ItemScreenColumn(b, item),
            bar ? b.tk.Colours.highlight : b.tk.Colours.normal);
}

void DrawBar(Browser& b) {
  DrawItem(b, b.current, true);
}

// Paints from first_shown and current, so both must be set before the call. Slots past the last
// item are blanked, or the previous view's text would stay in a short last column.
void FullRedraw(Browser& b) {
  const BrowserLayout& lay = b.lay;
  const std::string blanks(lay.item_width, ' ');
  for (int shown = 0; shown < lay.visible_columns; ++shown) {
    const int column = lay.left + 1 + shown * (lay.item_width + 1);
    for (int row = 0; row < lay.rows_per_column; ++row) {
      const int item = b.first_shown + shown * lay.rows_per_column + row;
      if (item <= lay.item_count) {
        DrawItem(b, item, item == b.current);
      } else {
        WriteText(b.tk, blanks, lay.top + 1 + row, column, b.tk.Colours.normal);
      }
    }
  }
  WriteColumnIndicator(b);
}

void WritePositionIndicator(Browser& b) {
  const BrowserLayout& lay = b.lay;
  // The trailing border characters cover the old digits when the number gets up to two digits
  // shorter, as from 100 to 1.
  std::string text = DecimalText(b.current) + " of " + DecimalText(lay.item_count) + kBorderLine;
  const int room = lay.right - lay.left - 1;
  if (static_cast<int>(text.size()) > room) text.resize(std::max(room, 0));
  // A narrow box would put the indicator left of its own border.
  const int column = std::max(lay.right - 12, lay.left + 1);
  if (column + static_cast<int>(text.size()) > lay.right) {
    text.resize(std::max(lay.right - column, 0));
  }
  WriteText(b.tk, text, lay.top, column, b.tk.Colours.normal);
}

}  // namespace tripex
