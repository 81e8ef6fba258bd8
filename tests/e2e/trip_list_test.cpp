// The trip list, run whole: what it shows, opening, making and deleting
// trips from it, and the week marks it leaves for the picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "shell/leaving.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";

// A folder with settings that name no trip and the given trips.
void WriteTrips(const Scratch& scratch,
                const std::vector<std::pair<std::string, std::string>>& trips,
                const std::string& year = "2026") {
  scratch.Write("EXP.SET", SettingsText(kId, "", "275", year));
  for (const auto& [name, start_date] : trips) {
    scratch.Write(name, OneItemTrip(kId, start_date, "Trip " + name));
  }
}

// Works on its own copy of the names and drops all but the trips, so settings and scripts in the
// folder do not count. The order is kept as Names() gives it, and callers compare with lists in
// name order.
std::vector<std::string> TripFiles(const Scratch& scratch) {
  std::vector<std::string> names = scratch.Names();
  std::erase_if(names, [](const std::string& name) { return !name.ends_with(".EXP"); });
  return names;
}

TEST(TripListTest, ShowsTheExitEntryFirstAndTheTripsInNameOrder) {
  Scratch scratch;
  // Written with the later name first, so a list in the order of writing would fail the row
  // checks.
  WriteTrips(scratch, {{"47110010.EXP", "260315"}, {"47110003.EXP", "260308"}});
  const RunResult run = RunTripex(scratch, "<snap>");
  const Screen& list = run.screens[0];
  EXPECT_TRUE(list.Contains(" Insert=New Expense, Delete=Delete Expense  "));
  EXPECT_TRUE(list.Contains("F1=Help"));
  const int exit_row = list.RowOf("Exit!/Quit!/Finis!");
  const int first_row = list.RowOf("47110003.EXP: 260308Trip 47110003.EXP");
  const int second_row = list.RowOf("47110010.EXP: 260315Trip 47110010.EXP");
  // Stops here if the exit entry is not on the screen, since the two rows below are checked only
  // relative to it.
  ASSERT_GT(exit_row, 0);
  EXPECT_EQ(first_row, exit_row + 1);
  EXPECT_EQ(second_row, exit_row + 2);
}

// The trips in the folder before Ins is pressed, and the file name the new trip must get: one
// above the employee's highest number, leaving gaps unfilled. With 0003 and 0010 present the new
// one is 0011, not 0004.
struct InsCase {
  const char* label;
  std::vector<const char*> existing;
  const char* created;
};

class InsTest : public ::testing::TestWithParam<InsCase> {};

// Ins opens the Sunday picker, Enter takes the Sunday it starts on, F10 saves the new trip and Esc
// leaves the grid.
TEST_P(InsTest, MakesTheNextNumberOfTheEmployee) {
  const InsCase& c = GetParam();
  Scratch scratch;
  std::vector<std::pair<std::string, std::string>> trips;
  for (const char* name : c.existing) trips.emplace_back(name, "260308");
  WriteTrips(scratch, trips);
  const RunResult run = RunTripex(scratch, "<Ins><snap><Enter><F10><Esc>");
  EXPECT_TRUE(run.screens[0].Contains("Ins=New Year(2026)"));
  std::vector<std::string> expected(c.existing.begin(), c.existing.end());
  expected.push_back(c.created);
  // The new name need not come last: in the "Others" case 47110004.EXP belongs between
  // 47110003.EXP and 99990050.EXP.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(TripFiles(scratch), expected);
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(1), c.created);
  // A header begins with the four characters of the employee and six of the start date. 260104 is
  // the first Sunday of 2026, so Enter without moving takes the first week of the year.
  EXPECT_EQ(DecodeTripBytes(scratch.Read(c.created)).header.substr(0, 10), "4711260104");
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Numbers, InsTest,
    ::testing::Values(InsCase{"Gap", {"47110003.EXP", "47110010.EXP"}, "47110011.EXP"},
                      InsCase{"OnlyTemplate", {"47110000.EXP"}, "47110001.EXP"},
                      // Another employee's trips and odd names do not number ours.
                      InsCase{
                          "Others", {"47110003.EXP", "99990050.EXP", "zz.EXP"}, "47110004.EXP"}),
    [](const ::testing::TestParamInfo<InsCase>& info) { return info.param.label; });

