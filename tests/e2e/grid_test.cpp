// The expense grid reached through the shell, run whole: an amount edited
// and saved, and the voucher shown and left.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tripex::e2e
