// The week table and the totals of a week.
#include "voucher/voucher_weeks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "table_test.h"
#include "voucher_fixture.h"

namespace tripex {
namespace {

// Checks how dated items are grouped into Sunday-to-Saturday weeks of one year, and how a week's
// cells, sums and amount due are worked out. SetUp sets the year, Build writes the items into the
// shared state and makes the week table from it, and Compute in the derived fixture passes the
// single week on to ComputeWeek. The year must be set before Build, which reads the state's dates
// and current year. Weeks refer to items by their position in ItemList, counted from 1. The
// residual is the caller's variable, read and rewritten by ComputeWeek, so weeks that depend on
// each other must be computed in order.
class WeekTableTest : public ::testing::Test {
 protected:
  // Runs before each test. Tests for 2018 and 2024 call SetYear again before they build a table.
  void SetUp() override { SetYear(state, 2026); }

  WeekTable Build(const std::vector<std::string>& items) {
    SetItems(state, items);
    return BuildWeekTable(state.ItemList, static_cast<int>(items.size()), state.Dates,
                          state.CurrentYear);
  }

  TripState state;
};

TEST_F(WeekTableTest, SplitsItemsAtSundaysAndKeepsALastSingleItemWeek) {
  // 2026: Sunday 1 March, Saturday 7 March, Sunday 8 March, Sunday 22 March.
  const WeekTable table = Build({Item("260301", 'P', 'R', 100), Item("260307", 'P', 'R', 100),
                                 Item("260308", 'P', 'L', 100), Item("260322", 'P', 'L', 100)});
  // The week of 15 March has no items and gets no entry, so 22 March is in the third week, not the
  // fourth.
  ASSERT_EQ(table.weeks.size(), 3u);
  EXPECT_EQ(table.outside, 0);
  EXPECT_EQ(table.weeks[0].start_key, 20260301);
  // end_key is the following Sunday and is not part of the week: 7 March belongs here and 8 March
  // starts the next one.
  EXPECT_EQ(table.weeks[0].end_key, 20260308);
  EXPECT_EQ(table.weeks[0].sunday, "260301");
  EXPECT_EQ(table.weeks[0].items, (std::vector<int>{1, 2}));
  EXPECT_EQ(table.weeks[1].items, (std::vector<int>{3}));
  EXPECT_EQ(table.weeks[2].items, (std::vector<int>{4}));
  EXPECT_EQ(table.weeks[2].first, 4);
  EXPECT_EQ(table.weeks[2].last, 4);
  EXPECT_EQ(table.weeks[2].start_key, 20260322);
}

TEST_F(WeekTableTest, HoldsMoreThanFiveWeeks) {
  std::vector<std::string> items;
  std::string date = "260104";
  for (int week = 0; week < 8; ++week) {
    items.push_back(Item(date, 'P', 'R', 100));
    // StepDate moves one day at a time, so seven steps reach the next Sunday. From 4 January,
    // seven such weeks, or 49 days, lead to 22 February.
    for (int step = 0; step < 7; ++step) date = StepDate(date, 1);
  }
  const WeekTable table = Build(items);
  ASSERT_EQ(table.weeks.size(), 8u);
  EXPECT_EQ(table.outside, 0);
  EXPECT_EQ(table.weeks[7].sunday, "260222");
  EXPECT_EQ(table.weeks[7].items, (std::vector<int>{8}));
}

TEST_F(WeekTableTest, CountsItemsOutsideTheYearsWeeks) {
  struct Case {
    const char* date;
    const char* why;
  };
  const Case cases[] = {
      {"260102", "before the first Sunday (4 January)"},
      {"251230", "the year before"},
      {"160308", "the same year digit ten years earlier"},
      {"270103", "the next January's first Sunday"},
      {"270501", "the next year"},
      {"260230", "30 February"},
      {"261301", "month 13"},
      {"260300", "day 0"},
      {"      ", "no date"},
      {"26 301", "a blank inside the date"},
  };
  ForEachCase(cases, &Case::why, [&](const Case& c) {
    // The valid second item shows that a bad date is only counted and does not keep later items
    // out of their week.
    const WeekTable table = Build({Item(c.date, 'P', 'R', 100), Item("260308", 'P', 'R', 100)});
    EXPECT_EQ(table.outside, 1);
    // ASSERT leaves the lambda at once, so weeks[0] is not read when the table is empty.
    ASSERT_EQ(table.weeks.size(), 1u);
    EXPECT_EQ(table.weeks[0].sunday, "260308");
    EXPECT_EQ(table.weeks[0].items.size(), 1u);
  });
}

TEST_F(WeekTableTest, LastWeekEndsAtTheNextJanuarysFirstSunday) {
  // 2026 ends on Sunday 27 December; 2027's first Sunday is 3 January.
  const WeekTable table = Build({Item("261227", 'P', 'R', 100), Item("270102", 'P', 'R', 100),
                                 Item("270103", 'P', 'R', 100)});
  ASSERT_EQ(table.weeks.size(), 1u);
  EXPECT_EQ(table.weeks[0].end_key, 20270103);
  EXPECT_EQ(table.weeks[0].items, (std::vector<int>{1, 2}));
  // The item of 3 January 2027 lies exactly on end_key and therefore counts as outside, while
  // Saturday 2 January is still column 7 of the last week of 2026.
  EXPECT_EQ(table.outside, 1);
  EXPECT_EQ(DayColumn("270102", table.weeks[0]), 7);
}

TEST_F(WeekTableTest, LastSundayOnTheTwentyNinthEndsOnTheFifth) {
  SetYear(state, 2024);  // last Sunday 29 December 2024
  const WeekTable table = Build({Item("241229", 'P', 'R', 100), Item("250104", 'P', 'R', 100),
                                 Item("250105", 'P', 'R', 100)});
  ASSERT_EQ(table.weeks.size(), 1u);
  EXPECT_EQ(table.weeks[0].start_key, 20241229);
  // 29 December plus seven days passes the end of both month and year: 29 + 7 - 31 = 5, in January
  // 2025.
  EXPECT_EQ(table.weeks[0].end_key, 20250105);
  EXPECT_EQ(table.weeks[0].items.size(), 2u);
  EXPECT_EQ(table.outside, 1);
}

TEST_F(WeekTableTest, WeekAcrossAMonthEndPutsEachDayInItsColumn) {
  SetYear(state, 2018);  // Sunday 28 January to Saturday 3 February
  const WeekTable table = Build({Item("180128", 'P', 'R', 100), Item("180131", 'P', 'R', 100),
                                 Item("180201", 'P', 'R', 100), Item("180203", 'P', 'R', 100)});
  ASSERT_EQ(table.weeks.size(), 1u);
  const VoucherWeek& week = table.weeks[0];
  EXPECT_EQ(week.end_key, 20180204);
  EXPECT_EQ(DayColumn("180128", week), 1);
  EXPECT_EQ(DayColumn("180131", week), 4);
  // Thursday 1 February is four days after Sunday 28 January, hence column 5. Subtracting the days
  // of the month would give 1 - 28, so the column has to come from real dates.
  EXPECT_EQ(DayColumn("180201", week), 5);
  EXPECT_EQ(DayColumn("180203", week), 7);
}

TEST_F(WeekTableTest, EveryItemIsInExactlyOneWeekOrCountedOutside) {
  // Every second day from 28 December 2025 to mid-January 2027, in date order.
  std::vector<std::string> items;
  std::string date = "251228";
  int expected_outside = 0;
  while (DateKey(state.Dates, date) < 20270117) {
    items.push_back(Item(date, 'P', 'R', 100));
    const int key = DateKey(state.Dates, date);
    // Keys are year, month and day as one number, so plain comparison follows the calendar. The
    // lower bound is 2026's first Sunday, which is inside; the upper is 2027's first Sunday, which
    // is outside.
    if (key < 20260104 || key >= 20270103) ++expected_outside;
    date = StepDate(StepDate(date, 1), 1);
  }
  const WeekTable table = Build(items);
  // From 4 January to 27 December there are 52 Sundays. An item every second day puts at least
  // three into each week, so none is left out for being empty.
  EXPECT_EQ(table.weeks.size(), 52u);
  EXPECT_EQ(table.outside, expected_outside);
  std::vector<int> seen;
  for (const VoucherWeek& week : table.weeks) {
    for (int index : week.items) {
      // Indexes count from 1 as in ItemList, while the local vector counts from 0, hence the - 1.
      const int key = DateKey(state.Dates, items[index - 1].substr(0, 6));
      EXPECT_GE(key, week.start_key);
      EXPECT_LT(key, week.end_key);
      EXPECT_NE(DayColumn(items[index - 1], week), 0);
      seen.push_back(index);
    }
  }
  EXPECT_EQ(static_cast<int>(seen.size()) + table.outside, static_cast<int>(items.size()));
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // Sorted and without equal neighbours means that no index occurs twice. Together with the count
  // check above, every item is either in one week or outside.
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST_F(WeekTableTest, NoItemsNoWeeks) {
  const WeekTable table = Build({});
  EXPECT_TRUE(table.weeks.empty());
  EXPECT_EQ(table.outside, 0);
}

TEST(ExpenseTypeNamesTest, ReadsTheFifteenTypesInOrder) {
  ScriptConsole console({});
  Toolkit tk(console);
  const std::vector<std::string> names = ExpenseTypeNames(tk);
  ASSERT_EQ(names.size(), 15u);
  std::string letters;
  for (const std::string& name : names) letters += name[0];
  EXPECT_EQ(letters, "RBLDAFGKCEOTPMN");
  EXPECT_EQ(TypeRow(names, 'A'), kAdvanceRow);
  EXPECT_EQ(TypeRow(names, 'N'), 15);
  // Rows count from 1, so 0 is free to mean an unknown letter. Case matters: a small r is not
  // Room.
  EXPECT_EQ(TypeRow(names, 'X'), 0);
  EXPECT_EQ(TypeRow(names, 'r'), 0);
}

class ComputeWeekTest : public WeekTableTest {
 protected:
  WeekTotals Compute(const std::vector<std::string>& items, std::int32_t& residual) {
    const WeekTable table = Build(items);
    EXPECT_EQ(table.weeks.size(), 1u);
    ScriptConsole console({});
    // EXPECT lets the function go on after a wrong week count, so at(0) is used: it throws on an
    // empty table instead of reading past its end.
    Toolkit tk(console);
    return ComputeWeek(state.ItemList, table.weeks.at(0), ExpenseTypeNames(tk), residual);
  }
};

// Week of Sunday 1 March 2026: Tuesday is 3 March, column 3.
TEST_F(ComputeWeekTest, PersonalAndCompanyItemsOfOneCellNet) {
  std::int32_t residual = 0;
  const WeekTotals totals =
      Compute({Item("260303", 'P', 'L', 1000), Item("260303", 'C', 'L', 1500)}, residual);
  const int lunch = 3;
  // Personal and company amounts net within the cell first: 1000 - 1500 = -500. The negative rest
  // counts as a company amount of 500, not 1500, and nothing goes to the personal sums.
  EXPECT_EQ(totals.cells[lunch][3], -500);
  EXPECT_EQ(totals.cells[lunch][kTotalColumn], 0);
  EXPECT_EQ(totals.personal[3], 0);
  EXPECT_EQ(totals.personal[kTotalColumn], 0);
  EXPECT_EQ(totals.company[3], 500);
  EXPECT_EQ(totals.company[kTotalColumn], 500);
  EXPECT_FALSE(totals.company_owed);
  EXPECT_EQ(totals.amount_due, 0);
}

TEST_F(ComputeWeekTest, AdvancesAreNegativeWhateverTheirFlag) {
  for (char flag : {'P', 'C', ' ', 'x'}) {
    // Declared inside the loop because ComputeWeek writes -20000 into it; kept across flags, the
    // second pass would start with that debt.
    std::int32_t residual = 0;
    const WeekTotals totals = Compute({Item("260304", flag, 'A', 20000)}, residual);
    EXPECT_EQ(totals.cells[kAdvanceRow][4], -20000) << flag;
    EXPECT_EQ(totals.cells[kAdvanceRow][kTotalColumn], -20000) << flag;
    // An advance stays out of the day's personal sum and lowers only the week's total.
    EXPECT_EQ(totals.personal[4], 0) << flag;
    EXPECT_EQ(totals.personal[kTotalColumn], -20000) << flag;
    EXPECT_EQ(totals.net, -20000) << flag;
    EXPECT_TRUE(totals.company_owed) << flag;
    EXPECT_EQ(totals.amount_due, 20000) << flag;
    EXPECT_EQ(totals.company[kTotalColumn], 0) << flag;
    EXPECT_EQ(residual, -20000) << flag;
  }
}

TEST_F(ComputeWeekTest, OtherFlagsCountNowhere) {
  std::int32_t residual = 0;
  const WeekTotals totals = Compute({Item("260302", 'X', 'R', 5000)}, residual);
  EXPECT_EQ(totals.cells[1][2], 0);
  EXPECT_EQ(totals.company[kTotalColumn], 0);
  EXPECT_EQ(totals.net, 0);
}

TEST_F(ComputeWeekTest, SumsEachDayAndTheWeek) {
  std::int32_t residual = 0;
  const WeekTotals totals =
      Compute({Item("260301", 'P', 'R', 8000), Item("260301", 'P', 'B', 1250),
               Item("260302", 'P', 'R', 8000), Item("260302", 'C', 'F', 30000),
               Item("260307", 'P', 'A', 5000), Item("260307", 'P', 'X', 999)},
              residual);
  EXPECT_EQ(totals.cells[1][kTotalColumn], 16000);
  EXPECT_EQ(totals.personal[1], 9250);
  EXPECT_EQ(totals.personal[2], 8000);
  // Saturday holds just an advance and an item of unknown type, and neither enters the day's sum.
  EXPECT_EQ(totals.personal[7], 0);
  // Personal 17250 less the advance of 5000; the unknown type X counts nowhere.
  EXPECT_EQ(totals.personal[kTotalColumn], 12250);
  EXPECT_EQ(totals.company[2], 30000);
  EXPECT_EQ(totals.company[kTotalColumn], 30000);
  // Row 0 collects amounts whose type letter is unknown. They can be seen there but are in no
  // total.
  EXPECT_EQ(totals.cells[0][7], 999);
  EXPECT_FALSE(totals.company_owed);
  EXPECT_EQ(totals.amount_due, 12250);
  EXPECT_EQ(residual, 0);
}

TEST_F(ComputeWeekTest, ResidualCarriesIntoTheNextWeekOnly) {
  SetItems(state, {Item("260301", 'C', 'A', 30000), Item("260309", 'P', 'R', 40000),
                   Item("260316", 'P', 'L', 5000)});
  const WeekTable table = BuildWeekTable(state.ItemList, 3, state.Dates, 2026);
  ASSERT_EQ(table.weeks.size(), 3u);
  ScriptConsole console({});
  Toolkit tk(console);
  const auto names = ExpenseTypeNames(tk);
  std::int32_t residual = 0;

  // The weeks share one residual variable and must run in this order. Week 1 leaves -30000 in it,
  // week 2 nets -30000 + 40000 = 10000 and clears it to 0, and week 3 starts without debt.
  const WeekTotals week1 = ComputeWeek(state.ItemList, table.weeks[0], names, residual);
  EXPECT_EQ(week1.residual, 0);
  EXPECT_EQ(week1.net, -30000);
  EXPECT_TRUE(week1.company_owed);
  EXPECT_EQ(residual, -30000);

  const WeekTotals week2 = ComputeWeek(state.ItemList, table.weeks[1], names, residual);
  EXPECT_EQ(week2.residual, -30000);
  EXPECT_EQ(week2.net, 10000);
  EXPECT_FALSE(week2.company_owed);
  EXPECT_EQ(week2.amount_due, 10000);
  EXPECT_EQ(residual, 0);

  const WeekTotals week3 = ComputeWeek(state.ItemList, table.weeks[2], names, residual);
  EXPECT_EQ(week3.residual, 0);
  EXPECT_EQ(week3.amount_due, 5000);
  EXPECT_FALSE(week3.company_owed);
}

TEST_F(ComputeWeekTest, AResidualLargerThanTheWeekCarriesOnReduced) {
  std::int32_t residual = -50000;
  const WeekTotals totals = Compute({Item("260305", 'P', 'R', 20000)}, residual);
  // totals.residual keeps the amount brought in, while the caller's variable now holds what goes
  // on: -50000 + 20000 = -30000.
  EXPECT_EQ(totals.residual, -50000);
  EXPECT_EQ(totals.net, -30000);
  EXPECT_TRUE(totals.company_owed);
  EXPECT_EQ(totals.amount_due, 30000);
  EXPECT_EQ(residual, -30000);
}

TEST_F(ComputeWeekTest, RecomputingStartsFromZero) {
  SetItems(state, {Item("260303", 'P', 'L', 1000)});
  const WeekTable table = BuildWeekTable(state.ItemList, 1, state.Dates, 2026);
  ScriptConsole console({});
  Toolkit tk(console);
  const auto names = ExpenseTypeNames(tk);
  std::int32_t residual = 0;
  // The first result is dropped on purpose. A week of spending alone leaves the residual at 0, so
  // the second call has the same input and must give 1000, not 2000.
  ComputeWeek(state.ItemList, table.weeks[0], names, residual);
  const WeekTotals again = ComputeWeek(state.ItemList, table.weeks[0], names, residual);
  EXPECT_EQ(again.cells[3][3], 1000);
  EXPECT_EQ(again.personal[kTotalColumn], 1000);
}

TEST(AmountTextTest, KeepsEveryDigit) {
  struct Case {
    std::int32_t cents;
    const char* text;
  };
  // Texts are padded on the left to seven characters, with no zero before the point below 1.00.
  // Longer amounts grow instead of being cut: 1000000 cents take eight characters, and fitting
  // them into a column is left to the screen.
  const Case cases[] = {
      {0, "    .00"},        {5, "    .05"},        {12345, " 123.45"},
      {999999, "9999.99"},   {-99999, "-999.99"},   {1000000, "10000.00"},
      {1234567, "12345.67"}, {-100000, "-1000.00"}, {799999200, "7999992.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(AmountText(c.cents), c.text) << c.cents;
}

}  // namespace
}  // namespace tripex
