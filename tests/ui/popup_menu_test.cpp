/*
 * Checks PopupMenu, which opens a framed list of choices at the console's cursor, and
 * NextListItem, which splits the comma-separated text such a menu is made from. MenuRun plays a
 * whole menu in its constructor: it fills the screen, saves its bytes, places the cursor, and
 * keeps the answer. The tests then compare that answer, the screen copies taken at each key poll
 * and the screen left behind. NextListItem keeps its place from one call to the next, so the last
 * tests call it in a fixed order, where each result depends on the calls before it.
 */
#include "ui/popup_menu.h"

#include <gtest/gtest.h>

#include "data/item_line.h"
#include "table_test.h"
#include "ui_test_support.h"

namespace tripex {
namespace {

using ui_test::FillPattern;
using ui_test::RowText;
using ui_test::ScreenText;
using ui_test::UiFixture;
using ui_test::VideoBytes;

// A choice's hot letter is its first capital, wherever it stands: X in eXchange, U in esc=qUit. U
// comes up again in Undo, which lets a test see which of the two is taken.
constexpr const char* kCommands =
    "Help (F1),Voucher (F2),Options (F3),ReSort On Date (F7),Submit (F8),"
    "eXchange Rate (Alt-X),Save & Exit (F10),esc=qUit,Undo (F5)";

// A menu of items under title, opened at (row, column) with keys typed.
struct MenuRun {
  // By the time this returns the menu has closed, so anything that must be set on the console
  // beforehand has to be done here. The default time is what the clock shows in the expected
  // screens, 14:03:09.
  MenuRun(const std::string& keys, const std::string& items, const std::string& title, int row,
          int column, DateTime now = DateTime{2024, 5, 6, 14, 3, 9})
      : f(keys, now) {
    FillPattern(f.tk.Video());
    before = VideoBytes(f.tk.Video());
    // A value no key leaves behind, so a test can tell whether the menu wrote to KeyCode.
    f.tk.KeyCode = -1;
    // The cursor is the menu's only position, the first cell inside the frame, so it has to be set
    // before the call.
    f.console.SetCursor(row, column);
    answer = PopupMenu(f.tk, items, title);
  }
  // The screen as it stood when the first key was read.
  const VideoMemory& First() const { return f.console.poll_screens.front(); }

