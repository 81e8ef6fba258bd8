/*
 * Checks how the list browser moves its bar, draws and scrolls its box, reports the chosen item
 * and runs the commands of the grid, trip list and start-date picker. A Session plays a key script
 * against a list, and the tests compare what Run returns with the key code, the items and the
 * screens recorded at each poll. Run gives the item's number for Enter, -1 for leaving or an empty
 * list, and -2 minus the item for a command key that ends browsing. Item width and count settle
 * the layout, so Numbered is called with widths that give one column or several.
 */
#include "editor/list_browser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "editor/browser_state.h"
#include "editor_test_support.h"
#include "platform/keys.h"
#include "platform/os/files.h"
#include "table_test.h"

namespace tripex {
namespace {

using editor_test::ScratchDir;
using editor_test::Session;

// The three NUL bytes are built by count because a literal would end at the first one. They belong
// to the entry, so comparisons of the items include them.
const std::string kExitEntry = std::string(3, '\0') + "Exit!/Quit!/Finis!";

// n items of the given width, each starting with its number.
std::vector<std::string> Numbered(int n, int width) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back(PadRight("item" + std::to_string(i), width));
  return items;
}

// One key script and the item it must end on. Width 40 gives a single column here and width 10
// several.
struct NavCase {
  int n;
  int width;
  std::string keys;  // ends with <Enter>
  int chosen;
};

class NavigationTest : public ::testing::TestWithParam<NavCase> {};

// Run's result is the item number counted from 1, and KeyCode tells the caller which key ended the
// run.
TEST_P(NavigationTest, EnterGivesTheItemUnderTheBar) {
  const NavCase& c = GetParam();
  Session s(c.keys);
  s.SetItems(Numbered(c.n, c.width));
  EXPECT_EQ(s.Run(), c.chosen) << c.keys;
  EXPECT_EQ(s.tk.KeyCode, kKeyEnter);
}

// The window holds 20 rows, so PgDn goes from 1 to 21 and PgUp from 45 to 25. A second PgDn
// reaches the last page and puts the bar on item 45, not 41. Down and Space wrap from the last
// item to the first, but Up on item 1 stays. Right and Left act as Down and Up when there is one
// column.
INSTANTIATE_TEST_SUITE_P(
    OneColumn, NavigationTest,
    ::testing::Values(
        NavCase{45, 40, "<Enter>", 1}, NavCase{45, 40, "<Down><Down><Enter>", 3},
        NavCase{45, 40, "<Up><Enter>", 1}, NavCase{45, 40, "<End><Enter>", 45},
        NavCase{45, 40, "<End><Down><Enter>", 1}, NavCase{45, 40, "<End> <Enter>", 1},
        NavCase{45, 40, "<PgDn><Enter>", 21}, NavCase{45, 40, "<PgDn><PgDn><Enter>", 45},
        NavCase{45, 40, "<End><PgUp><Enter>", 25}, NavCase{45, 40, "<PgDn><PgUp><Enter>", 1},
        NavCase{45, 40, "<Down><Down><PgDn><Enter>", 23}, NavCase{45, 40, "<End><Home><Enter>", 1},
        NavCase{45, 40, "<Right><Right><Left><Enter>", 2},
        NavCase{3, 40, "<Down><Down><Down><Enter>", 1}));

// 21 items make columns of ten: 1-10, 11-20 and 21. Right adds ten, so 1, 11, 21, and then wraps
// to 1. PgDn and PgUp go to the bottom and top of the column, which is why PgUp on 21 stays there.
// With 200 items a column has 20 rows, so Left goes from 200 to 180.
INSTANTIATE_TEST_SUITE_P(
    SeveralColumns, NavigationTest,
    ::testing::Values(
        NavCase{21, 10, "<Right><Enter>", 11}, NavCase{21, 10, "<Right><Right><Enter>", 21},
        NavCase{21, 10, "<Right><Right><Right><Enter>", 1},
        NavCase{21, 10, "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Enter>", 11},
        NavCase{21, 10, "<Left><Enter>", 1}, NavCase{21, 10, "<Up><Enter>", 1},
        NavCase{21, 10, "<PgDn><Enter>", 10}, NavCase{21, 10, "<Right><Down><PgDn><Enter>", 20},
        NavCase{21, 10, "<Right><Right><PgDn><Enter>", 21},
        NavCase{21, 10, "<End><PgUp><Enter>", 21}, NavCase{21, 10, "<Right><Down><Left><Enter>", 2},
        NavCase{21, 10, "<Right><Down><Home><Enter>", 1}, NavCase{21, 10, "<End><Down><Enter>", 1},
        // Right from row 2 of column 2: no item beside it in column 3.
        NavCase{21, 10, "<Down><Right><Right><Enter>", 13},
        NavCase{200, 10, "<End><Home><Enter>", 1}, NavCase{200, 10, "<End><Left><Enter>", 180}));

TEST(ListBrowserTest, EmptyListReturnsAtOnceDrawingNothing) {
  Session s("<Enter>");
  s.SetItems({});
  const VideoMemory before = s.console.Video();
  EXPECT_EQ(s.Run(), -1);
  // The Enter is still waiting in the script, which shows that the empty list returned before
  // polling the keyboard.
  EXPECT_FALSE(s.console.ScriptDone());  // no key was read
  EXPECT_EQ(0, std::memcmp(before.Bytes(), s.console.Video().Bytes(), VideoMemory::kBytes));
}

TEST(ListBrowserTest, LeavingPutsTheScreenBackAndClearsTripChanged) {
  Session s("<Down><Esc>");
  // Set beforehand so that the check after Esc proves the browser cleared it.
  s.state.TripChanged = true;
  s.SetItems(Numbered(5, 20));
  const VideoMemory before = s.console.Video();
  EXPECT_EQ(s.Run(), -1);
  EXPECT_FALSE(s.state.TripChanged);
  EXPECT_EQ(0, std::memcmp(before.Bytes(), s.console.Video().Bytes(), VideoMemory::kBytes));
  EXPECT_TRUE(s.tk.ScreenSave.empty());
}

// The item is folded into the result: Ins on item 2 gives -2 - 2 = -4 and F10 on item 3 gives -5.
// Items start at 1, so these results stay clear of -1 for Esc and of the plain -2 for Left and
// Right.
TEST(ListBrowserTest, CommandKeysGiveMinusTwoMinusTheItem) {
  struct Case {
    std::string keys;
    int result;
    int key_code;
  };
  for (const Case& c :
       {Case{"<Down><Ins>", -4, KeyCodeOf(kKeyIns)},
        Case{"<Down><Down><F10>", -5, KeyCodeOf(kKeyF10)}, Case{"<Esc>", -1, kKeyEsc}}) {
    Session s(c.keys);
    s.SetItems(Numbered(5, 20));
    EXPECT_EQ(s.Run(), c.result) << c.keys;
    EXPECT_EQ(s.tk.KeyCode, c.key_code) << c.keys;
  }
}

TEST(ListBrowserTest, LeftAndRightEndBrowsingOnlyWithTopRowTwo) {
  BrowserOptions top_two;
  top_two.top_row = 2;
  Session s("<Down><Right>");
  s.SetItems(Numbered(5, 20));
  // The bar is on item 2, but the result is a bare -2 that carries no item number.
  EXPECT_EQ(s.Run(0, "", top_two), -2);

  Session t("<Right><Enter>");
  t.SetItems(Numbered(5, 20));
  EXPECT_EQ(t.Run(), 2);
}

// A start position inside the list is used and reset to 0, so it cannot apply to a second run. One
// beyond the last item, 99 of 45, is ignored: the bar starts on item 1 and the value is left
// alone.
TEST(ListBrowserTest, StartPositionIsUsedOnceOrLeftWhenOutside) {
  Session s("<Enter>");
  s.SetItems(Numbered(45, 40));
  EXPECT_EQ(s.Run(30), 30);
  EXPECT_EQ(s.start_position, 0);

  Session t("<Enter>");
  t.SetItems(Numbered(45, 40));
  EXPECT_EQ(t.Run(99), 1);
  EXPECT_EQ(t.start_position, 99);
}

TEST(ListBrowserTest, StartOnALaterColumnShowsItNoFurtherRightThanTheLast) {
  Session s("");
  s.SetItems(Numbered(200, 10));  // 20 rows, 10 columns, 6 visible
  // Item 150 lies in column 8 (141-160). With six of ten columns visible, the view can start no
  // later than column 5, whose first item is 4 * 20 + 1 = 81.
  s.Run(150);                     // column 8: the view shows columns 5-10
  const VideoMemory& screen = s.LastPoll();
  // The first visible column starts with item 81.
  EXPECT_EQ(Session::Text(screen, 3, 8, 10), PadRight("item81", 10));
  EXPECT_NE(Session::Text(screen, 2, 1, 80).find("5 to 10 of 10"), std::string::npos);
}

TEST(ListBrowserTest, DrawsBoxCaptionBarAndClock) {
  Session s("<Down>");
  s.SetItems(Numbered(5, 20));
  s.Run(0, "F1=Help");
  // 5 items of 20: r = 5, one column, L = 40 - 21 / 2 = 30, T = 13 - 7 / 2 = 10.
  const VideoMemory& first = s.console.poll_screens.front();
  // The border is on row T = 10 and column L = 30, so the caption starts at column 31 and item 1
  // is one row lower. The bottom edge is B = 16 and the right one R = 51, which puts the clock at
  // column 43.
  EXPECT_EQ(Session::Text(first, 10, 31, 7), "F1=Help");
  EXPECT_EQ(first.Attr(10, 31), s.tk.Colours.frame);
  EXPECT_EQ(Session::Text(first, 11, 31, 20), PadRight("item1", 20));
  EXPECT_EQ(first.Attr(11, 31), s.tk.Colours.highlight);
  EXPECT_EQ(first.Attr(12, 31), s.tk.Colours.normal);
  // Clock at row B, column R - 8.
  EXPECT_EQ(Session::Text(first, 16, 43, 8), "09:30:15");
  // After the key: the bar on item 2 and the position indicator.
  const VideoMemory& last = s.LastPoll();
  EXPECT_EQ(last.Attr(11, 31), s.tk.Colours.normal);
  EXPECT_EQ(last.Attr(12, 31), s.tk.Colours.highlight);
  EXPECT_EQ(Session::Text(last, 10, 39, 6), "2 of 5");
}

TEST(ListBrowserTest, OneColumnScrollsALineAtATime) {
  Session s(std::string(20, ' '));  // Space twenty times: one line past the window
  s.SetItems(Numbered(45, 40));
  s.Run();
  const VideoMemory& screen = s.LastPoll();
  // 20 rows from T = 2: items 2-21 on rows 3-22, the bar on the last row.
  EXPECT_EQ(Session::Text(screen, 3, 21, 6), "item2 ");
  EXPECT_EQ(Session::Text(screen, 22, 21, 6), "item21");
  EXPECT_EQ(screen.Attr(22, 21), s.tk.Colours.highlight);
  EXPECT_EQ(screen.Attr(21, 21), s.tk.Colours.normal);
}

TEST(ListBrowserTest, PageDownShowsTheNextPageThenTheLast) {
  Session s("<PgDn><PgDn>");
  s.SetItems(Numbered(45, 40));
  s.Run();
  // A screen is kept for the poll before each key and one for the poll after the last, so the
  // second from the end shows the result of the first PgDn.
  const VideoMemory& after_one = s.console.poll_screens[s.console.poll_screens.size() - 2];
  EXPECT_EQ(Session::Text(after_one, 3, 21, 6), "item21");
  const VideoMemory& after_two = s.LastPoll();
  // The last page is a full one: 45 - 20 + 1 = 26 is its first item, rather than 41 with blank
  // rows below.
  EXPECT_EQ(Session::Text(after_two, 3, 21, 6), "item26");
  EXPECT_EQ(Session::Text(after_two, 22, 21, 6), "item45");
  EXPECT_EQ(after_two.Attr(22, 21), s.tk.Colours.highlight);
}

TEST(ListBrowserTest, ViewShiftsWhenTheBarLeavesTheVisibleColumns) {
  Session s("<End>");
  s.SetItems(Numbered(200, 10));
  s.Run();
  EXPECT_NE(Session::Text(s.console.poll_screens.front(), 2, 1, 80).find("1 to 6 of 10"),
            std::string::npos);
  // Columns 5-10 now: item 81 heads the first visible one, the bar on item 200.
  const VideoMemory& screen = s.LastPoll();
  EXPECT_EQ(Session::Text(screen, 3, 8, 10), PadRight("item81", 10));
  // Columns are 11 apart, the width of 10 plus one. Column 10 is the sixth visible one and starts
  // at 8 + 5 * 11 = 63; item 200 is on its last row, 22.
  EXPECT_EQ(Session::Text(screen, 22, 63, 10), PadRight("item200", 10));
  EXPECT_EQ(screen.Attr(22, 63), s.tk.Colours.highlight);
  // The position indicator replaces the column indicator after a key.
  EXPECT_EQ(Session::Text(screen, 2, 61, 10), "200 of 200");
}

// Del on the trip list: what is deleted, what stays, and where the bar ends.
TEST(ListBrowserTest, DelDeletesTheFileItsLineNamesOnlyWhenTheAnswerIsDelete) {
  struct Case {
    std::string what;
    std::string keys;
    std::vector<std::string> files;  // created before the run
    std::vector<std::string> items;
    int result;
    std::vector<std::string> files_left;
    std::vector<std::string> items_left;
  };
  const std::string one = "ABCD0002.EXP: 260301Trip one";
  const std::string two = "ABCD0003.EXP: 260308Trip two";
  // One name is the start of the other, so a deletion that cut the name short at its first .EXP
  // would remove the wrong file. Names are padded to 12 characters before the colon, and that
  // padding is not part of the file's name.
  const std::string odd_one = "a.EXP.EXP   : 260301Trip one";
  const std::string odd_two = "a.EXP       : 260308Trip two";
  const Case cases[] = {
      {"on the exit entry",
       "<Del><Enter>",
       {"ABCD0002.EXP", "ABCD0003.EXP"},
       {kExitEntry, one, two},
       1,
       {"ABCD0002.EXP", "ABCD0003.EXP"},
       {kExitEntry, one, two}},
      // After the deletion the bar stays on line 3, now the last one.
      {"on a trip line",
       "<Down><Down><Del>D<Enter>",
       {"ABCD0002.EXP", "ABCD0003.EXP"},
       {kExitEntry, one, two},
       2,
       {"ABCD0002.EXP"},
       {kExitEntry, one}},
      {"the whole name, not its start",
       "<Down><Del>D<Enter>",
       {"a.EXP", "a.EXP.EXP"},
       {kExitEntry, odd_one, odd_two},
       2,
       {"a.EXP"},
       {kExitEntry, odd_two}},
      {"Esc on the menu",
       "<Down><Del><Esc><Enter>",
       {"ABCD0002.EXP"},
       {kExitEntry, one},
       2,
       {"ABCD0002.EXP"},
       {kExitEntry, one}},
      {"No on the menu",
       "<Down><Del>N<Enter>",
       {"ABCD0002.EXP"},
       {kExitEntry, one},
       2,
       {"ABCD0002.EXP"},
       {kExitEntry, one}},
      {"a line whose file is gone",
       "<Down><Del><Enter><Enter>",
       {},
       {kExitEntry, one},
       1,
       {},
       {kExitEntry}},
  };
  ForEachCase(cases, &Case::what, [&](const Case& c) {
    // The files are created and looked up by bare name, so the scratch directory has to be in
    // place before the first one is written.
    ScratchDir dir;
    for (const std::string& name : c.files) std::ofstream(name) << "x";
    Session s(c.keys);
    s.commands = TripListCommands();
    s.SetItems(c.items);
    EXPECT_EQ(s.Run(0, "F1=Help"), c.result);
    // Looks at each file made for the case, so a wrongly deleted one is caught as well as one that
    // should have gone.
    for (const std::string& name : c.files) {
      const bool kept =
          std::find(c.files_left.begin(), c.files_left.end(), name) != c.files_left.end();
      EXPECT_EQ(FileExists(name), kept) << name;
    }
    EXPECT_EQ(s.Items(), c.items_left);
    EXPECT_TRUE(s.tk.ScreenSave.empty());
  });
}

TEST(ListBrowserTest, DeleteFileMenuAsksAboutTheLine) {
  ScratchDir dir;
  std::ofstream("ABCD0002.EXP") << "x";
  Session s("<Down><Del>");
  s.SetItems({kExitEntry, "ABCD0002.EXP: 260301Trip one"});
  s.Run(0, "F1=Help");
  const std::string screen = DumpScreen(s.LastPoll());
  EXPECT_NE(screen.find("Delete File"), std::string::npos);
  // The question shows the name without its extension.
  EXPECT_NE(screen.find("Delete ABCD0002?"), std::string::npos);
  EXPECT_NE(screen.find("No - Don't!"), std::string::npos);
}

TEST(ListBrowserTest, CommandMenuEntryActsAsItsKey) {
  // F10 in the menu picks "Quit & Save (F10)", which acts as F10, not as F1.
  ScratchDir dir;
  // The bar is on item 2 when the menu opens, and the result must be the one F10 gives there
  // directly: -2 - 2 = -4.
  Session s("<Down><F1><F10>");
  s.SetItems(
      {editor_test::Item("260301", 'P', 'L', 1250), editor_test::Item("260302", 'P', 'D', 900)});
  EXPECT_EQ(s.Run(), -4);
  EXPECT_EQ(s.tk.KeyCode, KeyCodeOf(kKeyF10));
  EXPECT_TRUE(s.tk.ScreenSave.empty());
  // F10 also saves, so the trip's file has to exist once Run has returned.
  EXPECT_TRUE(FileExists("ABCD0001.EXP"));
}

TEST(ListBrowserTest, CommandMenuIsTitledOptions) {
  Session s("<F1>");
  s.commands = TripListCommands();
  s.SetItems(Numbered(5, 20));
  s.Run();
  const std::string screen = DumpScreen(s.LastPoll());
  EXPECT_NE(screen.find("Options:"), std::string::npos);
  EXPECT_NE(screen.find("Insert=Make New Expense"), std::string::npos);
}

TEST(ListBrowserTest, CommandMenuTextsStandForKeys) {
  struct Case {
    std::string keys;
    int result;
  };
  // Trip list entries: Enter=Select, Insert=..., eScape=Exit, Cursor Keys Navigate.
  for (const Case& c :
       {Case{"<Down><F1><Enter>", 2}, Case{"<Down><F1>I", -4}, Case{"<Down><F1>S", -1},
        Case{"<F1>C<Down><Enter><Enter>", 5},  // Cursor Navigation: End=Last
        Case{"<Down><F1><Esc><Enter>", 2}}) {
    Session s(c.keys);
    s.commands = TripListCommands();
    s.SetItems(Numbered(5, 20));
    EXPECT_EQ(s.Run(), c.result) << c.keys;
    EXPECT_TRUE(s.tk.ScreenSave.empty()) << c.keys;
  }
}

// The F1 menu opens at row T + 3 and the middle column of the box; its
// "Navi" menu three rows below the bar, in the same column.
TEST(ListBrowserTest, CommandMenusOpenWhereTheBoxAndTheBarPlaceThem) {
  struct Case {
    bool grid;
    std::string keys;
    std::string title;
    std::string first_choice;
    int row;  // of the first choice; the title is on the border above
    int column;
  };
  const std::vector<std::string> grid_items = {editor_test::Item("260301", 'P', 'L', 1250, "Lunch"),
                                               editor_test::Item("260301", 'P', 'D', 2000),
                                               editor_test::Item("260302", 'P', 'B', 900)};
  // Plain: 5 items of 20 give T = 10, L = 30, R = 51; the grid T = 2, L = 14, R = 67.
  for (const Case& c : {
           Case{false, "<Down><F1>", "Options:", "Enter=Select", 13, 40},
           Case{false, "<Down><F1>C", "Cursor Navigation", "Home=First", 12 + 3, 40},
           Case{true, "<Down><Down><F1>", "Options:", "Help (F1)", 5, 40},
           Case{true, "<Down><Down><F1>C", "Cursor Navigation", "Home=First", 5 + 3, 40},
       }) {
    Session s(c.keys);
    if (c.grid) {
      s.SetItems(grid_items);
    } else {
      s.commands = TripListCommands();
      s.SetItems(Numbered(5, 20));
    }
    s.Run();
    SCOPED_TRACE(c.keys);
    s.ExpectBoxAt(c.row, c.column, c.title, c.first_choice);
  }
}

// What F1 offers on each screen, entry by entry, as its users know it.
TEST(ListBrowserTest, EachScreenOffersItsCommandsInOrder) {
  struct Case {
    std::string screen;
    CommandTable commands;
    std::string offered;
  };
  const Case cases[] = {
      {"grid", GridCommands(),
       "Help (F1),View Voucher (F2),edit desc/cPm (F3),Day Add (F4),Week Add (F5),"
       "Adjust Dates (F6),ReSort On Date (F7),Submit Report (F8),To DOS (F9),Quit & Save (F10),"
       "Enter=Edit Field,Insert=Add Item,deLete=Delete Item,esc=qUit,+=Up Date/Amt,"
       "-=dOwn Date/Amt,eXchange Rate (Alt-X),Cursor Keys Navigate"},
      {"trip list", TripListCommands(),
       "Enter=Select,Insert=Make New Expense,eScape=Exit,Delete=Delete Expense,"
       "Cursor Keys Navigate"},
      {"start-date picker", StartDatePickerCommands(),
       "Enter=Select Starting Sunday Date,Insert=Change Year,Escape=Exit,Cursor Keys Navigate"},
  };
  for (const Case& c : cases) {
    std::string offered;
    for (const Command& command : c.commands) {
      // A command without a label has a key but no place in the menu.
      if (command.label.empty()) continue;
      if (!offered.empty()) offered += ',';
      offered += command.label;
    }
    EXPECT_EQ(offered, c.offered) << c.screen;
  }
}

TEST(ListBrowserTest, EachMenuEntryStandsForItsKey) {
  struct Case {
    CommandTable commands;
    std::string label;
    // 0 is not the same as nullopt: "Cursor Keys Navigate" is an entry that stands for no key,
    // while an unknown label finds no entry at all.
    std::optional<int> key;  // nullopt: no such entry
  };
  const CommandTable grid = GridCommands();
  const CommandTable trips = TripListCommands();
  for (const Case& c :
       {Case{grid, "Quit & Save (F10)", kKeyF10}, Case{grid, "Help (F1)", kKeyF1},
        Case{grid, "ReSort On Date (F7)", kKeyF7}, Case{grid, "eXchange Rate (Alt-X)", kKeyAltX},
        Case{grid, "Enter=Edit Field", kKeyEnter}, Case{grid, "Insert=Add Item", kKeyIns},
        Case{grid, "deLete=Delete Item", kKeyDel}, Case{trips, "Delete=Delete Expense", kKeyDel},
        Case{grid, "esc=qUit", kKeyEsc}, Case{trips, "eScape=Exit", kKeyEsc},
        Case{grid, "+=Up Date/Amt", '+'}, Case{grid, "-=dOwn Date/Amt", '-'},
        Case{grid, "Cursor Keys Navigate", 0}, Case{grid, "Nothing=Here", std::nullopt}}) {
    // Starts out empty, so a label missing from the table compares equal to nullopt.
    std::optional<int> key;
    for (const Command& command : c.commands) {
      if (command.label == c.label) key = command.key;
    }
    EXPECT_EQ(key, c.key) << c.label;
  }
}

TEST(ListBrowserTest, F7SortsAndRestartsOnItemOne) {
  // The Down after F7 tells the two outcomes apart: from item 1 it leads to 2, while a bar left on
  // item 2 would end on 3.
  Session s("<Down><F7><Down><Enter>");
  s.SetItems({"pear", "apple", "fig"});
  EXPECT_EQ(s.Run(), 2);
  EXPECT_EQ(s.Items(), (std::vector<std::string>{"apple", "fig", "pear"}));
}

TEST(ListBrowserTest, F9RunsTheShellAndComesBackOnTheSameItem) {
  Session s("<Down><Down><F9><Enter>");
  std::vector<std::vector<std::string>> runs;
  // The runner stands in for the shell: it records the command and reports it as started, so no
  // real process is launched and the browser carries on.
  s.console.SetCommandRunner([&](const std::vector<std::string>& argv) {
    runs.push_back(argv);
    CommandResult result;
    result.started = true;
    return result;
  });
  s.SetItems(Numbered(5, 20));
  // The list's own backdrop comes back, status line and all.
  BrowserOptions options;
  options.backdrop = " Insert=New Expense  ";
  // Two Downs put the bar on item 3, and the Enter after the shell must still find it there.
  EXPECT_EQ(s.Run(0, "", options), 3);
  EXPECT_EQ(runs.size(), 1u);
  // The backdrop text is 21 characters long. The status line shows it once, followed by blanks,
  // while row 1 repeats it, with 19 characters of the second copy falling within the 40 read.
  EXPECT_EQ(s.Text(25, 1, 26), " Insert=New Expense       ");
  EXPECT_EQ(s.Text(1, 1, 40), " Insert=New Expense   Insert=New Expense");
  EXPECT_TRUE(s.tk.ScreenSave.empty());
}

}  // namespace
}  // namespace tripex
