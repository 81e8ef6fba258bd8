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
int PlainRows(int n, int w) {
  int r = std::min(n, kGridRows);
  if (w < kShortItemWidth) {
    for (int o = kGridRows; o >= 10; --o) {
      if (n % o == 0) {
        r = o;
        break;
      }
      if (n % o < r) r = o;
    }
  }
  return r;
}

// The box for n items of width w (before the caption widens it).
BrowserLayout LayoutOf(int n, int w, bool grid, const std::string& caption,
                       const BrowserOptions& options) {
  BrowserLayout lay;
  lay.n = n;
  if (lay.n < 1) return lay;
  lay.w = std::min(w, kMaxItemWidth);

  lay.r = grid ? kGridRows : PlainRows(lay.n, lay.w);
  lay.columns = lay.n / lay.r + (lay.n % lay.r != 0 ? 1 : 0);
  if (lay.r >= lay.n) lay.columns = 1;
  lay.visible = options.columns > 0 ? options.columns : 76 / (lay.w + 2);
  lay.visible = std::max(1, std::min(lay.visible, lay.columns));

  const int caption_length = static_cast<int>(caption.size());
  while (lay.visible * lay.w < caption_length && lay.visible * lay.w < 77) ++lay.w;

  const int span = (lay.w + 1) * lay.visible;
  lay.left = options.left_column > 0 ? options.left_column : 40 - span / 2;
  if (span + lay.left + 3 > 80) lay.left = 78 - span;
  if (lay.left < 3 && options.keep_off_edge) lay.left = 3;
  // Without the guard the frame still has to stay on the screen.
  if (lay.left < 1) lay.left = 1;

  lay.top = options.top_row > 0 ? options.top_row : 13 - (lay.r + 2) / 2;
  if (lay.r + lay.top + 2 > 25) lay.top = 24 - lay.r;

  lay.bottom = lay.top + lay.r + 1;
  lay.right = lay.left + span;
  return lay;
}

}  // namespace

BrowserLayout ComputeLayout(const TextList& list, bool grid, const std::string& caption,
                            const BrowserOptions& options) {
  const int n = ListCount(list);
  int w = 0;
  if (n >= 1 && grid) {
    w = static_cast<int>(list[1].size());
  } else {
    for (int i = 1; i <= n; ++i) w = std::max(w, static_cast<int>(list[i].size()));
  }
  return LayoutOf(n, w, grid, caption, options);
}

BrowserLayout ComputeLayout(const ItemBlock& items, const std::string& caption,
                            const BrowserOptions& options) {
  return LayoutOf(ListCount(items), kItemLineLength, true, caption, options);
}

}  // namespace tripex
