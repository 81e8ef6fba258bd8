// Opening and saving a trip safely, run whole: a trip file that holds more
// than the grid can, a trip gone from under the list, the .SAV a hang-up
// left, and two runs on one trip.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"
#include "platform/os/trip_lock.h"
#include "table_test.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110005.EXP";
constexpr const char* kSaved = "47110005.SAV";
constexpr const char* kLock = "47110005.LCK";

void WriteSettings(const Scratch& scratch, const std::string& trip = kTrip) {
  scratch.Write("EXP.SET", SettingsText(kId, trip, "275", "2026"));
}

// A trip of count items, item i (from 1) of i cents: more than the 800 the
// grid holds when count is above 800.
std::string ManyItemTrip(int count) {
  std::vector<std::string> items;
  for (int i = 1; i <= count; ++i) items.push_back(Item("260308", 'P', 'L', i));
  const std::string header = Header(kId, "260308", "Many");
  const std::size_t head = std::min<std::size_t>(items.size(), kItemCapacity);
  std::string bytes = TripBytes(header, {items.begin(), items.begin() + head});
  if (items.size() > head) {
    bytes += TripBytes(header, {items.begin() + head, items.end()}).substr(kTripHeaderLength);
  }
  return bytes;
}

struct LossCase {
  const char* label;
  std::string trip;
  const char* opening;    // what opening says
  const char* question;   // what F10 asks
  std::string after_yes;  // the file once saved anyway; empty: not checked
};

// A failing case names itself, not its bytes.
void PrintTo(const LossCase& c, std::ostream* out) {
  *out << c.label;
}

class WhatTheGridCannotHold : public ::testing::TestWithParam<LossCase> {};

