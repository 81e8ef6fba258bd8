// What a scripted run promises the scripts that drive it: how a bad command
// line is refused, that every script key reaches the program however it
// empties its type-ahead, the clock that moves only while the program waits,
// the exact form of the dump files, and key files read as the same keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

constexpr const char* kTrip = "12340001.EXP";

// A folder whose settings open a trip of one item straight in the grid.
void WriteOneItemTrip(const Scratch& scratch) {
  scratch.Write("EXP.SET", SettingsText("1234", kTrip, "275", "2026"));
  scratch.Write(kTrip, OneItemTrip("1234", "260308", "Chicago"));
}

// The HH:MM:SS the screen's clock shows, or "" when it shows none.
std::string ClockShown(const Screen& screen) {
  static const std::regex clock("[0-9]{2}:[0-9]{2}:[0-9]{2}");
  std::smatch found;
  const std::string text = screen.Text();
  return std::regex_search(text, found, clock) ? found.str() : "";
}

// Characters, not bytes: a dump row is UTF-8.
std::size_t Utf8Length(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Checks that text is dumps of 25 rows of width characters, one empty line
// between dumps and nothing else, and returns how many it holds.
std::size_t CountStrictDumps(const std::string& text, std::size_t width, bool hex) {
  if (text.empty()) return 0;
  EXPECT_EQ(text.back(), '\n');
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, end - from));
    from = end == std::string::npos ? text.size() : end + 1;
  }
  EXPECT_EQ(lines.size() % 26, 25u) << "rows and separators do not add up";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % 26 == 25) {
      EXPECT_EQ(lines[i], "") << "line " << i + 1 << " should separate two dumps";
      continue;
    }
    EXPECT_EQ(Utf8Length(lines[i]), width) << "line " << i + 1 << ": " << lines[i];
    if (hex) {
      EXPECT_EQ(lines[i].find_first_not_of("0123456789abcdef"), std::string::npos)
          << "line " << i + 1 << ": " << lines[i];
    }
  }
  return (lines.size() + 1) / 26;
}

