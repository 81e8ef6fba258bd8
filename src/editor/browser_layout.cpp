// Where the browser's box goes and how its items fill the display columns.
#include <algorithm>

#include "editor/browser_state.h"

namespace tripex {

namespace {

constexpr int kMaxItemWidth = 74;
constexpr int kGridRows = 20;
constexpr int kShortItemWidth = 34;

// Rows per display column of a plain list: short items look for a row count
// from 20 down to 10 that fills the columns evenly.
int PlainRows(int item_count, int item_width) {
  int rows = std::min(item_count, kGridRows);
  if (item_width < kShortItemWidth) {
    for (int tried = kGridRows; tried >= 10; --tried) {
      if (item_count % tried == 0) {
        rows = tried;
        break;
      }
      if (item_count % tried < rows) rows = tried;
    }
  }
  return rows;
}

// The box for item_count items of item_width (before the caption widens it).
BrowserLayout LayoutOf(int item_count, int item_width, bool grid, const std::string& caption,
                       const BrowserOptions& options) {
  BrowserLayout lay;
  lay.item_count = item_count;
  if (lay.item_count < 1) return lay;
  lay.item_width = std::min(item_width, kMaxItemWidth);

  const int rows = grid ? kGridRows : PlainRows(item_count, lay.item_width);
  lay.rows_per_column = rows;
  lay.column_count = item_count / rows + (item_count % rows != 0 ? 1 : 0);
  if (rows >= item_count) lay.column_count = 1;
  int& visible = lay.visible_columns;
  visible = options.columns > 0 ? options.columns : 76 / (lay.item_width + 2);
  visible = std::max(1, std::min(visible, lay.column_count));

  const int caption_length = static_cast<int>(caption.size());
  while (visible * lay.item_width < caption_length && visible * lay.item_width < 77) {
    ++lay.item_width;
  }

  const int span = (lay.item_width + 1) * visible;
  lay.left = options.left_column > 0 ? options.left_column : 40 - span / 2;
  if (span + lay.left + 3 > 80) lay.left = 78 - span;
  if (lay.left < 3 && options.keep_off_edge) lay.left = 3;
  // Without the guard the frame still has to stay on the screen.
  if (lay.left < 1) lay.left = 1;

  lay.top = options.top_row > 0 ? options.top_row : 13 - (rows + 2) / 2;
  if (rows + lay.top + 2 > 25) lay.top = 24 - rows;

  lay.bottom = lay.top + rows + 1;
  lay.right = lay.left + span;
  return lay;
}

}  // namespace

BrowserLayout ComputeLayout(const TextList& list, bool grid, const std::string& caption,
                            const BrowserOptions& options) {
  const int item_count = ListCount(list);
  int item_width = 0;
  if (item_count >= 1 && grid) {
    item_width = static_cast<int>(list[1].size());
  } else {
    for (int i = 1; i <= item_count; ++i) {
      item_width = std::max(item_width, static_cast<int>(list[i].size()));
    }
  }
  return LayoutOf(item_count, item_width, grid, caption, options);
}

BrowserLayout ComputeLayout(const ItemBlock& items, const std::string& caption,
                            const BrowserOptions& options) {
  return LayoutOf(ListCount(items), kItemLineLength, true, caption, options);
}

}  // namespace tripex
