// The start-date picker, run whole: changing the working year with Ins.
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