// The template is the employee's number 0000. Its distinct dates become consecutive days from the
// chosen Sunday, so gaps between them close: 02/03, 02/05 and 02/09 turn into 01/18, 01/19 and
// 01/20.
TEST(TripListTest, ANewTripCopiesTheTemplateMovedToItsSunday) {
  Scratch scratch;
  // A trip numbered 0002 makes the new one 47110003.EXP, which shows that the template's own
  // number does not decide the next.
  WriteTrips(scratch, {{"47110002.EXP", "260308"}});
  // Dated the 3rd, 3rd, 5th and 9th: the new trip gets D, D, D+1 and D+2.
  scratch.Write(
      "47110000.EXP",
      TripBytes(Header(kId, "260203", "Template trip"),
                {Item("260203", 'C', 'F', 45000, "Flight"), Item("260203", 'P', 'D', 2500),
                 Item("260205", 'P', 'L', 1200), Item("260209", 'C', 'K', 9900)}));
  // Down twice on the picker: 01/18.
  RunTripex(scratch, "<Ins><Down><Down><Enter><F10><Esc>");
  const DecodedTrip trip = DecodeTripBytes(scratch.Read("47110003.EXP"));
  EXPECT_EQ(trip.header, Header(kId, "260118", "Template trip"));
  // Must hold before items[3] is read below.
  ASSERT_EQ(trip.items.size(), 4u);
  std::vector<std::string> dates;
  for (const std::string& item : trip.items) dates.push_back(item.substr(0, 6));
  EXPECT_EQ(dates, (std::vector<std::string>{"260118", "260118", "260119", "260120"}));
  // Compares the whole item, so its codes and amount must come over unchanged, with only the date
  // moved.
  EXPECT_EQ(trip.items[3], Item("260120", 'C', 'K', 9900));
}

// A template without items still supplies the header's description, but the items are then the 21
// of the default week rather than none.
TEST(TripListTest, AnEmptyTemplateGivesTheDefaultWeek) {
  Scratch scratch;
  WriteTrips(scratch, {});
  scratch.Write("47110000.EXP", TripBytes(Header(kId, "260203", "Empty template"), {}));
  RunTripex(scratch, "<Ins><Enter><F10><Esc>");
  const DecodedTrip trip = DecodeTripBytes(scratch.Read("47110001.EXP"));
  EXPECT_EQ(trip.header, Header(kId, "260104", "Empty template"));
  EXPECT_EQ(trip.items.size(), 21u);
}

// The next number is taken from the highest, so 9999 ends the numbering even though 0001 and 0003
// to 9998 are free. The refusal comes before the picker opens, and the settings still name no
// trip.
TEST(TripListTest, NoNumbersLeftAfter9999CreatesNothing) {
  Scratch scratch;
  WriteTrips(scratch, {{"47110002.EXP", "260308"}, {"47119999.EXP", "260315"}});
  const RunResult run = RunTripex(scratch, "<Ins><snap><Esc>");
  // The message is gone again by the time of the snap, so it is looked for among what the run
  // showed while waiting, not on a screen.
  EXPECT_TRUE(run.WaitShowed("No Trip Numbers Left After 9999"));
  EXPECT_TRUE(run.screens[0].Contains("Exit!/Quit!/Finis!"));
  EXPECT_FALSE(run.screens[0].Contains("Ins=New Year"));
  EXPECT_EQ(TripFiles(scratch), (std::vector<std::string>{"47110002.EXP", "47119999.EXP"}));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(1), "");
}

TEST(TripListTest, DelAsksAndDeletesTheTripFile) {
  Scratch scratch;
  WriteTrips(scratch, {{"47110003.EXP", "260308"}, {"47110010.EXP", "260315"}});
  // Down moves off the exit entry to 47110003. Enter at the question takes the choice it opens on,
  // which is to delete; "No - Don't!" has to be moved to.
  const RunResult run = RunTripex(scratch, "<Down><Del><snap><Enter><snap>");
  EXPECT_TRUE(run.screens[0].Contains("Delete File"));
  EXPECT_TRUE(run.screens[0].Contains("Delete 47110003?"));
  EXPECT_TRUE(run.screens[0].Contains("No - Don't!"));
  EXPECT_FALSE(run.screens[1].Contains("47110003.EXP"));
  EXPECT_TRUE(run.screens[1].Contains("47110010.EXP: 260315"));
  EXPECT_EQ(TripFiles(scratch), (std::vector<std::string>{"47110010.EXP"}));
}

