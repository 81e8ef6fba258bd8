// Long random walks of the bar: after every key each row of the window must
// show what a full redraw would, however the window got there (line scrolls,
// page moves, column shifts, restarts).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "editor/browser_state.h"
#include "editor_test_support.h"
#include "platform/keys.h"

namespace tripex {
namespace {

using editor_test::Item;
using editor_test::Session;

constexpr int kItems = 100;
constexpr int kRows = 20;
constexpr int kFirstRow = 3;
constexpr int kLineColumn = 15;

// Three items a day, each with its own description.
std::vector<std::string> WalkItems() {
  std::vector<std::string> items;
  for (int i = 1; i <= kItems; ++i) {
    const int day = (i - 1) / 3;
    const std::string date = "26" + TwoDigits(3 + day / 28) + TwoDigits(1 + day % 28);
    items.push_back(Item(date, 'P', "BLD"[i % 3], 100 * i, "walk item " + std::to_string(i)));
  }
  return items;
}

// The day label a full redraw gives item i.
std::string DayLabel(const std::vector<std::string>& items, int i) {
  const std::string date = items[i - 1].substr(0, 6);
  if (i == 1 || date != items[i - 2].substr(0, 6)) return WeekdayName(date) + "   ";
  if (i >= 3 && date != items[i - 3].substr(0, 6)) {
    return date.substr(2, 2) + "/" + date.substr(4, 2) + " ";
  }
  return "      ";
}

// What the grid should show after each key, by the one-column rules.
struct Model {
  int c = 1;
  int first = 1;
  int column = 1;

