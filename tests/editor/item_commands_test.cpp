/*
 * Runs the grid's insert, delete, append, day, week, date-shift and sort commands from scripted
 * keys and checks the items and screens that result. A test gives a Session its key script, loads
 * items, calls Run, then reads the list in s.state and the screens kept in s.console. AddDay and
 * AddWeek are also called directly on a bare TripState, to check dates and capacity without the
 * grid. ItemList counts from 1 while the expected vectors count from 0, and in these tests item n
 * stands on row n + 2.
 */
#include "editor/item_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_test_support.h"
#include "platform/keys.h"

namespace tripex {
namespace {

using editor_test::DateOf;
using editor_test::Item;
using editor_test::Session;

// Each date is 2603 plus the item's number, 260301 to 260310, so a moved or lost item shows up by
// its date.
std::vector<std::string> TenItems() {
  std::vector<std::string> items;
  for (int i = 1; i <= 10; ++i) {
    items.push_back(Item("2603" + TwoDigits(i), 'C', 'L', i * 100, "item " + std::to_string(i)));
  }
  return items;
}

// What a new item holds before its type is chosen: allocation P, type L, amount 0. Tests overwrite
// index 7 for the allocation and index 9 for the type.
std::string TemplateOn(const std::string& date) {
  return Item(date, 'P', 'L', 0);
}

TEST(ItemCommandsTest, InsertAboveTheCurrentItemOpensItsTypeMenu) {
  // Four Downs put the bar on item 5, so the new item takes slot 5 and that item's date, 260305;
  // the d then picks type D in the menu.
  Session s("<Down><Down><Down><Down><Ins>d");
  s.SetItems(TenItems());
  s.Run();
  const std::vector<std::string> old = TenItems();
  ASSERT_EQ(ListCount(s.state.ItemList), 11);
  std::string expected = TemplateOn("260305");
  expected[9] = 'D';
  EXPECT_EQ(s.state.ItemList[5], expected);
  // Old items 5 to 10 now fill slots 6 to 11. Former item i is old[i - 1] because the vector
  // counts from 0.
  for (int i = 5; i <= 10; ++i) EXPECT_EQ(s.state.ItemList[i + 1], old[i - 1]) << i;
  EXPECT_EQ(s.tk.CurrentColumn, 4);  // the type was stored, the bar moved on
  EXPECT_TRUE(s.state.TripChanged);
  EXPECT_EQ(s.tk.ScreenSave.size(), 1u);
}

// With every slot taken, Ins adds nothing and opens no type menu, yet TripChanged is still set.
TEST(ItemCommandsTest, InsertOnAFullListOnlyMarksTheTrip) {
  Session s("<Ins>");
  std::vector<std::string> items(kItemCapacity, Item("260301", 'P', 'L', 100));
  s.SetItems(items);
  s.Run();
  EXPECT_EQ(ListCount(s.state.ItemList), kItemCapacity);
  EXPECT_TRUE(s.state.TripChanged);
  EXPECT_EQ(DumpScreen(s.LastPoll()).find("Expense Types"), std::string::npos);
}

TEST(ItemCommandsTest, DeleteTheLastOfSeveralLeavesTheBarOnTheNewLast) {
  Session s("<End><Del>");
  s.SetItems(TenItems());
  s.Run();
  const std::vector<std::string> old = TenItems();
  EXPECT_EQ(s.Items(), std::vector<std::string>(old.begin(), old.begin() + 9));
  EXPECT_TRUE(s.state.ItemList[10].empty());
  // Item 9 is on row 11, under the bar.
  EXPECT_EQ(s.LastPoll().Attr(11, 22), s.tk.Colours.highlight);
  EXPECT_TRUE(s.state.TripChanged);
}

TEST(ItemCommandsTest, DeleteInTheMiddleClosesTheGap) {
  Session s("<Down><Del>");
  s.SetItems(TenItems());
  s.Run();
  std::vector<std::string> expected = TenItems();
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(s.Items(), expected);
  // Row 4 is slot 2: the bar keeps its row and former item 3 moves up under it.
  EXPECT_EQ(s.LastPoll().Attr(4, 22), s.tk.Colours.highlight);
}

// With nothing left to show, Run returns -1, the same result as leaving with Esc, and the saved
// screen has been given back.
TEST(ItemCommandsTest, DeletingTheOnlyItemClosesTheGridWithoutAsking) {
  Session s("<Del>");
  s.SetItems({Item("260301", 'P', 'L', 100)});
  EXPECT_EQ(s.Run(), -1);
  EXPECT_EQ(ListCount(s.state.ItemList), 0);
  EXPECT_TRUE(s.tk.ScreenSave.empty());
}

TEST(ItemCommandsTest, DownOnTheLastItemOffersToAppend) {
  // A picks "Add Expense" in the menu and b the type. The new item takes its date from item 10,
  // the last one.
  Session s("<End><Down>Ab");
  s.SetItems(TenItems());
  s.Run();
  ASSERT_EQ(ListCount(s.state.ItemList), 11);
  std::string expected = TemplateOn("260310");
  expected[9] = 'B';
  EXPECT_EQ(s.state.ItemList[11], expected);
  // "Adding Expense" stayed for a second.
  ASSERT_FALSE(s.console.wait_screens.empty());
  EXPECT_NE(DumpScreen(s.console.wait_screens.front()).find("Adding Expense"), std::string::npos);
  // Screens are kept per poll: 0 before End, 1 before Down, 2 before A, so index 2 is the one
  // showing the menu.
  EXPECT_NE(DumpScreen(s.console.poll_screens[2]).find("Should We?"), std::string::npos);
}

TEST(ItemCommandsTest, DontAddReturnsToTheGrid) {
  Session s("<End><Down>D");
  s.SetItems(TenItems());
  s.Run();
  EXPECT_EQ(s.Items(), TenItems());
  // Row 12 is item 10, so refusing leaves the bar where it was.
  EXPECT_EQ(s.LastPoll().Attr(12, 22), s.tk.Colours.highlight);
}

// Esc in the type menu keeps the appended item with its template values. It is now the last item,
// so Down on it brings the offer again.
TEST(ItemCommandsTest, AnAppendedItemWithOnlyItsDateStillOffers) {
  Session s("<End><Down>A<Esc><Down>");
  s.SetItems(TenItems());
  s.Run();
  EXPECT_EQ(s.state.ItemList[11], TemplateOn("260310"));
  EXPECT_NE(DumpScreen(s.LastPoll()).find("Should We?"), std::string::npos);
}

// F4 is pressed on item 1, dated 260301, but the new items carry 260310: the date comes from the
// last item, not from the one under the bar.
TEST(ItemCommandsTest, DayAddAppendsTheFourDailyItems) {
  Session s("<F4>");
  s.SetItems(TenItems());
  s.Run();
  ASSERT_EQ(ListCount(s.state.ItemList), 14);
  const std::string types = "RBLD";
  for (int k = 0; k < 4; ++k) {
    std::string expected = TemplateOn("260310");
    expected[9] = types[k];
    EXPECT_EQ(s.state.ItemList[11 + k], expected);
  }
  EXPECT_TRUE(s.state.TripChanged);
  // The bar on the first new item: row 3 + 10.
  EXPECT_EQ(s.LastPoll().Attr(13, 22), s.tk.Colours.highlight);
}

// Two slots are left for four items, so R and B are stored, L and D are dropped, and the list does
// not grow.
TEST(ItemCommandsTest, AddDayStopsAtTheCapacity) {
  TripState state;
  AddDay(state, kItemCapacity - 1, "260301");
  EXPECT_EQ(state.ItemList[kItemCapacity - 1][9], 'R');
  EXPECT_EQ(state.ItemList[kItemCapacity][9], 'B');
  EXPECT_EQ(ListCapacity(state.ItemList), kItemCapacity);
}

// The parts of an item that AddWeek varies; the rest must match the template.
struct WeekEntry {
  std::string date;
  char allocation;
  char type;
};

// A week is 21 entries over six days: four on the first day, four on each of the next four, one on
// the last (4 + 16 + 1). The start and end entries A, F and K are allocated C, the others P.
TEST(ItemCommandsTest, AddWeekAcrossTheEndOfAThirtyDayMonth) {
  TripState state;
  BuildSundays(state.Dates, 2026);
  AddWeek(state, 1, "260928");
  const std::vector<WeekEntry> expected = {
      {"260928", 'C', 'A'}, {"260928", 'C', 'F'}, {"260928", 'P', 'R'}, {"260928", 'P', 'D'},
      {"260929", 'P', 'R'}, {"260929", 'P', 'B'}, {"260929", 'P', 'L'}, {"260929", 'P', 'D'},
      {"260930", 'P', 'R'}, {"260930", 'P', 'B'}, {"260930", 'P', 'L'}, {"260930", 'P', 'D'},
      {"261001", 'P', 'R'}, {"261001", 'P', 'B'}, {"261001", 'P', 'L'}, {"261001", 'P', 'D'},
      {"261002", 'P', 'R'}, {"261002", 'P', 'B'}, {"261002", 'P', 'L'}, {"261002", 'P', 'D'},
      {"261003", 'C', 'K'}};
  ASSERT_EQ(ListCount(state.ItemList), 21);
  for (int k = 1; k <= 21; ++k) {
    std::string line = TemplateOn(expected[k - 1].date);
    line[7] = expected[k - 1].allocation;
    line[9] = expected[k - 1].type;
    EXPECT_EQ(state.ItemList[k], line) << k;
  }
}

TEST(ItemCommandsTest, AddWeekFromNewYearsEveGoesIntoTheNextYear) {
  TripState state;
  BuildSundays(state.Dates, 1999);
  AddWeek(state, 1, "991231");
  // Entry 4 is the last of day 1, entry 5 the first of day 2 and entry 21 the only one of day 6.
  // The two-digit year wraps from 99 to 00.
  EXPECT_EQ(DateOf(state.ItemList[4]), "991231");
  EXPECT_EQ(DateOf(state.ItemList[5]), "000101");
  EXPECT_EQ(DateOf(state.ItemList[21]), "000105");
}

TEST(ItemCommandsTest, AddWeekUsesTheWorkingYearsFebruary) {
  TripState leap;
  BuildSundays(leap.Dates, 2028);
  AddWeek(leap, 1, "280228");
  EXPECT_EQ(DateOf(leap.ItemList[5]), "280229");
  TripState plain;
  BuildSundays(plain.Dates, 2026);
  AddWeek(plain, 1, "260228");
  EXPECT_EQ(DateOf(plain.ItemList[5]), "260301");
}

// A month outside 1 to 12 is not corrected: the first day keeps the date as given, and later days
// still count the day up, 05 to 06.
TEST(ItemCommandsTest, AddWeekKeepsAStartDateWithAMonthOutOfRange) {
  TripState state;
  BuildSundays(state.Dates, 2026);
  AddWeek(state, 1, "261305");
  EXPECT_EQ(DateOf(state.ItemList[1]), "261305");
  EXPECT_EQ(DateOf(state.ItemList[4]), "261305");
  EXPECT_EQ(DateOf(state.ItemList[5]), "261306");
  // The length 6 is needed because a plain literal would end at the first NUL. This call writes
  // over the entries from slot 1; month 00 stays and day 00 becomes 01.
  AddWeek(state, 1, std::string("26\0\0\0\0", 6));
  EXPECT_EQ(DateOf(state.ItemList[1]), std::string("26\0\0\0\0", 6));
  EXPECT_EQ(DateOf(state.ItemList[5]), "260001");
}

TEST(ItemCommandsTest, AddWeekNearTheCapacity) {
  TripState state;
  AddWeek(state, kItemCapacity - 9, "260301");  // room for 10 entries
  // The literal is split because A is a hex digit and would otherwise be read as part of the \xB3
  // escape.
  EXPECT_EQ(state.ItemList[kItemCapacity - 9].substr(7, 3),
            "C\xB3"
            "A");
  EXPECT_EQ(state.ItemList[kItemCapacity][9], 'B');  // entry 10: day 3, Breakfast
  EXPECT_EQ(ListCapacity(state.ItemList), kItemCapacity);

  TripState few;
  // Fewer slots than the first day's four entries: each gets the date and keeps the template's
  // allocation and type.
  AddWeek(few, kItemCapacity - 2, "260301");  // only three fit: dates, no types
  for (int i = kItemCapacity - 2; i <= kItemCapacity; ++i) {
    EXPECT_EQ(few.ItemList[i], TemplateOn("260301")) << i;
  }
}

// One item plus 21 new ones makes 22. The week starts on the last item's date, and the bar lands
// on item 2, row 4.
TEST(ItemCommandsTest, WeekAddInTheGridReopensOnTheFirstNewItem) {
  Session s("<F5>");
  s.SetItems({Item("260301", 'P', 'L', 100)});
  s.Run();
  ASSERT_EQ(ListCount(s.state.ItemList), 22);
  EXPECT_EQ(s.state.ItemList[2].substr(0, 10),
            "260301\xB3"
            "C\xB3"
            "A");
  EXPECT_EQ(DateOf(s.state.ItemList[22]), "260306");
  EXPECT_EQ(s.LastPoll().Attr(4, 22), s.tk.Colours.highlight);
  EXPECT_TRUE(s.state.TripChanged);
}

// Enter takes the first choice, +1, and Down then Enter the one below it, which goes a day back.
// The shift runs from the item under the bar to the end, so case two leaves item 1 alone; case
// three steps from 260301 back to 260228.
TEST(ItemCommandsTest, AdjustDatesToTheEnd) {
  struct Case {
    std::string keys;
    std::vector<std::string> dates;
    bool changed;
  };
  for (const Case& c : {Case{"<F6><Enter>", {"260302", "260303", "260304"}, true},
                        Case{"<Down><F6><Down><Enter>", {"260301", "260301", "260302"}, true},
                        Case{"<F6><Down><Enter>", {"260228", "260301", "260302"}, true},
                        Case{"<F6><Esc>", {"260301", "260302", "260303"}, false}}) {
    Session s(c.keys);
    s.SetItems({Item("260301", 'P', 'L', 100), Item("260302", 'P', 'D', 200),
                Item("260303", 'P', 'B', 300)});
    s.Run();
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(DateOf(s.state.ItemList[i]), c.dates[i - 1]) << c.keys;
    EXPECT_EQ(s.state.TripChanged, c.changed) << c.keys;
  }
}

// The script ends with the menu still open, so the last poll shows it.
TEST(ItemCommandsTest, AdjustDatesMenu) {
  Session s("<F6>");
  s.SetItems({Item("260301", 'P', 'L', 100)});
  s.Run();
  const std::string screen = DumpScreen(s.LastPoll());
  EXPECT_NE(screen.find("Change Dates To End"), std::string::npos);
  EXPECT_NE(screen.find("+1"), std::string::npos);
}

TEST(ItemCommandsTest, ReSortOnDateRestartsOnItemOne) {
  Session s("<Down><Down><F7>");
  s.SetItems({Item("260305", 'P', 'L', 100), Item("260301", 'P', 'D', 200),
              Item("260303", 'P', 'B', 300)});
  s.Run();
  EXPECT_EQ(DateOf(s.state.ItemList[1]), "260301");
  EXPECT_EQ(DateOf(s.state.ItemList[2]), "260303");
  EXPECT_EQ(DateOf(s.state.ItemList[3]), "260305");
  // The bar was on item 3 before the sort; row 3 is item 1.
  EXPECT_EQ(s.LastPoll().Attr(3, 22), s.tk.Colours.highlight);
  EXPECT_TRUE(s.state.TripChanged);
}

// Each menu's first choice begins where the command puts the cursor; the
// title sits on the border above it.
TEST(ItemCommandsTest, MenusOpenWhereTheCommandsPlaceThem) {
  struct Case {
    int items;
    std::string keys;
    std::string title;
    std::string first_choice;
    int row;  // of the first choice
    int column;
  };
  // The append menu follows the last item: its first choice is two rows above it, row 10 for item
  // 10 on row 12 and row 3 for item 3 on row 5. The date menu goes below the bar instead, from row
  // 6 to row 12.
  for (const Case& c :
       {Case{10, "<End><Down>", "Should We?", "Add Expense", 10, 25},
        Case{3, "<End><Down>", "Should We?", "Add Expense", 3, 25},
        Case{10, "<End><Tab><Tab><Tab><Tab><Enter><Enter>", "Should We?", "Add Expense", 10, 25},
        Case{10, "<Down><Down><Down><F6>", "Change Dates To End", "+1", 12, 25}}) {
    Session s(c.keys);
    std::vector<std::string> items = TenItems();
    items.resize(static_cast<std::size_t>(c.items));
    s.SetItems(items);
    s.Run();
    SCOPED_TRACE(c.keys);
    s.ExpectBoxAt(c.row, c.column, c.title, c.first_choice);
  }
}

}  // namespace
}  // namespace tripex