TEST(TripListTest, DelOnTheExitEntryDoesNothing) {
  Scratch scratch;
  WriteTrips(scratch, {{"47110003.EXP", "260308"}, {"47110010.EXP", "260315"}});
  const RunResult run = RunTripex(scratch, "<snap><Del><snap>");
  EXPECT_FALSE(run.screens[1].Contains("Delete File"));
  EXPECT_TRUE(run.screens[1].Contains("Exit!/Quit!/Finis!"));
  EXPECT_TRUE(run.screens[1].Contains("47110003.EXP: 260308"));
  EXPECT_TRUE(run.screens[1].Contains("47110010.EXP: 260315"));
  // The exit entry counts as an entry, so two trips make three, and the selection has not moved.
  EXPECT_TRUE(run.screens[1].Contains("1 of 3"));
  EXPECT_EQ(TripFiles(scratch), (std::vector<std::string>{"47110003.EXP", "47110010.EXP"}));
}

TEST(TripListTest, OtherCommandKeysShowTheListAgain) {
  Scratch scratch;
  WriteTrips(scratch, {{"47110003.EXP", "260308"}});
  const std::string settings = scratch.Read("EXP.SET");
  const RunResult run = RunTripex(scratch, "<Down><F10><snap>");
  EXPECT_TRUE(run.screens[0].Contains("Exit!/Quit!/Finis!"));
  EXPECT_TRUE(run.screens[0].Contains("47110003.EXP: 260308"));
  EXPECT_FALSE(run.WaitShowed(kCreditBanner));  // not left
  EXPECT_EQ(scratch.Read("EXP.SET"), settings);
}

// A trip marks the Sunday on or before its start date, and only in the picker's year.
TEST(TripListTest, ThePickerMarksTheWeeksOfThisYearsTrips) {
  Scratch scratch;
  WriteTrips(scratch, {{"47110003.EXP", "260311"},    // a Wednesday: marks 03/08
                       {"47110004.EXP", "260322"},    // a Sunday: marks itself
                       {"47110005.EXP", "250315"},    // another year
                       {"47110006.EXP", "260102"},    // before the first Sunday
                       {"47110000.EXP", "260301"}});  // the template
  const RunResult run = RunTripex(scratch, "<Ins><snap>");
  const Screen& picker = run.screens[0];
  EXPECT_TRUE(picker.Contains("03/08*"));
  EXPECT_TRUE(picker.Contains("03/22*"));
  const std::string text = picker.Text();
  // Counts over the whole screen: with the two marks above accounted for, the other year's trip,
  // the one before 01/04 and the template have left none.
  EXPECT_EQ(std::count(text.begin(), text.end(), '*'), 2);
}

// The settings start at 2025 while the trip is from 2026. Opening it changes the year at once, so
// the picker opened after the grid closes already offers 2026 and marks the trip's week.
TEST(TripListTest, ChoosingATripOfAnotherYearMakesItTheWorkingYear) {
  Scratch scratch;
  WriteTrips(scratch, {{"47110003.EXP", "260311"}}, "2025");
  const RunResult run = RunTripex(scratch, "<Down><Enter><snap><Esc><Ins><snap><Esc><Esc>");
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // bottom row begins with the name.
  EXPECT_EQ(run.screens[0].Row(25).rfind("47110003.EXP  F1(Help)", 0), 0u);
  // 26 is 2026, not 1926.
  EXPECT_TRUE(run.screens[1].Contains("Ins=New Year(2026)"));
  EXPECT_TRUE(run.screens[1].Contains("03/08*"));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(3), "2026");
}

