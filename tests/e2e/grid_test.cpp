// The expense grid reached through the shell, run whole: an amount edited
// and saved, the voucher shown and left, and the item commands checked on
// the bytes saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110005.EXP";

std::vector<std::string> ExampleItems(std::int32_t dinner_cents) {
  return {Item("260308", 'C', 'F', 45000, "Flight to Bonn"), Item("260308", 'P', 'D', dinner_cents),
          Item("260309", 'P', 'L', 1200, "Lunch with client"), Item("260309", 'C', 'A', 20000)};
}

void WriteExampleTrip(const Scratch& scratch) {
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write(kTrip,
                TripBytes(Header(kId, "260308", "Customer visit in Bonn"), ExampleItems(2500)));
}

TEST(GridTest, AnEditedAmountIsSavedByF10) {
  Scratch scratch;
  WriteExampleTrip(scratch);
  // Item 2, amount column, 37 typed over 25.00.
  const RunResult run = RunTripex(scratch, "<Down><Tab><Tab><Tab>37<Enter><snap><F10><snap><Esc>");
  EXPECT_TRUE(run.screens[0].Contains("  37.00"));
  EXPECT_TRUE(run.WaitShowed("47110005.EXP Saved!"));
  EXPECT_TRUE(run.screens[1].Contains("Exit!/Quit!/Finis!"));
  EXPECT_EQ(scratch.Read(kTrip),
            TripBytes(Header(kId, "260308", "Customer visit in Bonn"), ExampleItems(3700)));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(1), kTrip);
}

TEST(GridTest, LeavingWithoutSavingKeepsTheFile) {
  Scratch scratch;
  WriteExampleTrip(scratch);
  const std::string before = scratch.Read(kTrip);
  // Esc after an edit asks; "Don't Save" is the second entry.
  const RunResult run =
      RunTripex(scratch, "<Down><Tab><Tab><Tab>37<Enter><Esc><snap><Down><Enter><snap>");
  EXPECT_TRUE(run.screens[0].Contains("47110005.EXP Changed"));
  EXPECT_TRUE(run.screens[1].Contains("Exit!/Quit!/Finis!"));
  EXPECT_EQ(scratch.Read(kTrip), before);
}

TEST(GridTest, F2ShowsTheVoucherAndEscComesBack) {
  Scratch scratch;
  WriteExampleTrip(scratch);
  const RunResult run = RunTripex(scratch, "<F2><snap><Esc><snap>");
  const Screen& voucher = run.screens[0];
  EXPECT_TRUE(voucher.Contains("03/08"));
  EXPECT_TRUE(voucher.Contains("Total Pers"));
  EXPECT_TRUE(voucher.Contains("Total Company"));
  EXPECT_TRUE(voucher.Contains("Esc=Exit"));
  EXPECT_EQ(voucher.Row(25).rfind("47110005.EXP: 1 of 1", 0), 0u) << voucher.Row(25);
  const Screen& grid = run.screens[1];
  EXPECT_TRUE(grid.Contains("Flight to Bonn"));
  EXPECT_EQ(grid.Row(25).rfind("47110005.EXP  F1(Help)", 0), 0u) << grid.Row(25);
}

// A new item as a loaded trip gives it back: the template's "   0.00".
std::string NewItem(const std::string& date, char allocation, char type) {
  return Item(date, allocation, type, 0);
}

// Items with equal dates may come out of the save's sort in any order, so
// the items are compared as a set, and the dates checked to be in order.
void ExpectSavedItems(const std::string& bytes, const std::string& start_date,
                      std::vector<std::string> expected) {
  const DecodedTrip trip = DecodeTripBytes(bytes);
  EXPECT_EQ(trip.header.substr(4, 6), start_date);
  std::vector<std::string> items = trip.items;
  for (std::size_t i = 1; i < items.size(); ++i) {
    EXPECT_LE(items[i - 1].substr(0, 6), items[i].substr(0, 6)) << i;
  }
  std::sort(items.begin(), items.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(items, expected);
}

TEST(GridTest, ItemCommandsReachTheSavedFile) {
  struct Case {
    std::string keys;
    std::string start_date;
    std::vector<std::string> added;  // besides the example items
    std::vector<std::string> dates;  // the example items' dates afterwards
  };
  std::vector<std::string> week;
  const std::string days[] = {"260309", "260310", "260311", "260312", "260313"};
  week.push_back(NewItem(days[0], 'C', 'A'));
  week.push_back(NewItem(days[0], 'C', 'F'));
  week.push_back(NewItem(days[0], 'P', 'R'));
  week.push_back(NewItem(days[0], 'P', 'D'));
  for (int day = 1; day <= 4; ++day) {
    for (const char type : std::string("RBLD")) week.push_back(NewItem(days[day], 'P', type));
  }
  week.push_back(NewItem("260314", 'C', 'K'));
  const std::vector<std::string> unchanged = {"260308", "260308", "260309", "260309"};
  for (const Case& c : {
           // Ins on item 2, its type menu taking "g" at once, then an amount.
           Case{
               "<Down><Ins>g12<Enter><F10>", "260308", {Item("260308", 'P', 'G', 1200)}, unchanged},
           // Down on the last item, "Add Expense", Dinner; Day Add after it.
           Case{"<End><Down>Ad<F4><F10>",
                "260308",
                {NewItem("260309", 'P', 'D'), NewItem("260309", 'P', 'R'),
                 NewItem("260309", 'P', 'B'), NewItem("260309", 'P', 'L'),
                 NewItem("260309", 'P', 'D')},
                unchanged},
           Case{"<F5><F10>", "260308", week, unchanged},
           // Every date one day earlier, the start date with them.
           Case{"<F6><Down><Enter><F10>", "260307", {}, {"260307", "260307", "260308", "260308"}},
           Case{"<Del><F10>", "260308", {}, {"", "260308", "260309", "260309"}},
       }) {
    Scratch scratch;
    WriteExampleTrip(scratch);
    RunTripex(scratch, c.keys);
    std::vector<std::string> expected;
    const std::vector<std::string> example = ExampleItems(2500);
    for (std::size_t i = 0; i < example.size(); ++i) {
      if (c.dates[i].empty()) continue;
      expected.push_back(c.dates[i] + example[i].substr(6));
    }
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    SCOPED_TRACE(c.keys);
    ExpectSavedItems(scratch.Read(kTrip), c.start_date, expected);
  }
}

TEST(GridTest, WeekAddAcrossTheEndOfAThirtyDayMonth) {
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  const std::string lunch = Item("260428", 'P', 'L', 1200, "Lunch");
  scratch.Write(kTrip, TripBytes(Header(kId, "260428"), {lunch}));
  RunTripex(scratch, "<F5><F10>");
  const DecodedTrip trip = DecodeTripBytes(scratch.Read(kTrip));
  ASSERT_EQ(trip.items.size(), 22u);
  std::vector<std::string> dates;
  for (const std::string& item : trip.items) {
    const std::string date = item.substr(0, 6);
    if (dates.empty() || dates.back() != date) dates.push_back(date);
  }
  EXPECT_EQ(dates,
            (std::vector<std::string>{"260428", "260429", "260430", "260501", "260502", "260503"}));
  EXPECT_EQ(trip.items.back(), NewItem("260503", 'C', 'K'));
}

}  // namespace
}  // namespace tripex::e2e
