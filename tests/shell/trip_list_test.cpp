/*
 * Checks the trip list from files to lines and back. TripListEntry makes a line from a file's name
 * and bytes, and ParseTripListLine reads the name and start date out of it again. The week marks
 * and the next free trip name are both worked out from such lines, the name also from what the
 * folder holds. Lists count from 1, and ListTripFiles leaves one line free because
 * AddExitEntryAndSort adds the exit entry afterwards.
 */
#include "shell/trip_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/item_line.h"
#include "data/text_helpers.h"
#include "shell/shell_test_support.h"
#include "table_test.h"

namespace tripex {
namespace {

using shell_test::ShellTest;

// Puts the text at position 5, right behind the four-character id, where the start date belongs.
std::string HeaderBytes(const std::string& start_and_description) {
  return PadRight("4711" + start_and_description, kTripHeaderLength);
}

struct EntryCase {
  std::string name;
  std::string bytes;
  std::string entry;
  std::string start_date;
};

// Runs each case both ways, so a change to the line's layout has to be made in the writer and the
// parser together. Names are padded to 12 characters: "AB.EXP" gets six blanks, which parsing
// takes off again. Positions 5-70 are 66 characters, here the date and 60 letters, so "TAIL" drops
// out.
TEST(TripListEntryTest, EntriesAndWhatIsReadBackFromThem) {
  const std::vector<EntryCase> cases = {
      {"47110003.EXP", HeaderBytes("260311Bonn visit"), "47110003.EXP: 260311Bonn visit", "260311"},
      // Short names are padded so the date keeps its place.
      {"AB.EXP", HeaderBytes("260315"), "AB.EXP      : 260315", "260315"},
      // Long names are kept whole.
      {"LONGTRIPNAME1.EXP", HeaderBytes("260322x"), "LONGTRIPNAME1.EXP: 260322x", "260322"},
      // Only header positions 5-70 are shown.
      {"47110004.EXP", HeaderBytes("260308" + std::string(60, 'a') + "TAIL"),
       "47110004.EXP: 260308" + std::string(60, 'a'), "260308"},
      // A cut file shows what it holds.
      {"47110005.EXP", "4711", "47110005.EXP: ", ""},
      {"47110006.EXP", "47112603", "47110006.EXP: 2603", "2603"},
  };
  ForEachCase(cases, &EntryCase::name, [&](const EntryCase& c) {
    const std::string entry = TripListEntry(c.name, c.bytes);
    EXPECT_EQ(entry, c.entry);
    const std::optional<TripListLine> line = ParseTripListLine(entry);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->name, c.name);
    // A date cut short comes back as it stands, such as "2603", so a result is not proof of a full
    // date.
    EXPECT_EQ(line->start_date, c.start_date);
  });
}

TEST(TripListEntryTest, TheExitEntryNamesNoTrip) {
  EXPECT_FALSE(ParseTripListLine(std::string(kExitEntry)).has_value());
  EXPECT_FALSE(ParseTripListLine("").has_value());
}

TEST(TripListEntryTest, TheExitEntrySortsFirst) {
  TextList list = MakeTextList(10);
  list[1] = "47110010.EXP: 260315";
  // Compared as signed characters these bytes would be negative and come before the digits.
  list[2] = "\x80\x80.EXP      : 260301";  // bytes above 127 sort last
  list[3] = "47110003.EXP: 260308";
  AddExitEntryAndSort(list, 3);
  EXPECT_EQ(list[1], std::string(kExitEntry));
  EXPECT_EQ(list[2], "47110003.EXP: 260308");
  EXPECT_EQ(list[3], "47110010.EXP: 260315");
  EXPECT_EQ(list[4], "\x80\x80.EXP      : 260301");
  EXPECT_EQ(ListCount(list), 4);
}

// The number is the four digits before an upper-case ".EXP", handed back through the second
// argument. "4711004.EXP" also ends in four digits but is one character short, so it is refused.
TEST(TripListEntryTest, NumberedNames) {
  int number = -1;
  EXPECT_TRUE(IsNumberedTripName("47110042.EXP", number));
  EXPECT_EQ(number, 42);
  EXPECT_FALSE(IsNumberedTripName("4711004.EXP", number));
  EXPECT_FALSE(IsNumberedTripName("4711004x.EXP", number));
  EXPECT_FALSE(IsNumberedTripName("47110042.exp", number));
}

class WeekMarkTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildSundays(dates, 2026); }

  // Gives the line numbers of the starred Sundays. The calendar lives on between calls within a
  // test, so marks from an earlier call would show up here if MarkTripWeeks did not clear them.
  std::vector<int> MarkedSundays(const std::vector<std::string>& entries) {
    TextList list = MakeTextList(20);
    for (std::size_t i = 0; i < entries.size(); ++i) list[i + 1] = entries[i];
    MarkTripWeeks(dates, "2026", list);
    std::vector<int> marked;
    for (int d = 1; d <= ListCount(dates.SundayList); ++d) {
      if (dates.SundayList[d][5] == '*') marked.push_back(d);
    }
    return marked;
  }

  Calendar dates;
};

