#include "data/calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "item_builder.h"
#include "table_test.h"

namespace tripex {
namespace {

TEST(FullYearTest, CenturyWindow) {
  const std::vector<std::pair<int, int>> cases = {
      {0, 2000}, {26, 2026}, {68, 2068}, {69, 1969}, {93, 1993}, {99, 1999},
  };
  for (auto [yy, year] : cases) EXPECT_EQ(FullYear(yy), year) << yy;
}

TEST(WeekdayTest, KnownDates) {
  struct Case {
    int year, month, day, weekday;
  };
  const std::vector<Case> cases = {
      {1993, 8, 1, 0},  {1993, 8, 2, 1},  {1995, 1, 1, 0},   {1996, 1, 1, 1},   {1900, 3, 1, 4},
      {1969, 7, 20, 0}, {2000, 2, 29, 2}, {2000, 3, 1, 3},   {2024, 2, 29, 4},  {2026, 1, 1, 4},
      {2026, 3, 8, 0},  {2026, 3, 14, 6}, {2068, 12, 31, 1}, {2099, 12, 31, 4},
  };
  ForEachCase(cases, CaseInput(&Case::year, &Case::month, &Case::day),
              [&](const Case& c) { EXPECT_EQ(Weekday(c.year, c.month, c.day), c.weekday); });
}

TEST(WeekdayNameTest, TwoDigitYearsUseTheCenturyWindow) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"930801", "Sun"}, {"930802", "Mon"}, {"260308", "Sun"}, {"260311", "Wed"}, {"260314", "Sat"},
      {"260101", "Thu"}, {"000101", "Sat"}, {"690720", "Sun"}, {"991231", "Fri"}, {"681231", "Mon"},
  };
  for (const auto& [date, name] : cases) EXPECT_EQ(WeekdayName(date), name) << date;
}

TEST(WeekdayNameTest, BadDatesGiveSomeName) {
  for (std::string date : {"", "      ", "9", "991399", "\xFF\xFF\xFF\xFF\xFF\xFF"}) {
    EXPECT_EQ(WeekdayName(date).size(), 3u) << date;
  }
}

TEST(BuildSundaysTest, YearStartingOnSundayHas53) {
  Calendar calendar;
  BuildSundays(calendar, 1995);
  EXPECT_EQ(calendar.MonthLengths[2], 28);
  EXPECT_EQ(ListCount(calendar.SundayList), 53);
  EXPECT_EQ(calendar.SundayList[1], "01/01 ");
  EXPECT_EQ(calendar.SundayList[5], "01/29 ");
  EXPECT_EQ(calendar.SundayList[6], "02/05 ");
  EXPECT_EQ(calendar.SundayList[53], "12/31 ");
  EXPECT_EQ(calendar.SundayList[54], "");
}

TEST(BuildSundaysTest, RebuildClearsTheEntriesAndMarksOfTheYearBefore) {
  Calendar calendar;
  BuildSundays(calendar, 1995);
  calendar.SundayList[10][5] = '*';
  BuildSundays(calendar, 1996);
  EXPECT_EQ(calendar.MonthLengths[2], 29);
  EXPECT_EQ(ListCount(calendar.SundayList), 52);
  EXPECT_EQ(calendar.SundayList[1], "01/07 ");
  EXPECT_EQ(calendar.SundayList[9], "03/03 ");  // past 29 February
  EXPECT_EQ(calendar.SundayList[10], "03/10 ");
  EXPECT_EQ(calendar.SundayList[52], "12/29 ");
  EXPECT_EQ(calendar.SundayList[53], "");
  EXPECT_EQ(ListCapacity(calendar.SundayList), kSundayCapacity);
}