  void Home() { c = first = 1; }
  void End() {
    c = kItems;
    first = kItems - kRows + 1;
  }
  void Down() {
    if (c == kItems) return Home();
    if (c - first == kRows - 1) ++first;
    ++c;
  }
  void Up() {
    if (c == 1) return;
    if (c == first) --first;
    --c;
  }
  void Key(int key) {
    switch (key) {
      case kKeyDown:
      case ' ':
        return Down();
      case kKeyUp:
        return Up();
      case kKeyHome:
        return Home();
      case kKeyEnd:
        return End();
      case kKeyPgUp:
        if (first - 1 >= kRows) {
          first -= kRows;
          c -= kRows;
        } else {
          Home();
        }
        return;
      case kKeyPgDn:
        if (first + 2 * kRows < kItems) {
          first += kRows;
          c += kRows;
        } else {
          End();
        }
        return;
      case kKeyLeft:
        return column > 1 ? void(--column) : Up();
      case kKeyRight:
        return column < 5 ? void(++column) : Down();
      case kKeyTab:
        if (column < 5) return void(++column);
        column = 1;
        return Down();
      case kKeyShiftTab:
        if (column > 1) return void(--column);
        column = 5;
        return c == 1 ? End() : Up();
      default:
        return;
    }
  }
};

TEST(GridWalkTest, EveryRowMatchesAFullRedrawAfterEachMove) {
  const std::vector<int> moves = {kKeyDown, kKeyUp,  ' ',      kKeyPgUp,  kKeyPgDn,    kKeyHome,
                                  kKeyEnd,  kKeyTab, kKeyLeft, kKeyRight, kKeyShiftTab};
  // Single steps most of the time, so the window scrolls line by line a lot.
  std::discrete_distribution<int> pick({12, 12, 4, 1, 1, 1, 1, 2, 2, 2, 2});
  std::mt19937 random(20260310);

  Model model;
  std::vector<Model> expected;
  std::string keys;
  for (int k = 0; k < 3000; ++k) {
    int key = moves[pick(random)];
    // Down on the last item would offer to add one.
    if (key == kKeyDown && model.c == kItems) key = ' ';
    keys += KeyNotation({ScriptStep{key}});
    model.Key(key);
    expected.push_back(model);
  }

  const std::vector<std::string> items = WalkItems();
  Session s(keys);
  s.SetItems(items);
  ASSERT_FALSE(s.Run().has_value());
  ASSERT_EQ(s.console.poll_screens.size(), expected.size() + 1);

  const std::uint8_t normal = s.tk.Colours.normal;
  const std::uint8_t highlight = s.tk.Colours.highlight;
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const VideoMemory& screen = s.console.poll_screens[k + 1];
    const Model& m = expected[k];
    const std::string at = "after key " + std::to_string(k + 1);
    const std::string position = std::to_string(m.c) + " of 100\xC4\xC4";
    ASSERT_EQ(Session::Text(screen, 2, 55, static_cast<int>(position.size())), position) << at;
    for (int row = 0; row < kRows; ++row) {
      const int i = m.first + row;
      const int screen_row = kFirstRow + row;
      const std::string line = items[i - 1];
      ASSERT_EQ(Session::Text(screen, screen_row, kLineColumn, 52),
                DayLabel(items, i) + line.substr(6))
          << at << ", row " << screen_row;
      const bool bar = i == m.c;
      const int cell = kLineColumn + ColumnStart[m.column];
      ASSERT_EQ(screen.Attr(screen_row, 40), m.column == 5 && bar ? kColumnAttr
                                             : bar                ? highlight
                                                                  : normal)
          << at << ", row " << screen_row;
      if (bar) {
        ASSERT_EQ(screen.Attr(screen_row, cell), kColumnAttr) << at;
      }
    }
  }
}

// Where the window scrolls a line, and only there, the console is told
// which rows moved: the screen before, moved so, is the screen after on
// every row of the window but the two the bar left and reached.
TEST(GridWalkTest, AScrollOfTheWindowTellsTheConsoleItsRowsMoved) {
  std::string keys;
  std::vector<int> pressed;
  for (int k = 0; k < 25; ++k) pressed.push_back(kKeyDown);
  for (int k = 0; k < 25; ++k) pressed.push_back(kKeyUp);
  pressed.push_back(kKeyPgDn);
  for (int key : pressed) keys += KeyNotation({ScriptStep{key}});
  Session s(keys);
  s.SetItems(WalkItems());
  ASSERT_FALSE(s.Run().has_value());
  ASSERT_EQ(s.console.poll_screens.size(), pressed.size() + 1);

  Model model;
  std::size_t told = 0;
  for (std::size_t k = 1; k <= pressed.size(); ++k) {
    const int first = model.first;
    model.Key(pressed[k - 1]);
    const std::string at = "key " + std::to_string(k);
    const bool scrolled = pressed[k - 1] != kKeyPgDn && model.first != first;
    if (!scrolled) {
      EXPECT_TRUE(told == s.console.moves.size() || s.console.moves[told].after_polls != k) << at;
      continue;
    }
    ASSERT_LT(told, s.console.moves.size()) << at;
    const MoveTold& move = s.console.moves[told++];
    EXPECT_EQ(move.after_polls, k) << at;
    const MovedRows& rows = move.rows;
    EXPECT_EQ(rows.by, model.first > first ? -1 : 1) << at;
    EXPECT_EQ(rows.top, kFirstRow) << at;
    EXPECT_EQ(rows.bottom, kFirstRow + kRows - 1) << at;
    EXPECT_LE(rows.left, kLineColumn) << at;
    EXPECT_GE(rows.right, kLineColumn + 51) << at;
    const VideoMemory& before = s.console.poll_screens[k - 1];
    const VideoMemory& after = s.console.poll_screens[k];
    int rows_differing = 0;
    for (int row = rows.top; row <= rows.bottom; ++row) {
      const int from = row - rows.by;
      if (from < rows.top || from > rows.bottom) continue;
      for (int column = rows.left; column <= rows.right; ++column) {
        if (before.Char(from, column) != after.Char(row, column) ||
            before.Attr(from, column) != after.Attr(row, column)) {
          ++rows_differing;
          break;
        }
      }
    }
    EXPECT_LE(rows_differing, 2) << at;
  }
  EXPECT_EQ(told, s.console.moves.size()) << "moves told where the window did not scroll";
}

// What a full redraw shows on the row of item i: its day label, the line,
// and the type's name in place of a blank description.
std::string GridRowText(const std::vector<std::string>& items, int i) {
  const std::string& line = items[i - 1];
  std::string description = line.substr(19);
  if (description.find_first_not_of(' ') == std::string::npos) {
    description = PadRight(TypeName(line[9]), 33);
  }
  return DayLabel(items, i) + line.substr(6, 13) + description;
}

// Edits and item commands mixed into the moves: after each of them the
// window must hold the items as they now stand. Every step ends back in the
// grid, with a key that does nothing so that the position indicator is up.
// Down is left out for its offer to add on the last item, "+" and "-"
// because a stepped date redraws only the bar's item: the label of the item
// below it may still show the old day.
TEST(GridWalkTest, RowsMatchTheItemsAfterEditsAndItemCommands) {
  const std::vector<std::string> steps = {
      " ",           "<Up>",       "<PgDn>",       "<PgUp>",
      "<End>",       "<Home>",     "<Tab>",        "<S-Tab>",
      "<Del>",       "<F4>",       "<F5>",         "<F7>",
      "<F6><Enter>", "<Ins><Esc>", "<Enter><Esc>", "<F6><Down><Enter>"};
  std::discrete_distribution<int> pick({12, 8, 2, 2, 1, 1, 3, 3, 3, 1, 1, 1, 1, 2, 2, 1});
  std::mt19937 random(31);
  std::vector<std::string> start;
  for (int i = 1; i <= 60; ++i) {
    const std::string date = "26" + TwoDigits(4 + i / 25) + TwoDigits(1 + i % 25);
    start.push_back(
        Item(date, 'P', "RBLD"[i % 4], 100 * i, i % 5 == 0 ? "" : "row item " + std::to_string(i)));
  }

  std::string keys;
  for (int k = 0; k < 120; ++k) {
    keys += steps[pick(random)] + "!";
    Session s(keys);
    s.SetItems(start);
    ASSERT_FALSE(s.Run().has_value());
    const std::vector<std::string> items = s.Items();
    const int n = static_cast<int>(items.size());
    const VideoMemory& screen = s.LastPoll();
    const std::string at = "after " + keys;

    int bar_row = 0;
    for (int row = kFirstRow; row < kFirstRow + kRows; ++row) {
      if (screen.Attr(row, 22) != s.tk.Colours.normal) bar_row = row;
    }
    ASSERT_NE(bar_row, 0) << at;
    const std::string indicator = Session::Text(screen, 2, 55, 12);
    const int c = std::stoi(indicator.substr(0, indicator.find(' ')));
    ASSERT_EQ(indicator.substr(0, indicator.find('\xC4')),
              std::to_string(c) + " of " + std::to_string(n))
        << at;
    const int first = c - (bar_row - kFirstRow);
    for (int row = 0; row < kRows; ++row) {
      const int i = first + row;
      ASSERT_EQ(Session::Text(screen, kFirstRow + row, kLineColumn, 52),
                i <= n ? GridRowText(items, i) : std::string(52, ' '))
          << at << ", row " << kFirstRow + row;
    }
  }
}

// A plain list of short items in several display columns, more than fit.
struct ColumnsModel {
  int n = 0;
  int r = 0;
  int columns = 0;
  int visible = 0;
  int c = 1;
  int first_column = 1;

