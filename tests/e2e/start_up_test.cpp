// Start-up and leaving, run whole: the first run's questions, where the
// program starts, and what it leaves behind in EXP.SET.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "shell/leaving.h"
#include "table_test.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kAnswers = "4711<Enter>275<Enter>";

TEST(StartUpTest, FirstRunAsksThenBuildsTheDefaultWeekAndRemembersIt) {
  Scratch scratch;
  // 03/08 is the tenth Sunday of 2026.
  const std::string keys =
      std::string(kAnswers) + "<snap>" + Repeat("<Down>", 9) + "<Enter><snap><F10><snap><Esc>";
  const RunResult run = RunTripex(scratch, keys);
  EXPECT_EQ(run.exit_status, 0) << run.error_output;
  ASSERT_EQ(run.screens.size(), 4u);

  const Screen& picker = run.screens[0];
  EXPECT_TRUE(picker.Contains("Pick Your Trip Start Date (A Sunday)"));
  EXPECT_TRUE(picker.Contains("Ins=New Year(2026)"));
  EXPECT_TRUE(picker.Contains("01/04"));
  EXPECT_TRUE(picker.Contains("12/27"));
  EXPECT_FALSE(picker.Contains("Exit!/Quit!/Finis!"));

  const Screen& grid = run.screens[1];
  EXPECT_EQ(grid.Row(25).rfind("47110001.EXP  F1(Help)", 0), 0u) << grid.Row(25);
  EXPECT_TRUE(grid.Contains("Advance"));
  EXPECT_TRUE(run.WaitShowed("47110001.EXP Saved!"));
  EXPECT_TRUE(run.screens[2].Contains("47110001.EXP: 260308"));
  EXPECT_TRUE(run.WaitShowed(kCreditBanner));

  EXPECT_EQ(scratch.Read("EXP.SET"), SettingsText(kId, "47110001.EXP", "275", "2026"));

  const DecodedTrip trip = DecodeTripBytes(scratch.Read("47110001.EXP"));
  EXPECT_EQ(trip.header, Header(kId, "260308"));
  struct Expected {
    const char* date;
    char allocation;
    char type;
  };
  const std::vector<Expected> week = {
      {"260308", 'C', 'A'}, {"260308", 'C', 'F'}, {"260308", 'P', 'R'}, {"260308", 'P', 'D'},
      {"260309", 'P', 'R'}, {"260309", 'P', 'B'}, {"260309", 'P', 'L'}, {"260309", 'P', 'D'},
      {"260310", 'P', 'R'}, {"260310", 'P', 'B'}, {"260310", 'P', 'L'}, {"260310", 'P', 'D'},
      {"260311", 'P', 'R'}, {"260311", 'P', 'B'}, {"260311", 'P', 'L'}, {"260311", 'P', 'D'},
      {"260312", 'P', 'R'}, {"260312", 'P', 'B'}, {"260312", 'P', 'L'}, {"260312", 'P', 'D'},
      {"260313", 'C', 'K'}};
  ASSERT_EQ(trip.items.size(), week.size());
  // Items of one date may come back in any order; compare each day as a set.
  std::multiset<std::string> expected_items;
  std::multiset<std::string> saved_items;
  for (std::size_t i = 0; i < week.size(); ++i) {
    expected_items.insert(std::string(week[i].date) + week[i].allocation + week[i].type);
    saved_items.insert(trip.items[i].substr(0, 6) + trip.items[i][7] + trip.items[i][9]);
    EXPECT_EQ(trip.items[i].substr(0, 6), week[i].date) << "item " << i + 1;
  }
  EXPECT_EQ(saved_items, expected_items);
}

TEST(StartUpTest, FirstRunRefusesShortIdsAndZeroRates) {
  Scratch scratch;
  // "12" leaves blanks in the id; 0, blanks and ".27" give a rate of 0.
  const std::string keys =
      "12<Enter><snap>4711<Enter>0<Enter><snap><Enter>.27<Enter><snap>275<Enter><snap><Esc>";
  const RunResult run = RunTripex(scratch, keys);
  ASSERT_EQ(run.screens.size(), 5u);
  EXPECT_TRUE(run.screens[0].Contains("Enter 4 Char Emp ID"));
  EXPECT_TRUE(run.screens[1].Contains("Enter Cents/Mile as .000 (1/100)"));
  EXPECT_TRUE(run.screens[2].Contains("Enter Cents/Mile as .000 (1/100)"));
  EXPECT_TRUE(run.screens[3].Contains("Ins=New Year(2026)"));
  // Leaving from the picker records the trip chosen for creation, though no
  // file of that name exists.
  EXPECT_EQ(scratch.Read("EXP.SET"), SettingsText(kId, "47110001.EXP", "275", "2026"));
  EXPECT_FALSE(scratch.Exists("47110001.EXP"));
}