// The list is made anew from the folder each time the grid closes: a trip
// deleted and one made meanwhile (here by the shell F9 opens) show at once.
TEST(TripListTest, IsRebuiltFromTheFolderWhenTheGridCloses) {
  Scratch scratch;
  WriteTrips(scratch, {{"47110003.EXP", "260308"}, {"47110004.EXP", "260315"}});
  scratch.Write("change.sh", "#!/bin/sh\nrm -f 47110004.EXP\ncp 47110003.EXP 47110009.EXP\n");
  // The script is started as the shell itself, so it needs the right to be executed.
  std::filesystem::permissions(scratch.Path("change.sh"), std::filesystem::perms::owner_all);
  RunOptions options;
  options.environment = {"SHELL=" + scratch.Path("change.sh").string()};
  const RunResult run = RunTripex(scratch, "<Down><Enter><F9><Esc><snap>", options);
  const Screen& list = run.screens[0];
  EXPECT_TRUE(list.Contains("47110003.EXP: 260308")) << list.Text();
  EXPECT_TRUE(list.Contains("47110009.EXP: 260308"));
  EXPECT_FALSE(list.Contains("47110004.EXP"));
}

// A trip removed (here in F9's shell) while the list still shows it is made
// anew when it is chosen, on the Sunday picked earlier in the run, and takes
// nothing of the trip open before it: no description, no submission dates.
TEST(TripListTest, ATripGoneFromUnderTheListIsMadeAnewWithAHeaderOfItsOwn) {
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, "", "275", "2026"));
  std::string alpha = Header(kId, "260308", "Alpha trip desc");
  // Two pairs of month and day as raw bytes. The replacement is read as a C string, so a zero byte
  // among them would cut it short.
  alpha.replace(320, 4, "\x03\x0f\x03\x14");  // submitted 3/15 and 3/20
  scratch.Write("47110001.EXP", TripBytes(alpha, {Item("260308", 'P', 'R', 9950, "Hotel")}));
  scratch.Write("47110002.EXP", OneItemTrip(kId, "260315", "Beta"));
  scratch.Write("gone.sh", "#!/bin/sh\nrm -f 47110002.EXP\n");
  std::filesystem::permissions(scratch.Path("gone.sh"), std::filesystem::perms::owner_all);
  RunOptions options;
  options.environment = {"SHELL=" + scratch.Path("gone.sh").string()};
  // Ins picks a Sunday for a new trip, left unsaved; 47110001 is opened and
  // closed; 47110002 goes in the shell and is chosen; F10 saves it.
  RunTripex(scratch, "<Ins><Down><Enter><Esc><Down><Enter><Esc><F9><Down><Down><Enter><F10><Esc>",
            options);
  ASSERT_TRUE(scratch.Exists("47110002.EXP"));
  const DecodedTrip made = DecodeTripBytes(scratch.Read("47110002.EXP"));
  EXPECT_EQ(made.header.substr(0, 4), kId);
  // After employee and start date, 4 + 6 = 10 characters, the rest must be blank. Anything carried
  // over from 47110001, its description or the dates at 320, would show here.
  EXPECT_EQ(made.header.substr(10), std::string(kTripHeaderLength - 10, ' '))
      << testing::PrintToString(made.header);
  // Opening and closing a trip without saving must leave its file the same byte for byte.
  EXPECT_EQ(scratch.Read("47110001.EXP"),
            TripBytes(alpha, {Item("260308", 'P', 'R', 9950, "Hotel")}));
}

// Names of other lengths than 12 are listed with their start dates and open.
struct NameCase {
  const char* name;
  // The name is padded to 12 characters before the colon, as AB.EXP is with six blanks; a longer
  // name is shown in full and pushes the colon right.
  const char* shown;
  // Steps from the exit entry in name order, where digits sort before letters: 47110003, AB,
  // LONGTRIPNAME1.
  int downs;
};

class OddNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OddNameTest, IsListedAndOpens) {
  const NameCase& c = GetParam();
  Scratch scratch;
  WriteTrips(scratch,
             {{"47110003.EXP", "260308"}, {"AB.EXP", "260315"}, {"LONGTRIPNAME1.EXP", "260322"}});
  const RunResult run =
      RunTripex(scratch, "<snap>" + Repeat("<Down>", c.downs) + "<Enter><snap><Esc><Esc>");
  EXPECT_TRUE(run.screens[0].Contains(c.shown)) << run.screens[0].Text();
  EXPECT_EQ(run.screens[1].Row(25).rfind(std::string(c.name) + "  F1(Help)", 0), 0u)
      << run.screens[1].Row(25);
  EXPECT_TRUE(run.screens[1].Contains("Hotel"));
  // Opening a trip is enough to have it named in the settings; nothing was saved with F10.
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(1), c.name);
}