TEST_P(WhatTheGridCannotHold, IsShownOnOpeningAndASaveAsksFirst) {
  const LossCase& c = GetParam();
  Scratch scratch;
  WriteSettings(scratch);
  scratch.Write(kTrip, c.trip);
  // No: the file stays byte for byte and the grid stays open.
  const RunResult no = RunTripex(scratch, "<F10><snap><Down><Enter><snap>");
  EXPECT_TRUE(no.WaitShowed(c.opening));
  EXPECT_TRUE(no.screens[0].Contains(c.question));
  EXPECT_TRUE(no.screens[1].Contains("F1(Help)"));
  EXPECT_FALSE(no.screens[1].Contains("Exit!/Quit!/Finis!"));
  EXPECT_FALSE(no.WaitShowed("Saved!"));
  EXPECT_EQ(scratch.Read(kTrip), c.trip);
  // Yes: saved as the grid holds it, which the user was told.
  const RunResult yes = RunTripex(scratch, "<F10><Enter><snap>");
  EXPECT_TRUE(yes.WaitShowed("47110005.EXP Saved!"));
  EXPECT_TRUE(yes.screens[0].Contains("Exit!/Quit!/Finis!"));
  EXPECT_NE(scratch.Read(kTrip), c.trip);
  if (!c.after_yes.empty()) {
    EXPECT_EQ(scratch.Read(kTrip), c.after_yes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trips, WhatTheGridCannotHold,
    ::testing::Values(
        LossCase{"ThousandItems", ManyItemTrip(1000), "Grid Cannot Hold 200 Items Past 800",
                 "Save, Losing 200 Items Past 800?", ManyItemTrip(800)},
        LossCase{"WideAmounts",
                 TripBytes(Header(kId, "260308"), {Item("260308", 'P', 'L', 1200)}) +
                     // 10000.00 and -1000.00: beyond the seven characters.
                     TripBytes(Header(kId, "260308"), {Item("260308", 'P', 'L', 1)})
                         .substr(kTripHeaderLength)
                         .replace(5, 4, std::string("\x40\x42\x0F\x00", 4)) +
                     TripBytes(Header(kId, "260308"), {Item("260308", 'P', 'L', 1)})
                         .substr(kTripHeaderLength)
                         .replace(5, 4, std::string("\x60\x79\xFE\xFF", 4)),
                 "Grid Cannot Hold 2 Amounts Or Dates", "Save, Losing 2 Amounts Or Dates?", ""},
        LossCase{"LargestAmount",
                 TripBytes(Header(kId, "260308"), {Item("260308", 'P', 'L', 1)})
                     .replace(kTripHeaderLength + 5, 4, std::string("\xFF\xFF\xFF\x7F", 4)),
                 "Grid Cannot Hold 1 Amounts Or Dates", "Save, Losing 1 Amounts Or Dates?", ""}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return info.param.label; });

TEST(OpenSaveTest, ATripTheGridHoldsWholeIsSavedWithoutAQuestion) {
  Scratch scratch;
  WriteSettings(scratch);
  scratch.Write(kTrip, ManyItemTrip(800));
  const RunResult run = RunTripex(scratch, "<F10>");
  EXPECT_FALSE(run.WaitShowed("Grid Cannot Hold"));
  EXPECT_TRUE(run.WaitShowed("47110005.EXP Saved!"));
  EXPECT_EQ(scratch.Read(kTrip), ManyItemTrip(800));
}

// Keys that run out end the run where it stands, inside a pop-up as in the
// grid: the last screen is dumped, the lock is given up and nothing is saved.
TEST(OpenSaveTest, KeysRunningOutLeaveTheLastScreenAndNoLock) {
  for (const char* keys : {"", "<Down>", "<F1>", "<F2>"}) {
    SCOPED_TRACE(keys);
    Scratch scratch;
    WriteSettings(scratch);
    scratch.Write(kTrip, ManyItemTrip(3));
    const RunResult run = RunTripex(scratch, keys);
    EXPECT_EQ(run.exit_status, 0);
    ASSERT_EQ(run.screens.size(), 1u);
    EXPECT_EQ(run.attrs.size(), 1u);
    EXPECT_TRUE(run.Final().Contains("47110005"));
    EXPECT_FALSE(scratch.Exists(kLock));
    EXPECT_EQ(scratch.Read(kTrip), ManyItemTrip(3));
  }
}

TEST(OpenSaveTest, ATripGoneFromUnderTheListIsMadeAnew) {
  Scratch scratch;
  WriteSettings(scratch, "");
  scratch.Write("47110003.EXP", OneItemTrip(kId, "260308", "Gone soon"));
  // The shell F9 opens deletes the trip while the list stands.
  scratch.Write("rm-trip.sh", "#!/bin/sh\nrm -f 47110003.EXP\n");
  std::filesystem::permissions(scratch.Path("rm-trip.sh"), std::filesystem::perms::owner_all);
  RunOptions options;
  options.environment = {"SHELL=" + scratch.Path("rm-trip.sh").string()};
  // Back from the shell on the same line; Enter opens it; the picker's
  // first Sunday of 2026 is 01/04.
  const RunResult run = RunTripex(scratch, "<Down><F9><Enter><snap><Enter><snap><F10>", options);
  EXPECT_FALSE(run.WaitShowed("No such file or directory"));
  EXPECT_TRUE(run.screens[0].Contains("Pick Your Trip Start Date"));
  EXPECT_TRUE(run.screens[1].Contains("47110003.EXP  F1(Help)"));
  EXPECT_TRUE(run.WaitShowed("47110003.EXP Saved!"));
  EXPECT_EQ(DecodeTripBytes(scratch.Read("47110003.EXP")).header.substr(0, 10), "4711260104");
}

// The .SAV a hang-up left: taken, kept for later or deleted.
TEST(OpenSaveTest, TheSavOfAHangUpIsOfferedOnOpening) {
  const std::string trip = OneItemTrip(kId, "260308");
  const std::string saved =
      TripBytes(Header(kId, "260308"), {Item("260308", 'P', 'D', 4200, "Kept work")});
  struct Case {
    const char* keys;
    bool grid_shows_saved;
    bool saved_stays;
  };
  const Case cases[] = {Case{"Y", true, true}, Case{"N", false, true}, Case{"D", false, false}};
  ForEachCase(cases, &Case::keys, [&](const Case& c) {
    Scratch scratch;
    WriteSettings(scratch);
    scratch.Write(kTrip, trip);
    scratch.Write(kSaved, saved);
    // Esc asks about changes only when there are some.
    const RunResult run = RunTripex(scratch, std::string("<snap>") + c.keys + "<snap><Esc><snap>");
    EXPECT_TRUE(run.screens[0].Contains("Take Unsaved Work From 47110005.SAV?"));
    EXPECT_EQ(run.screens[1].Contains("Kept work"), c.grid_shows_saved);
    EXPECT_EQ(run.screens[2].Contains("47110005.EXP Changed"), c.grid_shows_saved);
    EXPECT_EQ(scratch.Exists(kSaved), c.saved_stays);
    EXPECT_EQ(scratch.Read(kTrip), trip);
  });
  // Taken and saved: the trip holds it and the .SAV has gone.
  Scratch scratch;
  WriteSettings(scratch);
  scratch.Write(kTrip, trip);
  scratch.Write(kSaved, saved);
  RunTripex(scratch, "Y<F10>");
  EXPECT_EQ(DecodeTripBytes(scratch.Read(kTrip)).items, DecodeTripBytes(saved).items);
  EXPECT_FALSE(scratch.Exists(kSaved));
}

// A second hang-up's work, kept under the next name, is offered after the
// first; the one taken goes once the trip is saved, the other stays.
TEST(OpenSaveTest, EachSavIsOfferedInTurnAndTheOneTakenGoesWithTheSave) {
  const std::string trip = OneItemTrip(kId, "260308");
  const std::string first =
      TripBytes(Header(kId, "260308"), {Item("260308", 'P', 'D', 4200, "First work")});
  const std::string second =
      TripBytes(Header(kId, "260308"), {Item("260308", 'P', 'D', 4300, "Second work")});
  Scratch scratch;
  WriteSettings(scratch);
  scratch.Write(kTrip, trip);
  scratch.Write(kSaved, first);
  scratch.Write("47110005-2.SAV", second);
  const RunResult run = RunTripex(scratch, "<snap>N<snap>Y<snap><F10>");
  EXPECT_TRUE(run.screens[0].Contains("Take Unsaved Work From 47110005.SAV?"));
  EXPECT_TRUE(run.screens[1].Contains("Take Unsaved Work From 47110005-2.SAV?"));
  EXPECT_TRUE(run.screens[2].Contains("Second work"));
  EXPECT_TRUE(run.WaitShowed("47110005.EXP Saved!"));
  EXPECT_EQ(DecodeTripBytes(scratch.Read(kTrip)).items, DecodeTripBytes(second).items);
  EXPECT_EQ(scratch.Read(kSaved), first);
  EXPECT_FALSE(scratch.Exists("47110005-2.SAV"));
}

// Taking a .SAV takes the work: items and description. The trip's own
// employee id and submission dates stay (a submit may have come between).
TEST(OpenSaveTest, TakingASavKeepsTheTripsSubmissionDates) {
  std::string header = Header(kId, "260308", "Before");
  header.replace(320, 2, "\x03\x0f");
  Scratch scratch;
  WriteSettings(scratch);
  scratch.Write(kTrip, TripBytes(header, {Item("260308", 'P', 'R', 9950, "Hotel")}));
  scratch.Write(kSaved, TripBytes(Header(kId, "260309", "After"),
                                  {Item("260309", 'P', 'D', 4200, "Kept work")}));
  RunTripex(scratch, "Y<F10>");
  const DecodedTrip saved = DecodeTripBytes(scratch.Read(kTrip));
  EXPECT_EQ(saved.header,
            PadRight(std::string(kId) + "260309After", 320) + "\x03\x0f" + std::string(8, ' '));
  ASSERT_EQ(saved.items.size(), 1u);
  EXPECT_NE(saved.items[0].find("Kept work"), std::string::npos);
}

// A save writes the first item's date as the start date: zeros when it has
// none. Such a .SAV is tripex's own and is taken.
TEST(OpenSaveTest, ASavWhoseFirstItemHasNoDateIsOffered) {
  const std::string saved = TripBytes(
      Header(kId, "260308"),
      {Item("000000", 'P', 'D', 4200, "Undated work"), Item("260308", 'P', 'L', 1250, "Lunch")});
  ASSERT_EQ(saved.substr(4, 6), "000000");
  Scratch scratch;
  WriteSettings(scratch);
  scratch.Write(kTrip, OneItemTrip(kId, "260308"));
  scratch.Write(kSaved, saved);
  const RunResult run = RunTripex(scratch, "<snap>Y<snap>");
  EXPECT_TRUE(run.screens[0].Contains("Take Unsaved Work From 47110005.SAV?"));
  EXPECT_TRUE(run.screens[1].Contains("Undated work"));
}

// 770 bytes of noise, the same every run.
std::string RandomBytes() {
  std::mt19937 noise(20);
  std::string bytes(770, '\0');
  for (char& byte : bytes) byte = static_cast<char>(noise() & 0xFF);
  return bytes;
}

// A trip of one item whose record bytes from offset on are replaced.
std::string PatchedTrip(std::size_t offset, const std::string& bytes) {
  return TripBytes(Header(kId, "260308"), {Item("260308", 'P', 'L', 1250, "Odd")})
      .replace(kTripHeaderLength + offset, bytes.size(), bytes);
}

struct UnusableCase {
  const char* label;
  std::string saved;
  const char* reason;  // the menu's title after "47110005.SAV: "
};

void PrintTo(const UnusableCase& c, std::ostream* out) {
  *out << c.label;
}

class AnUnusableSav : public ::testing::TestWithParam<UnusableCase> {};

// Shown with the reason, and only kept or deleted: the trip is untouched.
TEST_P(AnUnusableSav, IsOnlyKeptOrDeletedWithItsReasonShown) {
  const UnusableCase& c = GetParam();
  const std::string trip = OneItemTrip(kId, "260308", "Ours");
  for (const char* key : {"K", "D"}) {
    SCOPED_TRACE(key);
    Scratch scratch;
    WriteSettings(scratch);
    scratch.Write(kTrip, trip);
    scratch.Write(kSaved, c.saved);
    const RunResult run = RunTripex(scratch, std::string("<snap>") + key + "<snap><Esc><snap>");
    EXPECT_TRUE(run.screens[0].Contains(std::string("47110005.SAV: ") + c.reason))
        << run.screens[0].Text();
    EXPECT_TRUE(run.screens[0].Contains("Keep"));
    EXPECT_FALSE(run.screens[0].Contains("Yes"));
    // The grid shows the trip's own item, unchanged: Esc asks nothing.
    EXPECT_TRUE(run.screens[1].Contains("Hotel"));
    EXPECT_TRUE(run.screens[2].Contains("Exit!/Quit!/Finis!"));
    EXPECT_EQ(scratch.Read(kTrip), trip);
    if (std::string(key) == "K") {
      EXPECT_EQ(scratch.Read(kSaved), c.saved);
    } else {
      EXPECT_FALSE(scratch.Exists(kSaved));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Savs, AnUnusableSav,
    ::testing::Values(UnusableCase{"RandomBytes", RandomBytes(), "Its header holds no start date"},
                      UnusableCase{"AnotherEmployeesTrip", OneItemTrip("9999", "260308", "Theirs"),
                                   "It is a trip of employee 9999"},
                      UnusableCase{"MonthThirteen", PatchedTrip(1, "\x0d"),
                                   "Item 1 has no date of the trip file's form"},
                      UnusableCase{"CutShort", std::string(100, 'x'),
                                   "It is shorter than a trip header"},
                      UnusableCase{"NoItems", Header(kId, "260308"), "It holds no items"}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return info.param.label; });

// A .SAV the grid cannot hold whole says so when taken, and a save asks
// first, as for a trip file.
TEST_P(WhatTheGridCannotHold, IsShownWhenASavIsTakenAndASaveAsksFirst) {
  const LossCase& c = GetParam();
  const std::string trip = OneItemTrip(kId, "260308");
  Scratch scratch;
  WriteSettings(scratch);
  scratch.Write(kTrip, trip);
  scratch.Write(kSaved, c.trip);
  const RunResult no = RunTripex(scratch, "Y<F10><snap><Down><Enter><snap>");
  EXPECT_TRUE(no.WaitShowed(c.opening));
  EXPECT_TRUE(no.screens[0].Contains(c.question));
  EXPECT_TRUE(no.screens[1].Contains("F1(Help)"));
  EXPECT_FALSE(no.WaitShowed("Saved!"));
  EXPECT_EQ(scratch.Read(kTrip), trip);
  EXPECT_EQ(scratch.Read(kSaved), c.trip);
  const RunResult yes = RunTripex(scratch, "Y<F10><Enter><snap>");
  EXPECT_TRUE(yes.WaitShowed("47110005.EXP Saved!"));
  EXPECT_FALSE(scratch.Exists(kSaved));
  if (!c.after_yes.empty()) {
    EXPECT_EQ(scratch.Read(kTrip), c.after_yes);
  }
}

// Waits (at most ten seconds) until the scratch folder holds name.
bool AppearsSoon(const Scratch& scratch, const std::string& name) {
  for (int i = 0; i < 1000; ++i) {
    if (scratch.Exists(name)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(OpenSaveTest, ASecondRunOnATripCannotOverwriteTheFirstsSave) {
  Scratch scratch;
  WriteSettings(scratch);
  scratch.Write(kTrip, OneItemTrip(kId, "260308"));
  // The first run's F9 shell waits for the word "go", so that the first run
  // holds the trip open while the second one runs.
  scratch.Write("wait.sh", "#!/bin/sh\ntouch waiting\nwhile [ ! -e go ]; do sleep 0.02; done\n");
  std::filesystem::permissions(scratch.Path("wait.sh"), std::filesystem::perms::owner_all);
  RunOptions options;
  options.environment = {"SHELL=" + scratch.Path("wait.sh").string()};

  // The first run: amount 99.50 raised to 100.50, the shell, then F10.
  RunResult first;
  std::thread first_run([&] { first = RunTripex(scratch, "<Tab><Tab><Tab>+<F9><F10>", options); });
  ASSERT_TRUE(AppearsSoon(scratch, "waiting"));
  const std::string lock = scratch.Read(kLock);

  // The second run is told who holds the trip, opens it read-only, and
  // neither F10 nor F8 writes it.
  const RunResult second =
      RunTripex(scratch, "<snap><Enter><Tab><Tab><Tab>++<F10><snap><F8><snap>");
  EXPECT_TRUE(second.screens[0].Contains("47110005.EXP In Use On " + ParseTripLockText(lock).host +
                                         " By Process " +
                                         std::to_string(ParseTripLockText(lock).pid)));
  EXPECT_TRUE(second.WaitShowed("Read-Only: 47110005.EXP In Use On"));
  EXPECT_FALSE(second.WaitShowed("Saved!"));
  EXPECT_TRUE(second.screens[2].Contains("F1(Help)"));
  EXPECT_EQ(scratch.Read(kLock), lock);

  scratch.Write("go", "");
  first_run.join();
  EXPECT_TRUE(first.WaitShowed("47110005.EXP Saved!"));
  const DecodedTrip saved = DecodeTripBytes(scratch.Read(kTrip));
  ASSERT_EQ(saved.items.size(), 1u);
  EXPECT_EQ(saved.items[0].substr(11, 7), " 100.50");
  // The first run let go of the lock when its grid closed.
  EXPECT_FALSE(scratch.Exists(kLock));

  // A third run may edit again; "Back To List" never opens it.
  scratch.Write(kLock, lock.substr(0, lock.find(' ')) + "-other 1\n");
  const RunResult back = RunTripex(scratch, "<Down><Enter><snap>");
  EXPECT_TRUE(back.screens[0].Contains("Exit!/Quit!/Finis!"));
}

}  // namespace
}  // namespace tripex::e2e