TEST(BuildSundaysTest, EverySundayOfTheYearInOrder) {
  for (int year : {1993, 1999, 2000, 2026, 2027, 2028}) {
    Calendar calendar;
    BuildSundays(calendar, year);
    const int count = ListCount(calendar.SundayList);
    ASSERT_GE(count, 52) << year;
    ASSERT_LE(count, 53) << year;
    for (int k = 1; k <= count; ++k) {
      const std::string& entry = calendar.SundayList[static_cast<std::size_t>(k)];
      ASSERT_EQ(entry.size(), 6u);
      const int month = std::stoi(entry.substr(0, 2));
      const int day = std::stoi(entry.substr(3, 2));
      EXPECT_EQ(Weekday(year, month, day), 0) << year << " " << entry;
      if (k == 1) {
        EXPECT_LE(day, 7);
      }
      if (k == count) {
        EXPECT_GT(day, 24) << year;
      }
    }
  }
}

// Each date steps by its own year's months: the working year plays no part.
TEST(StepDateTest, MonthLeapAndCenturyTurns) {
  struct Case {
    std::string date;
    int step;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"960131", 1, "960201"},
      {"960301", -1, "960229"},
      {"960228", 1, "960229"},
      {"960229", 1, "960301"},
      {"950301", -1, "950228"},
      {"950228", 1, "950301"},
      {"260308", 1, "260309"},
      {"260309", -1, "260308"},
      {"261231", 1, "270101"},
      {"270101", -1, "261231"},
      {"991231", 1, "000101"},
      {"000101", -1, "991231"},
      {"001231", 1, "010101"},
      {"010101", -1, "001231"},
      {"260430", 1, "260501"},
      {"260501", -1, "260430"},
      // February by the century window: 2000 and 2068 are leap years, 1969
      // and 2026 are not.
      {"000228", 1, "000229"},
      {"000301", -1, "000229"},
      {"680301", -1, "680229"},
      {"690301", -1, "690228"},
      {"690228", 1, "690301"},
      {"260301", -1, "260228"},
      {"240301", -1, "240229"},
      // Months no date has: never outside the month table.
      {"950001", -1, "941231"},
      {"951399", 1, "960101"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepDate(c.date, c.step), c.result) << c.date << " " << c.step;
  }
}

TEST(StepDateTest, AWholeYearForwardAndBackMeetsEveryDay) {
  std::string date = "280101";
  int days = 0;
  while (date != "290101") {
    const std::string next = StepDate(date, 1);
    EXPECT_EQ(StepDate(next, -1), date);
    date = next;
    ASSERT_LT(++days, 400);
  }
  EXPECT_EQ(days, 366);
}

ItemBlock LinesWithDates(const std::vector<std::string>& dates) {
  ItemBlock items;
  for (std::size_t i = 0; i < dates.size(); ++i) {
    items.Set(static_cast<int>(i) + 1,
              dates[i] + ItemTemplate().substr(6, 13) + "item " + std::to_string(i + 1));
  }
  return items;
}

TEST(SortItemsByDateTest, NoneOrOneLineChangesNothing) {
  ItemBlock items = LinesWithDates({"260310", "260308"});
  const std::vector<std::string> before = LinesOf(items);
  SortItemsByDate(items, 0);
  EXPECT_EQ(LinesOf(items), before);
  SortItemsByDate(items, 1);
  EXPECT_EQ(LinesOf(items), before);
}

TEST(SortItemsByDateTest, OrdersTheFirstNLinesAndKeepsEveryLine) {
  std::vector<std::string> dates;
  unsigned seed = 12345;
  for (int i = 0; i < 97; ++i) {
    seed = seed * 1103515245u + 12345u;
    dates.push_back("2603" + std::to_string(10 + (seed >> 16) % 20));
  }
  ItemBlock items = LinesWithDates(dates);
  const int n = 90;
  const std::vector<std::string> before = LinesOf(items);
  SortItemsByDate(items, n);

  const std::vector<std::string> after = LinesOf(items);
  std::vector<std::string> sorted(after.begin(), after.begin() + n);
  std::vector<std::string> original(before.begin(), before.begin() + n);
  for (int i = 1; i < n; ++i) {
    EXPECT_LE(sorted[static_cast<std::size_t>(i - 1)].substr(0, 6),
              sorted[static_cast<std::size_t>(i)].substr(0, 6));
  }
  std::sort(sorted.begin(), sorted.end());
  std::sort(original.begin(), original.end());
  EXPECT_EQ(sorted, original);
  for (std::size_t i = n; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]);
}

