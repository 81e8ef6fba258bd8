/*
 * Checks how a new trip is put together from a picked Sunday: its header, its items and the dates
 * those items get. The fixture fills the shared state first, because NewTripHeader reads the id
 * and the picked Sunday from it. BuildNewTrip then fills the item list in that state, from the
 * template in the current folder if there is one and otherwise with a default week. Nothing is
 * written to disk until a trip is saved.
 */
#include "shell/new_trip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/item_line.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "item_builder.h"
#include "shell/shell_test_support.h"
#include "table_test.h"

namespace tripex {
namespace {

using shell_test::ShellTest;

// Fixes all but date and type, so two items made from the same pair compare equal as whole
// strings.
std::string Dated(const std::string& date, char type) {
  return Item(date, 'P', type, 0);
}

std::vector<std::string> Dates(const ItemBlock& items) {
  std::vector<std::string> dates;
  for (int i = 1; i <= ListCount(items); ++i) dates.emplace_back(items[i].substr(0, 6));
  return dates;
}

// Redating keeps the grouping of the old dates but not their gaps: items that shared a date still
// share one, and each change of date moves on one day. So 260203, 260203, 260205, 260209 from
// 260308 become 08, 08, 09, 10. The second case also crosses a month's end, from 260131 to 260201.
TEST(RedateTemplateItemsTest, EachNewDateIsTheNextDay) {
  struct Case {
    std::vector<std::string> old_dates;
    std::string start;
    std::vector<std::string> new_dates;
  };
  const std::vector<Case> cases = {
      {{"260203", "260203", "260205", "260209"},
       "260308",
       {"260308", "260308", "260309", "260310"}},
      {{"250101", "250601", "251231"}, "260130", {"260130", "260131", "260201"}},
      {{"260203"}, "261227", {"261227"}},
      {{"260110", "260110", "260110"}, "260301", {"260301", "260301", "260301"}},
  };
  ForEachCase(cases, CaseInput(&Case::old_dates, &Case::start), [&](const Case& c) {
    ItemBlock items(10);
    for (std::size_t i = 0; i < c.old_dates.size(); ++i) {
      items.Set(static_cast<int>(i) + 1, Dated(c.old_dates[i], 'R'));
    }
    RedateTemplateItems(items, static_cast<int>(c.old_dates.size()), c.start);
    EXPECT_EQ(Dates(items), c.new_dates);
    // What follows the six date characters has to survive the redating.
    EXPECT_EQ(items[1].substr(6), Dated(c.start, 'R').substr(6));
  });
}

class BuildNewTripTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    state.EmployeeId = "4711";
    state.CurrentYear = 2026;
    state.YearText = "2026";
    BuildSundays(state.Dates, 2026);
    // The list counts from 1 at 01/04, so entry 10 lies nine weeks later.
    state.PickedSunday = 10;  // 03/08
    state.CurrentTripFile = "47110003.EXP";
    state.TripHeader = NewTripHeader(state);
  }
};

TEST_F(BuildNewTripTest, TheHeaderOfAPickedSunday) {
  EXPECT_EQ(state.TripHeader, PadRight("4711260308", kTripHeaderLength));
  EXPECT_EQ(PickedStartDate(state), "260308");
  state.EmployeeId = "47";  // a short id from a hand-edited settings file
  // The id field is four wide, so "47" gets two blanks and the date still begins at the fifth
  // character.
  EXPECT_EQ(NewTripHeader(state).substr(0, 10), "47  260308");
  EXPECT_EQ(NewTripHeader(state).size(), 330u);
}

TEST_F(BuildNewTripTest, WithoutATemplateTheDefaultWeek) {
  ASSERT_TRUE(BuildNewTrip(*tk, state));
  EXPECT_EQ(ListCount(state.ItemList), 21);
  EXPECT_EQ(state.ItemList[1].substr(0, 10),
            std::string("260308") + kSeparator + "C" + kSeparator + "A");
  // The week runs from the picked Sunday to the Friday five days later.
  EXPECT_EQ(state.ItemList[21].substr(0, 10),
            std::string("260313") + kSeparator + "C" + kSeparator + "K");
  EXPECT_EQ(state.TripHeader, PadRight("4711260308", kTripHeaderLength));
  EXPECT_FALSE(FileExists("47110003.EXP"));  // only saving makes the file
}

TEST_F(BuildNewTripTest, TheTemplateKeepsItsDescriptionAndSlots) {
  std::string header = PadRight("4711260203Template", kTripHeaderLength);
  // Bytes far behind the description show that the template's header is carried over, with just
  // its date replaced.
  header.replace(320, 2, "\x03\x0F");
  ItemBlock items(kItemCapacity);
  items.Set(1, Dated("260203", 'F'));
  items.Set(2, Dated("260204", 'D'));
  WriteBytes("47110000.EXP", EncodeTrip(header, items));
  // Lies past the template's two items, so it would survive if the old list were not cleared.
  state.ItemList.Set(5, "left over");
  ASSERT_TRUE(BuildNewTrip(*tk, state));
  EXPECT_EQ(ListCount(state.ItemList), 2);
  EXPECT_EQ(state.ItemList[1], Dated("260308", 'F'));
  EXPECT_EQ(state.ItemList[2], Dated("260309", 'D'));
  EXPECT_TRUE(state.ItemList[5].empty());
  std::string expected = PadRight("4711260308Template", kTripHeaderLength);
  expected.replace(320, 2, "\x03\x0F");
  EXPECT_EQ(state.TripHeader, expected);
}

TEST_F(BuildNewTripTest, AFolderNamedLikeTheTemplateIsNoTemplate) {
  // Has the template's exact name, so asking whether the name exists is not enough.
  std::filesystem::create_directory("47110000.EXP");
  // A folder is no trip file: the default week, as if there were none.
  ASSERT_TRUE(BuildNewTrip(*tk, state));
  EXPECT_EQ(ListCount(state.ItemList), 21);
}

}  // namespace
}  // namespace tripex