TEST(ScriptedRunTest, ABadNotationOrOptionIsOneLineOnStandardErrorAndStatus2) {
  struct Case {
    std::string what;
    std::vector<std::string> args;  // after the program's name
    std::string key_file;           // written as keys.txt when not empty
  };
  const std::vector<Case> cases = {
      {"an unknown key name", {"--keys", "ab<Foo>"}, ""},
      {"a < never closed", {"--keys", "abc<Enter"}, ""},
      {"an empty name", {"--keys", "<>"}, ""},
      {"a tab", {"--keys", "a\tb"}, ""},
      {"a character code page 437 lacks", {"--keys", "\xe2\x82\xac"}, ""},
      {"a bad key in a key file", {"--keys-file", "keys.txt"}, "<Enter>\n<Esc\n>"},
      {"a key file not there", {"--keys-file", "none.txt"}, ""},
      {"an unknown option", {"--keys", "<Esc>", "--bogus"}, ""},
      {"an unknown short option", {"-k", "<Esc>"}, ""},
      {"a value left out", {"--keys"}, ""},
      {"a day February lacks", {"--keys", "<Esc>", "--now", "2026-02-30 09:00:00"}, ""},
      {"a dump without keys", {"--screen", "other.txt"}, ""},
      {"two dumps in one file", {"--keys", "<Esc>", "--attrs", "screen.txt"}, ""},
      {"two dumps in one file, named two ways", {"--keys", "<Esc>", "--waits", "./screen.txt"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    if (!c.key_file.empty()) scratch.Write("keys.txt", c.key_file);
    const std::vector<std::string> before = scratch.Names();
    std::vector<std::string> argv = {TripexPath(), "--screen", "screen.txt"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandRun run = RunIn(scratch, argv);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_TRUE(run.errors.starts_with("tripex: ")) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_TRUE(run.errors.ends_with("\n")) << run.errors;
    EXPECT_EQ(run.output, "");
    // Refused before anything ran: no dump, no settings.
    EXPECT_EQ(scratch.Names(), before);
  }
}

// Dumps to one device are written one after the other, so they may share it.
TEST(ScriptedRunTest, DumpsMayShareADevice) {
  Scratch scratch;
  WriteOneItemTrip(scratch);
  const CommandRun run = RunIn(scratch, {TripexPath(), "--keys", "", "--screen", "/dev/null",
                                         "--attrs", "/dev/null", "--waits", "/dev/null"});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
}

// The grid empties the type-ahead after every key it handles, and once
// more while "Adding Expense" shows: on a terminal the keys typed meanwhile
// go. A script's keys are not typed ahead: each waits for its poll.
TEST(ScriptedRunTest, EveryScriptKeyActsWhereverTheProgramEmptiesItsTypeAhead) {
  Scratch scratch;
  WriteOneItemTrip(scratch);
  // Down on the last item offers a new one; D chooses its type in the menu
  // that opens after "Adding Expense"; F10 saves.
  const RunResult run = RunTripex(scratch, "<Down><Enter>d<F10>");
  EXPECT_TRUE(run.WaitShowed("Adding Expense"));
  const DecodedTrip trip = DecodeTripBytes(scratch.Read(kTrip));
  ASSERT_EQ(trip.items.size(), 2u);
  EXPECT_EQ(trip.items[1].at(9), 'D') << trip.items[1];
}

TEST(ScriptedRunTest, TheClockMovesOnlyWhileTheProgramWaits) {
  Scratch scratch;
  WriteOneItemTrip(scratch);
  RunOptions options;
  options.now = "2026-03-10 09:00:58";
  // Hundreds of polls, then two timed messages of a second each.
  const RunResult run = RunTripex(
      scratch, "<snap>" + Repeat("<Tab><S-Tab>", 200) + "<snap><Down><Enter>d<snap><F10>", options);
  ASSERT_EQ(run.screens.size(), 4u);
  EXPECT_EQ(ClockShown(run.screens[0]), "09:00:58");
  EXPECT_EQ(ClockShown(run.screens[1]), "09:00:58") << "polling moved the clock";
  EXPECT_EQ(ClockShown(run.screens[2]), "09:00:59") << "after \"Adding Expense\"";
  EXPECT_EQ(ClockShown(run.Final()), "09:01:00") << "after \"Saved!\"";
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_TRUE(run.waits[0].Contains("Adding Expense"));
  EXPECT_TRUE(run.waits[1].Contains("Saved!"));
}

TEST(ScriptedRunTest, DumpFilesHoldWholeDumpsOneEmptyLineApart) {
  struct Case {
    std::string what;
    std::string keys;
    std::size_t dumps;  // in --screen and --attrs: each <snap> and the last
    std::size_t waits;
  };
  const std::vector<Case> cases = {
      {"no keys", "", 1, 0},
      {"the keys run out", "<snap><Down><Enter><snap>", 3, 1},
      // The grid, the trip list, and out with the credit banner; the keys
      // after that are never typed.
      {"the program leaves", "<snap><Esc><snap><Esc>x<snap>", 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    WriteOneItemTrip(scratch);
    const ScratchDir out(ScratchDir::Enter::kNo);
    const std::string screen = (out.Dir() / "screen.txt").string();
    const std::string attrs = (out.Dir() / "attrs.txt").string();
    const std::string waits = (out.Dir() / "waits.txt").string();
    const CommandRun run = RunIn(scratch, {TripexPath(), "--keys", c.keys, "--screen", screen,
                                           "--attrs", attrs, "--waits", waits, "--now", kNow});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(CountStrictDumps(ReadBytes(screen), 80, false), c.dumps);
    EXPECT_EQ(CountStrictDumps(ReadBytes(attrs), 160, true), c.dumps);
    EXPECT_EQ(CountStrictDumps(ReadBytes(waits), 80, false), c.waits);
  }
}

TEST(ScriptedRunTest, AKeyFileIsTheSameKeysWhateverItsLineEnds) {
  Scratch scratch;
  WriteOneItemTrip(scratch);
  const std::string keys = "<snap><Tab><Tab><snap>Dinner<snap>";
  const RunResult typed = RunTripex(scratch, keys);
  ASSERT_EQ(typed.screens.size(), 4u);
  for (const std::string& file : {std::string("<snap><Tab>\r\n<Tab><snap>\nDinner\r<snap>\r\n"),
                                  std::string("\n<snap>\n<Tab>\n<Tab>\n<snap>\nDinner\n<snap>")}) {
    SCOPED_TRACE(file);
    const ScratchDir out(ScratchDir::Enter::kNo);
    const std::string keys_file = (out.Dir() / "keys.txt").string();
    const std::string screen = (out.Dir() / "screen.txt").string();
    WriteBytes(keys_file, file);
    const CommandRun run =
        RunIn(scratch, {TripexPath(), "--keys-file", keys_file, "--screen", screen, "--now", kNow});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    const std::vector<Screen> screens = ParseDumps(ReadBytes(screen));
    ASSERT_EQ(screens.size(), typed.screens.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
      EXPECT_EQ(screens[i].Text(), typed.screens[i].Text()) << "dump " << i + 1;
    }
  }
}

}  // namespace
}  // namespace tripex::e2e