TEST(SortItemsByDateTest, SortedListStaysAsItIs) {
  ItemBlock items = LinesWithDates({"260308", "260308", "260309", "260309", "260309", "260314"});
  const std::vector<std::string> before = LinesOf(items);
  SortItemsByDate(items, 6);
  EXPECT_EQ(LinesOf(items), before);
}

// The sort as a line-by-line Shell sort with halving gaps, written out step by
// step: equal dates must end up in exactly the order it leaves them.
void ClassicSortByDate(std::vector<std::string>& items, int n) {
  auto date = [&](int i) { return items[static_cast<std::size_t>(i - 1)].substr(0, 6); };
  int gap = n / 2;
  while (gap > 0) {
    int limit = n - gap;
    do {
      int last = 0;
      for (int i = 1; i <= limit; ++i) {
        if (date(i) > date(i + gap)) {
          std::swap(items[static_cast<std::size_t>(i - 1)],
                    items[static_cast<std::size_t>(i + gap - 1)]);
          last = i;
        }
      }
      limit = last;
    } while (limit != 0);
    gap = gap / 2;
  }
}

// The block holds every line at its full length, so the short lines of a
// damaged file stand here blank-padded, as a load leaves them: what follows
// a short date ("#" and the line's number, blanks) is part of its date.
TEST(SortItemsByDateTest, EqualDatesEndWhereTheLineByLineSortPutsThem) {
  // Few distinct dates, so most lines share one; short lines and bytes above
  // 127 as a damaged file may hold them.
  const std::vector<std::string> dates = {"260308",
                                          "260309",
                                          "260310",
                                          "2603",
                                          "26031",
                                          "\xB3\xB3\xB3\xB3\xB3\xB3",
                                          "990101",
                                          "000101",
                                          std::string("26\0\0"
                                                      "08",
                                                      6),
                                          "  0308"};
  std::mt19937 random(20260310);
  for (int round = 0; round < 120; ++round) {
    const int n = round < 10 ? round : static_cast<int>(random() % (kItemCapacity + 1));
    ItemBlock items;
    for (int i = 1; i <= n; ++i) {
      items.Set(i, dates[random() % dates.size()] + "#" + std::to_string(i));
    }
    std::vector<std::string> expected = LinesOf(items);
    ClassicSortByDate(expected, n);
    SortItemsByDate(items, n);
    ASSERT_EQ(LinesOf(items), expected) << "round " << round << ", " << n << " lines";
  }
}

// Lists that are in order, or one step from it, take the path that finds
// them in order first: it must judge order exactly as the passes do. The
// block pads the short lines with blanks (the empty one is all blanks).
TEST(SortItemsByDateTest, NearlySortedListsEndAsTheLineByLineSortLeavesThem) {
  const std::vector<std::vector<std::string>> cases = {
      {"260301", "\xB3\xB3\xB3\xB3\xB3\xB3"},
      {"\xB3\xB3\xB3\xB3\xB3\xB3", "260301"},
      {"2603", "260301"},
      {"260301", "2603"},
      {"", "260301"},
      {"260308 second", "260308 first", "260309"},
      {"260301", "260302", "260303", "260304", "260306", "260305"},
      {"260302", "260301", "260303", "260304", "260305", "260306"},
  };
  for (const std::vector<std::string>& lines : cases) {
    const int n = static_cast<int>(lines.size());
    ItemBlock items = BlockOf(lines, 8);
    std::vector<std::string> expected = LinesOf(items);
    ClassicSortByDate(expected, n);
    SortItemsByDate(items, n);
    EXPECT_EQ(LinesOf(items), expected) << lines[0] << " / " << lines[1];
  }
}

// A block has no empty lines to sort to the front: a count past the block's
// is cut to its count, and the entry past it stays empty.
TEST(SortItemsByDateTest, CountBeyondTheListIsCut) {
  ItemBlock items = BlockOf({"260309", "260308"}, 3);
  SortItemsByDate(items, 50);
  EXPECT_EQ(items[3], "");
  EXPECT_EQ(ItemDate(items[2]), "260309");
  EXPECT_EQ(ItemDate(items[1]), "260308");
}

}  // namespace
}  // namespace tripex