TEST_F(WeekMarkTest, MarksTheSundayOnOrBeforeEachStart) {
  struct Case {
    std::string entry;
    std::vector<int> marked;
  };
  const std::vector<Case> cases = {
      {"47110003.EXP: 260311", {10}},       // Wednesday after 03/08
      {"47110003.EXP: 260308", {10}},       // the Sunday itself
      {"47110003.EXP: 260104", {1}},        // the first Sunday
      {"47110003.EXP: 261231", {52}},       // after the last Sunday
      {"47110003.EXP: 260102", {}},         // before the first Sunday
      {"47110003.EXP: 250311", {}},         // another year
      {"47110000.EXP: 260311", {}},         // a template
      {"AB.EXP      : 260311", {10}},       // a short name
      {"LONGTRIPNAME1.EXP: 260311", {10}},  // a long name
      {"47110003.EXP: ", {}},               // no start date
      {std::string(kExitEntry), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(MarkedSundays({c.entry}), c.marked) << c.entry;
}

TEST_F(WeekMarkTest, OldMarksAreClearedFirst) {
  EXPECT_EQ(MarkedSundays({"47110003.EXP: 260311", "47110004.EXP: 260322"}),
            (std::vector<int>{10, 12}));
  EXPECT_EQ(MarkedSundays({"47110004.EXP: 260322"}), (std::vector<int>{12}));
  EXPECT_EQ(MarkedSundays({}), (std::vector<int>{}));
}

class NextTripNameTest : public ShellTest {
 protected:
  std::string Next(const std::vector<std::string>& names) {
    TextList list = MakeTextList(20);
    list[1] = std::string(kExitEntry);
    for (std::size_t i = 0; i < names.size(); ++i) list[i + 2] = TripListEntry(names[i], "");
    return NextTripName(list, "4711");
  }
};

// Gaps are not filled: after 3 and 10 comes 11, not 4. Names with another id or without a number
// do not count, and a template, number 0, leads to 1 just as an empty list does.
TEST_F(NextTripNameTest, OneMoreThanTheHighestOwnNumber) {
  EXPECT_EQ(Next({}), "47110001.EXP");
  EXPECT_EQ(Next({"47110000.EXP"}), "47110001.EXP");
  EXPECT_EQ(Next({"47110003.EXP", "47110010.EXP"}), "47110011.EXP");
  EXPECT_EQ(Next({"47110003.EXP", "99990050.EXP", "zzzz.EXP", "4711abcd.EXP"}), "47110004.EXP");
  EXPECT_EQ(Next({"47119998.EXP"}), "47119999.EXP");
}

// There is no wrapping round to the free numbers below; an empty name says that none is left.
TEST_F(NextTripNameTest, NoNumberAfter9999) {
  EXPECT_EQ(Next({"47110001.EXP", "47119999.EXP"}), "");
}

// A listed trip 3 suggests 4, but 4 and 5 are in the folder, so the search moves on to 6. Without
// this step a new trip could take the name of a file the list does not show.
TEST_F(NextTripNameTest, SkipsNamesThatExistButAreNotListed) {
  WriteBytes("47110004.EXP", "");
  WriteBytes("47110005.EXP", "");
  EXPECT_EQ(Next({"47110003.EXP"}), "47110006.EXP");
  WriteBytes("47119999.EXP", "");
  EXPECT_EQ(Next({"47119998.EXP"}), "");
}

class ListTripFilesTest : public ShellTest {};

TEST_F(ListTripFilesTest, ListsEveryTripFileButKeepsALineForTheExitEntry) {
  for (int number = 1; number <= 12; ++number) {
    std::string digits = std::to_string(number);
    // Fills up to four digits, so 7 becomes "0007" and the names sort in number order.
    digits.insert(0, 4 - digits.size(), '0');
    WriteBytes("4711" + digits + ".EXP", HeaderBytes("260308"));
  }
  WriteBytes("notes.txt", "x");
  // Would sort before the numbered trips, so listing it would push 0001 off the first line.
  WriteBytes(".0000.EXP", HeaderBytes("260308"));
  std::filesystem::create_directory("DIR.EXP");
  TextList list = MakeTextList(10);
  // Twelve trips compete for ten lines: nine are listed and the tenth stays empty for the exit
  // entry.
  EXPECT_EQ(ListTripFiles(*tk, list), 9);
  // The first names in order are the ones kept.
  EXPECT_EQ(list[1], "47110001.EXP: 260308");
  EXPECT_EQ(list[9], "47110009.EXP: 260308");
  EXPECT_TRUE(list[10].empty());
  AddExitEntryAndSort(list, 9);
  EXPECT_EQ(list[1], std::string(kExitEntry));
  EXPECT_EQ(ListCount(list), 10);
}

TEST_F(ListTripFilesTest, AnEmptyFolderGivesNone) {
  TextList list = MakeTextList(10);
  // A line from an earlier listing has to go even when no file takes its place.
  list[1] = "left over";
  EXPECT_EQ(ListTripFiles(*tk, list), 0);
  EXPECT_TRUE(list[1].empty());
}

}  // namespace
}  // namespace tripex