  int Column(int item) const { return (item - 1) / r + 1; }
  void Show(int item) {
    c = item;
    if (Column(c) > first_column + visible - 1) first_column = Column(c) - visible + 1;
    if (Column(c) < first_column) first_column = Column(c);
  }
  void Down() {
    if (c == n) {
      c = first_column = 1;
      return;
    }
    Show(c + 1);
  }
  void Up() {
    if (c > 1) Show(c - 1);
  }
  void Key(int key) {
    switch (key) {
      case kKeyDown:
      case ' ':
        return Down();
      case kKeyUp:
        return Up();
      case kKeyPgUp:
        return Show((Column(c) - 1) * r + 1);
      case kKeyPgDn:
        return Show(std::min(Column(c) * r, n));
      case kKeyHome:
        c = first_column = 1;
        return;
      case kKeyEnd:
        return Show(n);
      case kKeyLeft:
        return Column(c) == 1 ? Up() : Show(c - r);
      case kKeyRight:
        return Column(c) == columns || c + r > n ? Down() : Show(c + r);
      default:
        return;
    }
  }
};

TEST(ListWalkTest, EveryColumnMatchesAFullRedrawAfterEachMove) {
  // 193 items of 10: 10 rows, 20 display columns (the last one of three
  // items), 6 of them visible.
  std::vector<std::string> items;
  for (int i = 1; i <= 193; ++i) items.push_back(PadRight("entry " + std::to_string(i), 10));
  const std::vector<int> moves = {kKeyDown, kKeyUp,  ' ',      kKeyPgUp, kKeyPgDn,
                                  kKeyHome, kKeyEnd, kKeyLeft, kKeyRight};
  std::discrete_distribution<int> pick({6, 6, 2, 1, 1, 1, 1, 6, 6});
  std::mt19937 random(193);

  Session probe("");
  probe.SetItems(items);
  const BrowserLayout lay = ComputeLayout(probe.state.TripList, false, "", BrowserOptions{});
  ASSERT_LT(lay.visible_columns, lay.column_count);
  ASSERT_NE(lay.item_count % lay.rows_per_column, 0);

  ColumnsModel model{lay.item_count, lay.rows_per_column, lay.column_count, lay.visible_columns};
  std::vector<ColumnsModel> expected;
  std::string keys;
  for (int k = 0; k < 3000; ++k) {
    const int key = moves[pick(random)];
    keys += KeyNotation({ScriptStep{key}});
    model.Key(key);
    expected.push_back(model);
  }

  Session s(keys);
  s.SetItems(items);
  ASSERT_FALSE(s.Run().has_value());
  ASSERT_EQ(s.console.poll_screens.size(), expected.size() + 1);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const VideoMemory& screen = s.console.poll_screens[k + 1];
    const ColumnsModel& m = expected[k];
    const std::string at = "after key " + std::to_string(k + 1);
    for (int j = 0; j < lay.visible_columns; ++j) {
      const int column = lay.left + 1 + j * (lay.item_width + 1);
      for (int row = 0; row < lay.rows_per_column; ++row) {
        const int i = (m.first_column - 1 + j) * lay.rows_per_column + row + 1;
        const int screen_row = lay.top + 1 + row;
        ASSERT_EQ(Session::Text(screen, screen_row, column, lay.item_width),
                  i <= lay.item_count ? items[i - 1] : std::string(lay.item_width, ' '))
            << at << ", row " << screen_row << ", column " << column;
        ASSERT_EQ(screen.Attr(screen_row, column),
                  i == m.c ? s.tk.Colours.highlight : s.tk.Colours.normal)
            << at << ", row " << screen_row << ", column " << column;
      }
    }
  }
}

}  // namespace
}  // namespace tripex
