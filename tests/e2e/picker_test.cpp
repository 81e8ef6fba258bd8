// The start-date picker, run whole: changing the working year with Ins, and
// the previous pick that a year change or another command key keeps.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";

// Settings without a trip and no trip files: the picker comes up at once.
void WriteSettingsOnly(const Scratch& scratch) {
  scratch.Write("EXP.SET", SettingsText(kId, "", "275", "2026"));
}

TEST(PickerTest, InsChangesTheYearForGood) {
  Scratch scratch;
  WriteSettingsOnly(scratch);
  const RunResult run = RunTripex(scratch, "<Ins><snap>2027<Enter><snap><Esc>");
  EXPECT_TRUE(run.screens[0].Contains("Change Year?"));
  const Screen& picker = run.screens[1];
  EXPECT_TRUE(picker.Contains("Ins=New Year(2027)"));
  EXPECT_TRUE(picker.Contains("01/03"));  // the first Sunday of 2027
  EXPECT_FALSE(picker.Contains("01/04"));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(3), "2027");
}

// The year is a year whichever column the last grid was left on: after the
// amount column it was once edited as an amount, and 2027 became 2007.
TEST(PickerTest, TheYearIsEditedAsAYearAfterAnyGridColumn) {
  for (const char* to_column : {"", "<Tab><Tab><Tab>", "<Tab><Tab><Tab><Tab>"}) {
    SCOPED_TRACE(to_column);
    Scratch scratch;
    scratch.Write("EXP.SET", SettingsText(kId, "47110001.EXP", "275", "2026"));
    scratch.Write("47110001.EXP",
                  TripBytes(Header(kId, "260308", "Trip"), {Item("260308", 'P', 'R', 14900)}));
    const RunResult run =
        RunTripex(scratch, std::string(to_column) + "<Esc><Ins><Ins>2027<Enter><snap><Esc>");
    EXPECT_TRUE(run.screens[0].Contains("Ins=New Year(2027)"));
  }
}

TEST(PickerTest, ANewTripTakesTheChangedYear) {
  Scratch scratch;
  WriteSettingsOnly(scratch);
  RunTripex(scratch, "<Ins>2027<Enter><Enter><F10><Esc>");
  EXPECT_EQ(DecodeTripBytes(scratch.Read("47110001.EXP")).header.substr(0, 10), "4711270103");
}

// A folder with one trip of the year, so that the trip list shows and a pick
// made for a new trip that was never saved is the picker's previous pick.
void WriteOneTrip(const Scratch& scratch, const std::string& year) {
  scratch.Write("EXP.SET", SettingsText(kId, "", "275", year));
  scratch.Write("47110001.EXP", OneItemTrip(kId, year.substr(2) + "0308"));
}

// The 1-based cell where text begins in a dump row, or 0.
int CellOf(const std::string& row, const std::string& text) {
  const std::size_t at = row.find(text);
  if (at == std::string::npos) return 0;
  int cell = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++cell;
  }
  return cell;
}

// The attribute of the first cell of text on a screen, or -1 when absent.
int AttributeOf(const RunResult& run, std::size_t shot, const std::string& text) {
  const Screen& screen = run.screens.at(shot);
  const int row = screen.RowOf(text);
  if (row == 0) return -1;
  return AttributeAt(run.attrs.at(shot), row, CellOf(screen.Row(row), text));
}

constexpr int kBar = 63;  // the colour scheme's highlight

// After a change of year the bar stands on the previous pick when the new
// year has as many Sundays, and on the first line when it has not.
TEST(PickerTest, AfterAYearChangeTheBarKeepsThePreviousPickWhereItCan) {
  struct Case {
    const char* year;
    const char* to_pick;
    const char* new_year;
    const char* bar_on;
    const char* not_on;
  };
  const Case cases[] = {
      // 01/25 is the fourth Sunday of 2026; the fourth of 2027 is 01/24.
      {"2026", "<Down><Down><Down>", "2027", "01/24", "01/03"},
      // 12/31 is the 53rd Sunday of 1995; 1996 has 52.
      {"1995", "<End>", "1996", "01/07", "12/29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    Scratch scratch;
    WriteOneTrip(scratch, c.year);
    const RunResult run =
        RunTripex(scratch, std::string("<Ins>") + c.to_pick + "<Enter><Esc><Ins><Ins>" +
                               c.new_year + "<Enter><snap>");
    ASSERT_TRUE(run.screens[0].Contains(std::string("Ins=New Year(") + c.new_year + ")"));
    EXPECT_EQ(AttributeOf(run, 0, c.bar_on), kBar);
    EXPECT_NE(AttributeOf(run, 0, c.not_on), kBar);
  }
}

// A command key other than Ins (F10) ends the picker with the previous pick,
// and the new trip starts on that Sunday, not on the one under the bar.
TEST(PickerTest, F10EndsThePickerWithThePreviousPick) {
  Scratch scratch;
  WriteOneTrip(scratch, "2026");
  const RunResult run =
      RunTripex(scratch, "<Ins><Down><Down><Down><Enter><Esc><Ins><Down><F10><snap><F10><Esc>");
  EXPECT_EQ(run.screens[0].Row(25).rfind("47110002.EXP  F1(Help)", 0), 0u)
      << run.screens[0].Row(25);
  EXPECT_EQ(DecodeTripBytes(scratch.Read("47110002.EXP")).header.substr(0, 10), "4711260125");
}

struct RefusedYear {
  const char* label;
  const char* keys;
};

class RefusedYearTest : public ::testing::TestWithParam<RefusedYear> {};

TEST_P(RefusedYearTest, KeepsTheYearAndItsSundays) {
  Scratch scratch;
  WriteSettingsOnly(scratch);
  const RunResult run = RunTripex(scratch, std::string("<Ins>") + GetParam().keys + "<snap><Esc>");
  EXPECT_TRUE(run.screens[0].Contains("Ins=New Year(2026)"));
  EXPECT_TRUE(run.screens[0].Contains("01/04"));
  EXPECT_FALSE(run.screens[0].Contains("Change Year?"));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(3), "2026");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RefusedYearTest,
    ::testing::Values(RefusedYear{"TwoDigits", "<Del><Del><Del><Del>27<Enter>"},
                      RefusedYear{"Esc", "2027<Esc>"},
                      // Two-digit dates could not tell 1950 from 2050.
                      RefusedYear{"OutsideTheCenturyWindow", "1950<Enter>"}),
    [](const ::testing::TestParamInfo<RefusedYear>& info) { return info.param.label; });

}  // namespace
}  // namespace tripex::e2e