INSTANTIATE_TEST_SUITE_P(Names, OddNameTest,
                         ::testing::Values(NameCase{"47110003.EXP", "47110003.EXP: 260308", 1},
                                           NameCase{"AB.EXP", "AB.EXP      : 260315", 2},
                                           NameCase{"LONGTRIPNAME1.EXP",
                                                    "LONGTRIPNAME1.EXP: 260322", 3}));

TEST(TripListTest, OddNamesMarkTheirWeeks) {
  Scratch scratch;
  WriteTrips(scratch, {{"AB.EXP", "260315"}, {"LONGTRIPNAME1.EXP", "260322"}});
  const RunResult run = RunTripex(scratch, "<Ins><snap>");
  EXPECT_TRUE(run.screens[0].Contains("03/15*"));
  EXPECT_TRUE(run.screens[0].Contains("03/22*"));
}

TEST(TripListTest, DelDeletesTripsWithOddNames) {
  Scratch scratch;
  WriteTrips(scratch, {{"AB.EXP", "260315"}, {"LONGTRIPNAME1.EXP", "260322"}});
  // Dropping the long name also must not touch a file named by its first 12
  // characters.
  scratch.Write("LONGTRIPNAME", "not a trip");
  // There is no second Down: after the first deletion the selection is on the remaining trip, so
  // Del asks about that one.
  RunTripex(scratch, "<Down><Del><Enter><Del><Enter>");
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"EXP.SET", "LONGTRIPNAME"}));
}

TEST(TripListTest, AnUnreadableTripIsReportedListedAndNotOpened) {
  Scratch scratch;
  WriteTrips(scratch, {{"47110003.EXP", "260308"}, {"47110010.EXP", "260315"}});
  std::filesystem::permissions(scratch.Path("47110003.EXP"), std::filesystem::perms::none);
  RunOptions options;
  // Root may read a file whatever its permission bits say, so the run must go without those rights
  // for the open to fail.
  options.unprivileged = true;
  const RunResult run = RunTripex(scratch, "<snap><Down><Enter><snap>", options);
  EXPECT_TRUE(run.WaitShowed("Error Permission denied Opening 47110003.EXP"));
  EXPECT_TRUE(run.screens[0].Contains("47110003.EXP:"));
  EXPECT_TRUE(run.screens[0].Contains("47110010.EXP: 260315"));
  // Opening it fails too: back on the list, not in a grid.
  EXPECT_TRUE(run.screens[1].Contains("Exit!/Quit!/Finis!"));
  // Only the grid's bottom row writes F1(Help); the list writes F1=Help.
  EXPECT_FALSE(run.screens[1].Contains("F1(Help)"));
}

// The list holds 800 entries, one of them the exit entry, so of the 805 trips the first 799 are
// shown and 47110799 is the last.
TEST(TripListTest, MoreTripsThanTheListHoldsStillLeaveRoomForTheExitEntry) {
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, "", "275", "2026"));
  const std::string trip = OneItemTrip(kId, "260308");
  for (int number = 1; number <= 805; ++number) {
    std::string digits = std::to_string(number);
    // Pads to four digits, 7 to 0007. The number must stay below 10000, or the unsigned
    // subtraction would wrap round.
    digits.insert(0, 4 - digits.size(), '0');
    scratch.Write("4711" + digits + ".EXP", trip);
  }
  const RunResult run = RunTripex(scratch, "<Down><snap><End><snap><Ins><Enter><F10><Esc>");
  EXPECT_TRUE(run.screens[0].Contains("2 of 800"));
  EXPECT_TRUE(run.screens[1].Contains("800 of 800"));
  EXPECT_TRUE(run.screens[1].Contains("47110799.EXP"));
  EXPECT_FALSE(run.screens[1].Contains("47110800.EXP"));
  // Numbers past the listed ones that are taken are skipped.
  EXPECT_TRUE(scratch.Exists("47110806.EXP"));
  EXPECT_EQ(CrLfLines(scratch.Read("EXP.SET")).at(1), "47110806.EXP");
}

}  // namespace
}  // namespace tripex::e2e
