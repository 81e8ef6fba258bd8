/*
 * Drives ScriptConsole from keys given in notation and a fixed start time, and checks what a
 * program running on it would see. Polling takes keys, pushed ones ahead of the script's, and
 * throws ScriptEnded once the script has run out; waiting moves the clock and writes screen dumps.
 * Streams for the dumps are set before the poll or wait that should write to them. Commands run as
 * real processes unless a test puts its own runner in their place, and they get their variables
 * from the console's environment.
 */
#include "platform/script_console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/keys.h"

namespace tripex {
namespace {

DateTime At(int year, int month, int day, int hour, int minute, int second) {
  return {year, month, day, hour, minute, second};
}

// Compares field by field with EXPECT, so that a wrong carry shows every field it spoiled, under
// the label of its case.
void ExpectTime(const DateTime& got, const DateTime& want, const std::string& label) {
  EXPECT_EQ(got.year, want.year) << label;
  EXPECT_EQ(got.month, want.month) << label;
  EXPECT_EQ(got.day, want.day) << label;
  EXPECT_EQ(got.hour, want.hour) << label;
  EXPECT_EQ(got.minute, want.minute) << label;
  EXPECT_EQ(got.second, want.second) << label;
}

// The waits of 17 ticks and then 1 add up to 18, one second, so the part of a second left over
// from one wait must be carried into the next.
TEST(ScriptClock, ShouldMoveOnlyWhileTheProgramWaits) {
  ScriptConsole console(ParseKeyNotation("abc"), At(2026, 3, 4, 10, 20, 30));
  console.PollKey();
  console.PollKey();
  ExpectTime(console.Now(), At(2026, 3, 4, 10, 20, 30), "after polling");
  EXPECT_EQ(console.Ticks(), 0u);
  console.WaitTicks(17);
  ExpectTime(console.Now(), At(2026, 3, 4, 10, 20, 30), "17 ticks are not yet a second");
  console.WaitTicks(1);
  ExpectTime(console.Now(), At(2026, 3, 4, 10, 20, 31), "18 ticks are a second");
  EXPECT_EQ(console.Ticks(), 18u);
  // A negative wait leaves the count at 18 instead of taking it back to 13.
  console.WaitTicks(-5);
  EXPECT_EQ(console.Ticks(), 18u);
}

// The February cases cover each leap year rule: 2024 divides by 4 and has a 29th, 1900 divides by
// 100 and has none, 2000 divides by 400 and has one again. The last case crosses a month over many
// days: 15 June plus 20 days uses up the 15 left in June and ends on 5 July.
TEST(ScriptClock, ShouldCarryIntoMinutesHoursDaysMonthsAndYears) {
  struct Case {
    DateTime start;
    int seconds;
    DateTime want;
  };
  const Case cases[] = {
      {At(2026, 1, 1, 0, 0, 59), 1, At(2026, 1, 1, 0, 1, 0)},
      {At(2026, 1, 1, 0, 59, 59), 1, At(2026, 1, 1, 1, 0, 0)},
      {At(2026, 1, 31, 23, 59, 59), 1, At(2026, 2, 1, 0, 0, 0)},
      {At(2026, 2, 28, 23, 59, 50), 10, At(2026, 3, 1, 0, 0, 0)},
      {At(2024, 2, 28, 23, 59, 50), 10, At(2024, 2, 29, 0, 0, 0)},
      {At(2000, 2, 28, 23, 59, 59), 1, At(2000, 2, 29, 0, 0, 0)},
      {At(1900, 2, 28, 23, 59, 59), 1, At(1900, 3, 1, 0, 0, 0)},
      {At(1999, 12, 31, 23, 59, 59), 1, At(2000, 1, 1, 0, 0, 0)},
      {At(2026, 6, 15, 12, 0, 0), 86400 * 20, At(2026, 7, 5, 12, 0, 0)},
  };
  for (const Case& c : cases) {
    ScriptConsole console({}, c.start);
    // The whole span goes by in a single wait, so one call may have to carry over many days. The
    // longest is 1,728,000 seconds, or 31,104,000 ticks, which still fits a 32-bit int.
    console.WaitTicks(c.seconds * 18);
    std::ostringstream label;
    label << c.start.year << "-" << c.start.month << "-" << c.start.day << " +" << c.seconds;
    ExpectTime(console.Now(), c.want, label.str());
  }
}

// ScriptDone turns true as soon as the last key has been handed out; the exception comes only with
// the poll after it.
TEST(ScriptConsole, ShouldTypeOneScriptKeyPerPollAfterPushedKeys) {
  ScriptConsole console(ParseKeyNotation("x<F5>"));
  console.PushKey('p');
  EXPECT_EQ(console.PollKey(), 'p');
  console.PushKey('q');
  console.FlushKeys();  // takes only the pushed key, never the script's
  EXPECT_EQ(console.PollKey(), 'x');
  EXPECT_FALSE(console.ScriptDone());
  EXPECT_EQ(console.PollKey(), kKeyF5);
  EXPECT_TRUE(console.ScriptDone());
  EXPECT_THROW(console.PollKey(), ScriptEnded);
}

// No key follows the snap, so one and the same poll must write the dump and then throw.
TEST(ScriptConsole, ShouldEndAfterATrailingSnap) {
  StringDump screen;
  ScriptConsole console(ParseKeyNotation("<snap>"));
  console.SetDumpStreams(&screen, nullptr, nullptr);
  EXPECT_THROW(console.PollKey(), ScriptEnded);
  // 25 rows, each of 80 characters and a line end: 2025 bytes.
  EXPECT_EQ(screen.str().size(), 25u * 81u);
}

// Two dumps of 2025 bytes with one newline between them make 4051, so the second starts at offset
// 2026. The 'S' must have been written before the wait that follows it, and a wait of 0 ticks
// still gives a dump.
TEST(ScriptConsole, ShouldDumpTheScreenAtTheStartOfEveryWait) {
  StringDump waits, screen;
  ScriptConsole console({});
  console.SetDumpStreams(&screen, nullptr, &waits);
  console.Video().Char(1, 1) = 'S';
  console.WaitTicks(18);
  console.Video().Char(1, 1) = 'T';
  console.WaitTicks(0);
  std::string text = waits.str();
  ASSERT_EQ(text.size(), 2u * 25u * 81u + 1u);
  EXPECT_EQ(text[0], 'S');
  EXPECT_EQ(text[25 * 81], '\n');
  EXPECT_EQ(text[25 * 81 + 1], 'T');
  // Dumps made by waiting go to the waits stream alone, not to the one that snaps use.
  EXPECT_TRUE(screen.str().empty());
}

TEST(ScriptConsole, ShouldCountBeepsAndKeepMonochrome) {
  ScriptConsole colour({});
  ScriptConsole mono({}, DateTime{}, true);
  EXPECT_FALSE(colour.Monochrome());
  EXPECT_TRUE(mono.Monochrome());
  mono.Beep();
  mono.Beep();
  EXPECT_EQ(mono.Beeps(), 2);
}

// A command that runs and fails is told apart from one that cannot be started: "false" has started
// and gives status 1, while a missing program has started false and the reason in error_code and
// error_text.
TEST(ScriptConsole, ShouldRunRealCommandsWithoutATerminal) {
  ScriptConsole console({});
  CommandResult ok = console.RunCommand({"true"});
  EXPECT_TRUE(ok.started);
  EXPECT_EQ(ok.exit_status, 0);
  CommandResult failed = console.RunCommand({"false"});
  EXPECT_TRUE(failed.started);
  EXPECT_EQ(failed.exit_status, 1);
  CommandResult missing = console.RunCommand({"tripex-no-such-command", "a b"});
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.error_code, ENOENT);
  EXPECT_FALSE(missing.error_text.empty());
  // Standard input is empty: cat ends at once instead of waiting for a terminal.
  EXPECT_EQ(console.RunCommand({"cat"}).exit_status, 0);
  // Each argument reaches the command as it stands, blanks and all: no shell
  // splits it.
  EXPECT_EQ(console.RunCommand({"sh", "-c", "test \"$1\" = 'a b'", "sh", "a b"}).exit_status, 0);
}

// What a command writes is kept for the program, and goes to standard error
// as it comes, never to the screen dumps on standard output.
TEST(ScriptConsole, ShouldKeepACommandsOutputAndPassItToStandardError) {
  ScriptConsole console({});
  ::testing::internal::CaptureStderr();
  // The status of 2 shows that both outputs are kept even when the command fails.
  const CommandResult run = console.RunCommand({"sh", "-c", "echo out; echo err >&2; exit 2"});
  const std::string passed_on = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.output, "out\n");
  EXPECT_EQ(run.error_output, "err\n");
  // Each text is looked for by itself, because the two streams may be passed on in either order.
  EXPECT_NE(passed_on.find("out\n"), std::string::npos);
  EXPECT_NE(passed_on.find("err\n"), std::string::npos);
}