  UiFixture f;
  std::vector<std::uint8_t> before;
  MenuAnswer answer;
};

// The cursor at (12, 40) is where Yes begins, and the frame lies one cell outside it, from (11,
// 39) to (14, 43). Choosing by letter leaves KeyCode as it was, so callers should go by the
// choice.
TEST(PopupMenuTest, YesNoLayoutHotLettersAndChoice) {
  MenuRun run("n", "Yes,No", "", 12, 40);
  EXPECT_EQ(run.answer.choice, 2);
  EXPECT_EQ(run.answer.text, "No");
  // The answer stays in the shared values too, for whoever reads them later.
  EXPECT_EQ(run.f.tk.MenuChoice, 2);
  EXPECT_EQ(run.f.tk.MenuChoiceText, "No");
  EXPECT_EQ(run.f.tk.KeyCode, -1);
  EXPECT_EQ(VideoBytes(run.f.tk.Video()), run.before);
  EXPECT_TRUE(run.f.tk.ScreenSave.empty());

  const VideoMemory& shown = run.First();
  EXPECT_EQ(ScreenText(shown, 11, 39, 14, 43),
            "╓───╖\n"
            "║Yes║\n"
            "║No ║\n"
            "╙───╜\n");
  // An attribute is background * 16 + foreground. Dividing by 16 and multiplying again drops the
  // foreground, and + 12 puts red in its place, so the hot letter keeps the background of the bar
  // or of the plain row.
  const ColourScheme& colours = run.f.tk.Colours;
  // The bar on the first choice, its hot letter still red.
  EXPECT_EQ(shown.Attr(12, 40), colours.highlight / 16 * 16 + 12);
  EXPECT_EQ(shown.Attr(12, 41), colours.highlight);
  EXPECT_EQ(shown.Attr(12, 42), colours.highlight);
  EXPECT_EQ(shown.Attr(13, 40), colours.normal / 16 * 16 + 12);
  EXPECT_EQ(shown.Attr(13, 41), colours.normal);
  EXPECT_EQ(shown.Attr(11, 39), colours.frame);
  // Nothing outside the frame was touched.
  EXPECT_EQ(shown.Char(12, 38), run.before[VideoMemory::Offset(12, 38)]);
  EXPECT_EQ(shown.Char(12, 44), run.before[VideoMemory::Offset(12, 44)]);
  // Too narrow for a clock.
  EXPECT_EQ(RowText(shown, 14, 40, 42), "\xC4\xC4\xC4");
}

// Monochrome: normal and frame 15, highlight 112; hot letters keep the background.
TEST(PopupMenuTest, MonochromeBarAndHotLetters) {
  UiFixture f("<Down><Enter>", DateTime{}, true);
  f.console.SetCursor(12, 40);
  const MenuAnswer answer = PopupMenu(f.tk, "Yes,No", "");
  ASSERT_EQ(f.console.poll_screens.size(), 2u);
  // Hot letters are underlined (foreground 9): bright red would show as the
  // same bright text as the rest of the entry.
  const VideoMemory& first = f.console.poll_screens[0];
  // The bar is 112, background 7 with foreground 0, so its hot letter is 7 * 16 + 9 = 121. On a
  // plain row the background is 0 and the letter is simply 9.
  EXPECT_EQ(first.Attr(12, 40), 121);
  EXPECT_EQ(first.Attr(12, 41), 112);
  EXPECT_EQ(first.Attr(13, 40), 9);
  EXPECT_EQ(first.Attr(13, 41), 15);
  EXPECT_EQ(first.Attr(11, 39), 15);
  // After Down the two rows have swapped colours, hot letters included, so the bar leaves nothing
  // on the row it came from.
  const VideoMemory& second = f.console.poll_screens[1];
  EXPECT_EQ(second.Attr(12, 40), 9);
  EXPECT_EQ(second.Attr(12, 42), 15);
  EXPECT_EQ(second.Attr(13, 40), 121);
  EXPECT_EQ(second.Attr(13, 42), 112);
  EXPECT_EQ(answer.text, "No");
}

TEST(PopupMenuTest, HotLettersPickTheFirstChoiceWithThatLetter) {
  struct Case {
    std::string key;
    std::string items;
    int choice;
    std::string text;
  };
  const std::string types(kExpenseTypes);
  // Letters match in either case and only on the marked capital: r gives Room, not the R of Kar
  // Rentals. u gives esc=qUit, the eighth choice, ahead of Undo. Function and Alt keys are found
  // by the name in brackets, and F1 must not be taken for the start of F10.
  const Case cases[] = {
      {"k", types, 8, "Kar Rentals"},
      {"c", types, 9, "Cab(+Tip)"},
      {"N", types, 15, "N=Telephone"},
      {"r", types, 1, "Room"},
      {"u", kCommands, 8, "esc=qUit"},
      {"<F7>", kCommands, 4, "ReSort On Date (F7)"},
      {"<F10>", kCommands, 7, "Save & Exit (F10)"},
      {"<F1>", kCommands, 1, "Help (F1)"},
      {"<A-x>", kCommands, 6, "eXchange Rate (Alt-X)"},
      // Keys that match nothing leave the bar where it is.
      {"z<F4><F9><PgDn>#<Enter>", kCommands, 1, "Help (F1)"},
      {"<Down>1<Enter>", "+1,-1", 2, "-1"},
  };
  ForEachCase(cases, &Case::key, [&](const Case& c) {
    MenuRun run(c.key, c.items, "Options:", 3, 5);
    EXPECT_EQ(run.answer.choice, c.choice);
    EXPECT_EQ(run.answer.text, c.text);
    EXPECT_EQ(VideoBytes(run.f.tk.Video()), run.before);
  });
}

TEST(PopupMenuTest, ExpenseTypesAreMarkedOnTheirFirstCapital) {
  MenuRun run("<Esc>", std::string(kExpenseTypes), "Expense Types", 3, 10);
  const VideoMemory& shown = run.First();
  // The expected hot letters of the 15 expense types, from top to bottom.
  const std::string letters = "RBLDAFGKCEOTPMN";
  for (int i = 0; i < 15; ++i) {
    const int row = 3 + i;
    std::string marked;
    for (int column = 10; column <= 29; ++column) {
      // % 16 leaves the foreground alone, so the first row's letter is found too, although the bar
      // gives it another background. Gathering all marked cells also catches a second mark in a
      // row.
      if (shown.Attr(row, column) % 16 == 12) marked += static_cast<char>(shown.Char(row, column));
    }
    EXPECT_EQ(marked, std::string(1, letters[i])) << "row " << row;
  }
}

TEST(PopupMenuTest, ChoicesWithoutCapitalsMarkNothing) {
  // a and - belong to no choice and move nothing. Down, Down, Up goes 2, 1, 2, so Enter takes the
  // second.
  MenuRun run("a<Down><Down><Up>-<Enter>", "+1,-1", "Change Dates To End", 5, 5);
  EXPECT_EQ(run.answer.choice, 2);
  for (const VideoMemory& shown : run.f.console.poll_screens) {
    // The title's 19 characters make the interior columns 5 to 23, so rows 4 to 7 and columns 4 to
    // 24 are the whole menu with its frame.
    for (int row = 4; row <= 7; ++row) {
      for (int column = 4; column <= 24; ++column) {
        EXPECT_NE(shown.Attr(row, column) % 16, 12) << row << "," << column;
      }
    }
  }
}

TEST(PopupMenuTest, BarWrapsAroundBothWays) {
  struct Case {
    std::string keys;
    int choice;
  };
  // Left acts as Up and Right as Down. With three choices Up, Down, Down goes 3, 1, 2.
  const Case cases[] = {
      {"<Up><Enter>", 3},    {"<Left><Enter>", 3},           {"<Down><Down><Down><Enter>", 1},
      {"<Right><Enter>", 2}, {"<Up><Down><Down><Enter>", 2}, {"<Enter>", 1},
  };
  for (const Case& c : cases) {
    MenuRun run(c.keys, "Save Changes,Don't Save,Continue Edits", "TRIP Changed", 8, 30);
    EXPECT_EQ(run.answer.choice, c.choice) << c.keys;
  }
}

TEST(PopupMenuTest, BarFollowsTheCurrentChoice) {
  MenuRun run("<Up><Enter>", "Save Changes,Don't Save,Continue Edits", "", 8, 30);
  ASSERT_EQ(run.f.console.poll_screens.size(), 2u);
  // Up from the first choice wraps to the third, on row 10. "Continue Edits" is the widest with 14
  // characters, so column 43 is the bar's last cell.
  const VideoMemory& after_up = run.f.console.poll_screens[1];
  const std::uint8_t highlight = run.f.tk.Colours.highlight;
  EXPECT_EQ(after_up.Attr(10, 31), highlight);
  EXPECT_EQ(after_up.Attr(10, 43), highlight);
  EXPECT_EQ(after_up.Attr(10, 30), highlight / 16 * 16 + 12);
  EXPECT_EQ(after_up.Attr(8, 31), run.f.tk.Colours.normal);
  EXPECT_EQ(after_up.Attr(8, 30), run.f.tk.Colours.normal / 16 * 16 + 12);
}

// Choice 0 with empty text means no choice was made. The bar had moved to File by then, and that
// must not come through.
TEST(PopupMenuTest, EscCancels) {
  MenuRun run("<Down><Esc>", "Printer,File", "Send To:", 10, 10);
  EXPECT_EQ(run.answer.choice, 0);
  EXPECT_EQ(run.answer.text, "");
  EXPECT_EQ(run.f.tk.KeyCode, 27);
  EXPECT_EQ(VideoBytes(run.f.tk.Video()), run.before);
  EXPECT_FALSE(run.f.console.CursorVisible());
}

TEST(PopupMenuTest, ClockRunsOnTheBottomBorderOfWideMenus) {
  // The clock has 8 characters and "Send To:" makes the menu exactly 8 wide, the narrowest that
  // can hold it.
  MenuRun run("<Enter>", "Printer,File", "Send To:", 10, 10);
  const VideoMemory& shown = run.First();
  // Width 8 (the title): interior columns 10-17, bottom border row 12.
  EXPECT_EQ(ScreenText(shown, 9, 9, 12, 18),
            "╓Send To:╖\n"
            "║Printer ║\n"
            "║File    ║\n"
            "╙14:03:09╜\n");
  EXPECT_EQ(shown.Attr(12, 10), run.f.tk.Colours.normal);
}

TEST(PopupMenuTest, ClockIsRewrittenOnEveryPoll) {
  ProbeConsole console(ParseKeyNotation("<Down><Down><Enter>"), DateTime{2024, 5, 6, 23, 59, 58});
  // Has to be set before the menu opens, which is why this test builds its own console and
  // toolkit: MenuRun would already have run the menu. The start two seconds before midnight takes
  // the clock over to 00:00:00 on the third poll.
  console.second_before_each_key = true;
  Toolkit tk(console);
  console.SetCursor(10, 10);
  PopupMenu(tk, "Printer,File", "Send To:");
  ASSERT_EQ(console.poll_screens.size(), 3u);
  // Each clock was written just before its poll's second went by.
  EXPECT_EQ(RowText(console.poll_screens[0], 12, 10, 17), "23:59:58");
  EXPECT_EQ(RowText(console.poll_screens[1], 12, 10, 17), "23:59:59");
  EXPECT_EQ(RowText(console.poll_screens[2], 12, 10, 17), "00:00:00");
}

// Without the title the width is that of Printer, 7, one short of the clock's 8.
TEST(PopupMenuTest, NarrowMenuHasNoClock) {
  MenuRun run("<Enter>", "Printer,File", "", 10, 10);
  EXPECT_EQ(ScreenText(run.First(), 12, 9, 12, 17), "╙───────╜\n");
}

// The title's 23 characters give interior columns 4 to 26. The clock keeps to the right end,
// columns 19 to 26, behind 15 cells of border.
TEST(PopupMenuTest, TitleLongerThanEveryChoiceWidensTheMenu) {
  MenuRun run("<Enter>", "Yes,No", "Update Zero Room Rates?", 4, 4);
  EXPECT_EQ(ScreenText(run.First(), 3, 3, 6, 27),
            "╓Update Zero Room Rates?╖\n"
            "║Yes                    ║\n"
            "║No                     ║\n"
            "╙───────────────14:03:09╜\n");
}

TEST(PopupMenuTest, PlacementKeepsTheWholeFrameOnTheScreen) {
  struct Case {
    int row, column, width, choices;
    // The expected first cell inside the frame; the border lies one row above and one column to
    // the left.
    int top, left;
  };
  // Width 20 from column 70 would run to 89, so the menu is centred at 30 to 49. Eight rows from
  // 20 would run to 27, so they take 8 to 15. 23 rows from row 2 end on 24 and leave row 25 for
  // the border; 78 columns from 2 end on 79 and leave 80.
  const Case cases[] = {
      // Too wide for the cursor's column: centred.
      {5, 70, 20, 2, 5, 30},
      // Too long for the cursor's row: centred on row 12.
      {20, 5, 10, 8, 8, 5},
      // Cursor in row 1 or column 1: moved so the frame fits.
      {1, 1, 10, 2, 2, 2},
      // 23 choices: the top border would sit above the screen.
      {5, 5, 10, 23, 2, 5},
      // 77 or 78 wide: centring would put the left border in column 0.
      {5, 10, 77, 2, 5, 2},
      {5, 10, 78, 2, 5, 2},
      // A menu that just fits stays where the cursor is.
      {23, 71, 8, 1, 23, 71},
  };
  ForEachCase(cases, CaseInput(&Case::row, &Case::column), [&](const Case& c) {
    std::string items;
    for (int i = 0; i < c.choices; ++i) {
      if (i > 0) items += ',';
      // Each choice is exactly width characters: its own small letter, then dashes. 23 choices
      // need the letters a to w, and without capitals there are no hot letters.
      items += std::string(1, static_cast<char>('a' + i)) + std::string(c.width - 1, '-');
    }
    MenuRun run("<Esc>", items, "", c.row, c.column);
    EXPECT_EQ(VideoBytes(run.f.tk.Video()), run.before);
    const VideoMemory& shown = run.First();
    const int bottom = c.top + c.choices - 1;
    const int right = c.left + c.width - 1;
    // Two opposite corners and the first letter settle both the place and the size of the frame.
    EXPECT_EQ(shown.Char(c.top - 1, c.left - 1), 0xD6);
    EXPECT_EQ(shown.Char(bottom + 1, right + 1), 0xBD);
    EXPECT_EQ(shown.Char(c.top, c.left), static_cast<std::uint8_t>('a'));
  });
}

TEST(PopupMenuTest, OnlyTheFirst23ChoicesAreShown) {
  std::string items;
  for (int i = 0; i < 30; ++i) items += std::string(i > 0 ? "," : "") + "c" + std::to_string(i + 1);
  // Up from the first choice wraps to the last one, which shows where the menu ends: c23, since 23
  // rows and two borders fill 25.
  MenuRun run("<Up><Enter>", items, "", 5, 5);
  EXPECT_EQ(run.answer.choice, 23);
  EXPECT_EQ(run.answer.text, "c23");
}

TEST(PopupMenuTest, ItemsEndAtTheFirstEmptyOne) {
  MenuRun run("<Up><Enter>", "One,Two,,Three", "", 5, 5);
  EXPECT_EQ(run.answer.choice, 2);
  EXPECT_EQ(run.answer.text, "Two");
}

// Enter has nothing to take and must not close the menu with an answer; Esc is the way out.
TEST(PopupMenuTest, EmptyMenuWaitsForEsc) {
  MenuRun run("<Enter>a<Down><Esc>", "", "", 5, 5);
  EXPECT_EQ(run.answer.choice, 0);
  EXPECT_EQ(run.f.tk.KeyCode, 27);
  EXPECT_EQ(VideoBytes(run.f.tk.Video()), run.before);
}

TEST(PopupMenuTest, MenuStartsItsOwnWalkOfTheList) {
  UiFixture f("<Enter>");
  // Someone left a walk of the same list half done.
  EXPECT_EQ(NextListItem(f.tk, "Yes,No", ","), "Yes");
  f.console.SetCursor(10, 10);
  EXPECT_EQ(PopupMenu(f.tk, "Yes,No", "").text, "Yes");
}

TEST(NextListItemTest, WalksTheListThenGivesAnEmptyItemThenStartsOver) {
  struct Case {
    std::string list;
    std::vector<std::string> items;
  };
  // An empty item marks the end, after which the next call starts again. One in the middle looks
  // the same, as "A,,B" shows, so a caller that stops at the first empty item misses B. "A," gives
  // two: the empty item behind the comma, then the end.
  const Case cases[] = {
      {"Yes,No", {"Yes", "No", "", "Yes", "No", ""}},
      {"A,B", {"A", "B", "", "A"}},
      {"A,,B", {"A", "", "B", ""}},
      {"Single", {"Single", "", "Single"}},
      {"A,", {"A", "", "", "A"}},
  };
  for (const Case& c : cases) {
    UiFixture f;
    // An empty list forgets any walk in progress, so the first call below starts at the first
    // item.
    NextListItem(f.tk, "", ",");
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(NextListItem(f.tk, c.list, ","), c.items[i]) << c.list << " call " << i + 1;
    }
  }
}

TEST(NextListItemTest, ADifferentOrEmptyListStartsOver) {
  UiFixture f;
  EXPECT_EQ(NextListItem(f.tk, "a,b,c", ","), "a");
  EXPECT_EQ(NextListItem(f.tk, "a,b,c", ","), "b");
  // A new list drops the old walk, and c is never given. The empty list does the same, so x comes
  // again two calls later instead of y.
  EXPECT_EQ(NextListItem(f.tk, "x,y", ","), "x");
  EXPECT_EQ(NextListItem(f.tk, "", ","), "");
  EXPECT_EQ(NextListItem(f.tk, "x,y", ","), "x");
  EXPECT_EQ(NextListItem(f.tk, "x::y", "::"), "x");
  EXPECT_EQ(NextListItem(f.tk, "x::y", "::"), "y");
  NextListItem(f.tk, "", ",");
  // With no separator there is nothing to split at, and the whole list is one item.
  EXPECT_EQ(NextListItem(f.tk, "x::y", ""), "x::y");
}

}  // namespace
}  // namespace tripex
