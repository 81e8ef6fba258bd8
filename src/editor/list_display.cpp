// Drawing the browser's items: where an item stands, one item, the whole
// window, and the column and position indicators in the top border.
#include <algorithm>
#include <string>

#include "data/text_helpers.h"
#include "editor/browser_state.h"

namespace tripex {

namespace {

const std::string kBorderLine = "\xC4\xC4";  // "──"

// The column indicator of a list wider than its box: "──X to Y of N".
void WriteColumnIndicator(Browser& b) {
  const BrowserLayout& lay = b.lay;
  if (b.grid || lay.visible <= 1 || lay.visible >= lay.columns) return;
  const int first_column = (b.first - 1) / lay.r + 1;
  const std::string text = kBorderLine + DecimalText(first_column) + " to " +
                           DecimalText(first_column + lay.visible - 1) + " of " +
                           DecimalText(lay.columns);
  const int column = std::max(lay.left + 1, lay.right - static_cast<int>(text.size()));
  WriteText(b.tk, text.substr(0, lay.right - column), lay.top, column, b.tk.Colours.normal);
}

}  // namespace

bool ItemVisible(const Browser& b, int item) {
  const int offset = item - b.first;
  return item >= 1 && item <= b.lay.n && offset >= 0 && offset < b.lay.r * b.lay.visible;
}

int ItemRow(const Browser& b, int item) {
  return b.lay.top + 1 + (item - b.first) % b.lay.r;
}

int ItemScreenColumn(const Browser& b, int item) {
  return b.lay.left + 1 + (item - b.first) / b.lay.r * (b.lay.w + 1);
}

void DrawItem(Browser& b, int item, bool bar) {
  if (!ItemVisible(b, item)) return;
  const int row = ItemRow(b, item);
  if (b.grid) {
    DrawGridItem(b, item, row, bar);
    return;
  }
  WriteText(b.tk, PadRight(b.Line(item), b.lay.w), row, ItemScreenColumn(b, item),
            bar ? b.tk.Colours.highlight : b.tk.Colours.normal);
}

void DrawBar(Browser& b) {
  DrawItem(b, b.c, true);
}

void FullRedraw(Browser& b) {
  const BrowserLayout& lay = b.lay;
  const std::string blanks(lay.w, ' ');
  for (int j = 0; j < lay.visible; ++j) {
    const int column = lay.left + 1 + j * (lay.w + 1);
    for (int k = 0; k < lay.r; ++k) {
      const int item = b.first + j * lay.r + k;
      if (item <= lay.n) {
        DrawItem(b, item, item == b.c);
      } else {
        WriteText(b.tk, blanks, lay.top + 1 + k, column, b.tk.Colours.normal);
      }
    }
  }
  WriteColumnIndicator(b);
}

void WritePositionIndicator(Browser& b) {
  const BrowserLayout& lay = b.lay;
  std::string text = DecimalText(b.c) + " of " + DecimalText(lay.n) + kBorderLine;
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