// A first run in a folder that holds trips shows the list after the questions.
// The id field takes digits only: the letters are dropped, not refused with
// the digits. Leaving from the list keeps the id and the rate, with no trip
// named, so the next start asks nothing and shows the list at once.
TEST(StartUpTest, FirstRunLeftFromTheTripListIsRememberedWithNoTrip) {
  Scratch scratch;
  scratch.Write("12340003.EXP", OneItemTrip("1234", "260308"));
  const RunResult run = RunTripex(scratch, "AB12CD34<Enter>275<Enter><snap><Esc>");
  EXPECT_TRUE(run.screens[0].Contains("Exit!/Quit!/Finis!"));
  EXPECT_EQ(scratch.Read("EXP.SET"), SettingsText("1234", "", "275", "2026"));

  const RunResult second = RunTripex(scratch, "<snap>");
  EXPECT_FALSE(second.screens[0].Contains("Enter 4 Char Emp ID"));
  EXPECT_TRUE(second.screens[0].Contains("12340003.EXP: 260308"));
}

TEST(StartUpTest, TheYearOfAFirstRunIsTheSystemYear) {
  Scratch scratch;
  RunOptions options;
  options.now = "2031-06-01 12:00:00";
  const RunResult run = RunTripex(scratch, std::string(kAnswers) + "<snap><Esc>", options);
  EXPECT_TRUE(run.screens[0].Contains("Ins=New Year(2031)"));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(3), "2031");
}

TEST(StartUpTest, SettingsNamingAnExistingTripOpenTheGridAtOnce) {
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, "47110005.EXP", "275", "2026"));
  scratch.Write("47110005.EXP", OneItemTrip(kId, "260308"));
  scratch.Write("47110006.EXP", OneItemTrip(kId, "260315"));
  const RunResult run = RunTripex(scratch, "<snap>");
  const Screen& screen = run.screens[0];
  EXPECT_EQ(screen.Row(25).rfind("47110005.EXP  F1(Help)", 0), 0u) << screen.Row(25);
  EXPECT_TRUE(screen.Contains("Hotel"));
  EXPECT_FALSE(screen.Contains("Exit!/Quit!/Finis!"));
}

TEST(StartUpTest, ALaterStartAsksNothing) {
  Scratch scratch;
  RunTripex(scratch, std::string(kAnswers) + "<Esc>");
  const RunResult second = RunTripex(scratch, "<snap>");
  EXPECT_FALSE(second.screens[0].Contains("Enter 4 Char Emp ID"));
  // The remembered trip was never saved: no trip files, so the picker again.
  EXPECT_TRUE(second.screens[0].Contains("Ins=New Year(2026)"));
}

// The trip named on the command line, when the settings name an existing trip.
struct TailCase {
  const char* tail;
  const char* opened;
  bool exists;
};

class CommandTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTailTest, OpensOrCreatesTheNamedTrip) {
  const TailCase& c = GetParam();
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, "47110005.EXP", "275", "2026"));
  scratch.Write("47110005.EXP", OneItemTrip(kId, "260308"));
  scratch.Write("AB.EXP", OneItemTrip(kId, "260315"));
  RunOptions options;
  options.arguments = {c.tail};
  // A new trip asks for its Sunday first; Enter takes 01/04.
  const std::string keys = c.exists ? "<snap><F10><Esc>" : "<snap><Enter><snap><F10><Esc>";
  const RunResult run = RunTripex(scratch, keys, options);
  const Screen& grid = run.screens[c.exists ? 0 : 1];
  if (!c.exists) {
    EXPECT_TRUE(run.screens[0].Contains("Pick Your Trip Start Date (A Sunday)"));
  }
  EXPECT_EQ(grid.Row(25).rfind(std::string(c.opened) + "  F1(Help)", 0), 0u) << grid.Row(25);
  EXPECT_TRUE(scratch.Exists(c.opened));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(1), c.opened);
  if (!c.exists) {
    EXPECT_EQ(DecodeTripBytes(scratch.Read(c.opened)).header.substr(0, 10), "4711260104");
  }
}

INSTANTIATE_TEST_SUITE_P(Tails, CommandTailTest,
                         ::testing::Values(TailCase{"47110007", "47110007.EXP", false},
                                           TailCase{"AB.EXP", "AB.EXP", true},
                                           TailCase{"AB", "AB.EXP", true},
                                           TailCase{"ab.exp", "ab.exp.EXP", false}));

TEST(StartUpTest, ATailIsIgnoredWhenTheRememberedTripIsGone) {
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, "47110009.EXP", "275", "2026"));
  scratch.Write("47110005.EXP", OneItemTrip(kId, "260308"));
  RunOptions options;
  options.arguments = {"47110005"};
  const RunResult run = RunTripex(scratch, "<snap>", options);
  EXPECT_TRUE(run.screens[0].Contains("Exit!/Quit!/Finis!"));
  EXPECT_TRUE(run.screens[0].Contains("47110005.EXP: 260308"));
}

