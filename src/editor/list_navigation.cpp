// Moving the bar. A one-column list scrolls its window a line at a time; a
// list of several display columns shifts the view a column at a time.
#include <algorithm>

#include "editor/browser_state.h"
#include "platform/keys.h"

namespace tripex {

namespace {

int DisplayColumn(const Browser& b, int item) {
  return (item - 1) / b.lay.r + 1;
}
int FirstVisibleColumn(const Browser& b) {
  return DisplayColumn(b, b.first);
}

// Several columns: the bar to item, shifting the view when its column is off.
void ShowItem(Browser& b, int item) {
  DrawItem(b, b.c, false);
  b.c = item;
  const int column = DisplayColumn(b, item);
  int first_column = FirstVisibleColumn(b);
  if (column > first_column + b.lay.visible - 1) {
    first_column = column - b.lay.visible + 1;
  } else if (column < first_column) {
    first_column = column;
  } else {
    DrawBar(b);
    return;
  }
  b.first = (first_column - 1) * b.lay.r + 1;
  FullRedraw(b);
}

void GoHome(Browser& b) {
  if (b.lay.visible > 1 && FirstVisibleColumn(b) == 1) {
    ShowItem(b, 1);
  } else {
    RestartOn(b, 1);
  }
}

void PageUp(Browser& b) {
  if (b.lay.visible > 1) {
    ShowItem(b, (DisplayColumn(b, b.c) - 1) * b.lay.r + 1);
  } else if (b.first - 1 >= b.lay.r) {
    b.first -= b.lay.r;
    b.c -= b.lay.r;
    FullRedraw(b);
  } else {
    GoHome(b);
  }
}

void PageDown(Browser& b) {
  if (b.lay.visible > 1) {
    ShowItem(b, std::min(DisplayColumn(b, b.c) * b.lay.r, b.lay.n));
    return;
  }
  const int below = b.first + b.lay.r;
  if (below + b.lay.r < b.lay.n) {
    b.first = below;
    b.c += b.lay.r;
    FullRedraw(b);
  } else {
    GoEnd(b);
  }
}

void StepLeft(Browser& b) {
  if (b.lay.visible > 1 && DisplayColumn(b, b.c) > 1) {
    ShowItem(b, b.c - b.lay.r);
  } else {
    StepUp(b);
  }
}

void StepRight(Browser& b) {
  if (b.lay.visible > 1 && DisplayColumn(b, b.c) < b.lay.columns && b.c + b.lay.r <= b.lay.n) {
    ShowItem(b, b.c + b.lay.r);
  } else {
    StepDown(b);
  }
}

}  // namespace

void StepDown(Browser& b) {
  if (b.c >= b.lay.n) {
    RestartOn(b, 1);
    return;
  }
  if (b.lay.visible > 1) {
    ShowItem(b, b.c + 1);
    return;
  }
  DrawItem(b, b.c, false);
  if (ItemRow(b, b.c) >= b.lay.bottom - 1) {
    ScrollUp(b.tk, 1, b.lay.top + 1, b.lay.left + 1, b.lay.bottom - 1, b.lay.right - 1);
    ++b.first;
  }
  ++b.c;
  DrawBar(b);
}

void StepUp(Browser& b) {
  if (b.c <= 1) return;
  if (b.lay.visible > 1) {
    ShowItem(b, b.c - 1);
    return;
  }
  DrawItem(b, b.c, false);
  if (ItemRow(b, b.c) <= b.lay.top + 1) {
    ScrollDown(b.tk, 1, b.lay.top + 1, b.lay.left + 1, b.lay.bottom - 1, b.lay.right - 1);
    --b.first;
  }
  --b.c;
  DrawBar(b);
}

void GoEnd(Browser& b) {
  if (b.lay.visible > 1) {
    ShowItem(b, b.lay.n);
    return;
  }
  b.first = b.lay.n <= b.lay.r ? 1 : b.lay.n - b.lay.r + 1;
  b.c = b.lay.n;
  FullRedraw(b);
}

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