// A command gets the console's environment with its own entries put in; the
// console's stays as it was.
TEST(ScriptConsole, ShouldGiveACommandItsEntriesOverTheConsolesEnvironment) {
  ScriptConsole console({});
  // The command's PATH comes from here, and the shell needs it to find env, grep and sort.
  console.Env().Set("PATH", "/usr/bin:/bin");
  console.Env().Set("TRIPEX_TEST_KEPT", "kept");
  console.Env().Set("TRIPEX_TEST_REPLACED", "old");
  ::testing::internal::CaptureStderr();
  // Sorting gives the lines a fixed order whatever the order of the environment. The value "a=b c"
  // shows that an entry is split at its first equals sign only.
  const CommandResult run =
      console.RunCommand({"sh", "-c", "env | grep '^TRIPEX_TEST_' | sort"},
                         {"TRIPEX_TEST_REPLACED=new", "TRIPEX_TEST_ADDED=a=b c"});
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.output,
            "TRIPEX_TEST_ADDED=a=b c\nTRIPEX_TEST_KEPT=kept\nTRIPEX_TEST_REPLACED=new\n");
  EXPECT_EQ(console.Env().Get("TRIPEX_TEST_REPLACED"), "old");
  EXPECT_FALSE(console.Env().Has("TRIPEX_TEST_ADDED"));
}

TEST(ScriptConsole, ShouldHandCommandsToATestRunner) {
  ScriptConsole console({});
  std::vector<std::vector<std::string>> seen;
  // Records each argv and starts no process. The status 3 is one the test picks, so getting it
  // back from RunCommand shows that the runner's result is handed on.
  console.SetCommandRunner([&](const std::vector<std::string>& argv) {
    seen.push_back(argv);
    CommandResult result;
    result.started = true;
    result.exit_status = 3;
    return result;
  });
  EXPECT_EQ(console.RunCommand({"SUBMIT", "ABCD0001.EXP"}).exit_status, 3);
  // The shell is the console's environment's, not this process's.
  console.Env().Set("SHELL", "/opt/tripex-shell");
  console.RunShell();
  // With SHELL unset, RunShell falls back to /bin/sh.
  console.Env().Unset("SHELL");
  console.RunShell();
  // Stops the test here if a call is missing, since the lines below index into seen.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (std::vector<std::string>{"SUBMIT", "ABCD0001.EXP"}));
  EXPECT_EQ(seen[1], std::vector<std::string>{"/opt/tripex-shell"});
  EXPECT_EQ(seen[2], std::vector<std::string>{"/bin/sh"});
}

}  // namespace
}  // namespace tripex