// A trip opened at start, remembered or named, makes its year the working
// year, as choosing it from the list does: its voucher shows its own weeks,
// not "No Expense Items In The Weeks Of" the year the settings held.
TEST(StartUpTest, ATripOpenedAtStartMakesItsYearTheWorkingYear) {
  struct Case {
    const char* what;
    const char* remembered;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"the remembered trip", "47110005.EXP", {}},
      {"a trip named on the command line", "47110006.EXP", {"47110005"}},
  };
  ForEachCase(cases, &Case::what, [](const Case& c) {
    Scratch scratch;
    scratch.Write("EXP.SET", SettingsText(kId, c.remembered, "275", "2027"));
    scratch.Write("47110005.EXP", OneItemTrip(kId, "260308"));
    scratch.Write("47110006.EXP", OneItemTrip(kId, "270103"));
    RunOptions options;
    options.arguments = c.arguments;
    const RunResult run = RunTripex(scratch, "<F2><snap><Esc><Esc><Esc>", options);
    ASSERT_EQ(run.screens.size(), 2u) << run.error_output;
    const Screen& voucher = run.screens[0];
    EXPECT_TRUE(voucher.Contains("47110005.EXP: 1 of 1")) << voucher.Row(25);
    EXPECT_TRUE(voucher.Contains("03/08")) << voucher.Row(1);
    EXPECT_FALSE(voucher.Contains("No Expense Items")) << voucher.Row(12);
    EXPECT_FALSE(voucher.Contains("Outside Weeks")) << voucher.Row(2);
    EXPECT_EQ(scratch.Read("EXP.SET"), SettingsText(kId, "47110005.EXP", "275", "2026"));
  });
}

TEST(StartUpTest, AnUnreadableRememberedTripIsReportedAndTheListShown) {
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, "47110005.EXP", "275", "2026"));
  scratch.Write("47110005.EXP", OneItemTrip(kId, "260308"));
  scratch.Write("47110006.EXP", OneItemTrip(kId, "260315"));
  std::filesystem::permissions(scratch.Path("47110005.EXP"), std::filesystem::perms::none);
  RunOptions options;
  options.unprivileged = true;
  const RunResult run = RunTripex(scratch, "<snap>", options);
  EXPECT_TRUE(run.WaitShowed("Error Permission denied Opening 47110005.EXP"));
  EXPECT_TRUE(run.screens[0].Contains("Exit!/Quit!/Finis!"));
  EXPECT_TRUE(run.screens[0].Contains("47110006.EXP: 260315"));
}

TEST(StartUpTest, AFailedSettingsWriteIsShownOnLeaving) {
  Scratch scratch;
  // " 275" reads as 275 and would be written back as "275"; the file's mode
  // says it must not be replaced.
  const std::string settings = SettingsText(kId, "", " 275", "2026");
  scratch.Write("EXP.SET", settings);
  std::filesystem::permissions(scratch.Path("EXP.SET"), std::filesystem::perms::owner_read);
  const RunResult run = RunTripex(scratch, "<Esc>");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_TRUE(run.WaitShowed("Error Permission denied Saving EXP.SET"));
  EXPECT_EQ(scratch.Read("EXP.SET"), settings);
}

// The list is used sorted, but a file kept by hand in its own order and form
// is written only when the user changes the list.
TEST(StartUpTest, LeavingKeepsAnUnchangedCurrencyFileAsItWas) {
  const std::vector<std::string> files = {"Yen 150.5\r\nEuro .92\r\nPound .79\r\n",
                                          "Euro .92\r\nYen 150.5", "Yen 150.5\nEuro .92\n\x1A"};
  for (const std::string& file : files) {
    Scratch scratch;
    scratch.Write("EXP.SET", SettingsText(kId, "47110005.EXP", "275", "2026"));
    scratch.Write("TALMIR.EXC", file);
    scratch.Write("47110005.EXP", OneItemTrip(kId, "260308"));
    struct stat before {};
    ASSERT_EQ(stat(scratch.Path("TALMIR.EXC").c_str(), &before), 0);
    // The trip opens at once; Alt-X, a letter that opens the list, Esc
    // twice, then Esc out of the grid and the trip list.
    const RunResult run = RunTripex(scratch, "<A-x><Enter>E<snap><Esc><Esc><Esc><Esc>");
    EXPECT_TRUE(run.screens[0].Contains("Euro .92")) << testing::PrintToString(file);
    EXPECT_EQ(scratch.Read("TALMIR.EXC"), file) << testing::PrintToString(file);
    struct stat after {};
    ASSERT_EQ(stat(scratch.Path("TALMIR.EXC").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << testing::PrintToString(file);
    EXPECT_EQ(scratch.Read("EXP.SET"), SettingsText(kId, "47110005.EXP", "275", "2026"));
  }
}

TEST(StartUpTest, ASettingsYearOutsideTheCenturyWindowGivesWayToTheSystemYear) {
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, "", "275", "0"));
  const RunResult run = RunTripex(scratch, "<snap><Esc>");
  EXPECT_TRUE(run.screens[0].Contains("Ins=New Year(2026)"));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(3), "2026");
}

}  // namespace
}  // namespace tripex::e2e
