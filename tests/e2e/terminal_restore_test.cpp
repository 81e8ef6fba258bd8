// The real binary on a pseudo-terminal: every way a run ends (signals, the
// terminal closed under it, input that is gone, leaving by Esc) ends the
// process and leaves the terminal as it was found; Alt-x arrives from an
// xterm either way it can send it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <string_view>

#include "e2e/pty_run.h"

namespace tripex::e2e {
namespace {

// xterm-256color's sequences: the alternate screen, the cursor, the keypad,
// and metaSendsEscape, which tripex sets on xterms.
struct Mode {
  const char* name;
  std::string_view on;
  std::string_view off;
};
constexpr Mode kModes[] = {
    {"alternate screen", "\033[?1049h", "\033[?1049l"},
    {"hidden cursor", "\033[?25l", "\033[?25h"},
    {"keypad mode", "\033[?1h\033=", "\033[?1l\033>"},
    {"metaSendsEscape", "\033[?1036h", "\033[?1036l"},
};

// Each mode was set and, after the last time it was set, reset; and the
// termios settings are those the terminal had before.
void ExpectTerminalAsFound(const PtyRun& run) {
  const std::string& output = run.Output();
  for (const Mode& mode : kModes) {
    const std::size_t on = output.rfind(mode.on);
    const std::size_t off = output.rfind(mode.off);
    EXPECT_NE(on, std::string::npos) << mode.name << " was never set";
    EXPECT_TRUE(off != std::string::npos && off > on) << mode.name << " was left on";
  }
  EXPECT_TRUE(SameSettings(run.SettingsNow(), run.SettingsAsFound()))
      << "the termios settings were not put back";
}

constexpr const char* kTrip = "12340001.EXP";
constexpr const char* kSavedWork = "12340001.SAV";

// Makes a change (the first item's date one day on), so there is work to keep.
void ChangeTheTrip(PtyRun& run) {
  ASSERT_TRUE(run.WaitFor("Description")) << "no grid drawn";
  const std::size_t from = run.OutputSize();
  run.Send("+");
  ASSERT_TRUE(run.WaitFor("of 31", 5000, from)) << "the change was not shown";
}

// What a run that ended leaves beside its changed trip: the trip as it was
// found, never the lock, and the .SAV after a hang-up or SIGTERM only, whole,
// holding the change.
void ExpectFilesLeft(const Scratch& scratch, const std::string& trip_as_found, bool work_kept,
                     const std::string& saved_work = kSavedWork) {
  EXPECT_FALSE(scratch.Exists("12340001.LCK")) << "the trip's lock was left behind";
  EXPECT_EQ(scratch.Read(kTrip), trip_as_found) << "the trip itself was written";
  ASSERT_EQ(scratch.Exists(saved_work), work_kept);
  if (!work_kept) return;
  const DecodedTrip found = DecodeTripBytes(trip_as_found);
  const DecodedTrip kept = DecodeTripBytes(scratch.Read(saved_work));
  ASSERT_EQ(kept.items.size(), found.items.size());
  EXPECT_NE(kept.items, found.items) << "the .SAV does not hold the change";
}

TEST(TerminalRestore, EverySignalEndsTheRunAndGivesTheTerminalBack) {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE};
  for (int signal_number : signals) {
    SCOPED_TRACE(strsignal(signal_number));
    Scratch scratch;
    PtyRun run(scratch);
    const std::string trip_as_found = scratch.Read(kTrip);
    ChangeTheTrip(run);
    run.Signal(signal_number);
    const int status = run.WaitForEnd();
    ASSERT_NE(status, -1) << "still running";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << "wait status " << status;
    ExpectTerminalAsFound(run);
    ExpectFilesLeft(scratch, trip_as_found, signal_number == SIGTERM || signal_number == SIGHUP);
  }
}

// The .SAV of an earlier hang-up, kept for later, stays as it was; the work
// of this run goes beside it under the next name.
TEST(TerminalRestore, ASecondHangUpKeepsItsWorkBesideTheSavKeptForLater) {
  Scratch scratch;
  const std::string earlier =
      TripBytes(Header("1234", "260308"), {Item("260308", 'P', 'D', 4200, "Earlier work")});
  scratch.Write(kSavedWork, earlier);
  PtyRun run(scratch);
  const std::string trip_as_found = scratch.Read(kTrip);
  ASSERT_TRUE(run.WaitFor("Take Unsaved Work From 12340001.SAV?")) << "no offer";
  run.Send("N");
  ChangeTheTrip(run);
  run.Signal(SIGHUP);
  const int status = run.WaitForEnd();
  ASSERT_NE(status, -1) << "still running";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << "wait status " << status;
  EXPECT_EQ(scratch.Read(kSavedWork), earlier) << "the .SAV kept for later was changed";
  ExpectFilesLeft(scratch, trip_as_found, true, "12340001-2.SAV");
}

TEST(TerminalRestore, ATerminalClosedUnderANohupRunEndsIt) {
  Scratch scratch;
  PtyOptions options;
  options.ignore_hang_up = true;
  PtyRun run(scratch, options);
  const std::string trip_as_found = scratch.Read(kTrip);
  ChangeTheTrip(run);
  run.CloseTerminal();
  const int status = run.WaitForEnd();
  ASSERT_NE(status, -1) << "still running with its terminal gone";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << "wait status " << status;
  ExpectFilesLeft(scratch, trip_as_found, true);
}

// Keys from no terminal (tripex < /dev/null, a pipe) are refused at once,
// with a word of why, touching nothing: the run once ended as by a hang-up,
// with only the shell's "Hangup" to say so.
TEST(TerminalRestore, InputFromDevNullIsRefusedAndTheTerminalLeftAsFound) {
  Scratch scratch;
  PtyOptions options;
  options.null_input = true;
  PtyRun run(scratch, options);
  const int status = run.WaitForEnd();
  ASSERT_NE(status, -1) << "still running on input that has ended";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
  EXPECT_NE(run.Output().find("tripex: standard input is not a terminal"), std::string::npos)
      << run.Output();
  EXPECT_EQ(run.Output().find("\033["), std::string::npos) << "something was sent to the terminal";
  EXPECT_TRUE(SameSettings(run.SettingsNow(), run.SettingsAsFound()));
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("12340001.LCK")));
}

// A screen that is no terminal (tripex > FILE) is refused the same way,
// before anything is drawn into the file.
TEST(TerminalRestore, OutputToAFileIsRefused) {
  Scratch scratch;
  PtyOptions options;
  options.output_file = scratch.Path("screen.out").string();
  PtyRun run(scratch, options);
  const int status = run.WaitForEnd();
  ASSERT_NE(status, -1) << "still running with its screen in a file";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
  EXPECT_NE(run.Output().find("tripex: standard output is not a terminal"), std::string::npos)
      << run.Output();
  EXPECT_EQ(ReadBytes(scratch.Path("screen.out")), "");
}

TEST(TerminalRestore, AltXFromAnXtermOpensTheCurrencyDialogEitherWay) {
  struct Case {
    const char* name;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"Esc x (metaSendsEscape)", "\033x"},
      {"x with the eighth bit (UTF-8 of U+00F8)", "\xc3\xb8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch scratch;
    PtyRun run(scratch);
    ASSERT_TRUE(run.WaitFor("Description")) << "no grid drawn";
    const std::size_t from = run.OutputSize();
    run.Send(c.bytes);
    EXPECT_TRUE(run.WaitFor("Exchange Rate", 5000, from)) << "no currency dialog";
    // Esc backs out of every screen until tripex leaves.
    int status = -1;
    for (int i = 0; i < 30 && status == -1; ++i) {
      run.Send("\033");
      status = run.WaitForEnd(300);
    }
    ASSERT_NE(status, -1) << "did not leave on Esc";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    ExpectTerminalAsFound(run);
  }
}

}  // namespace
}  // namespace tripex::e2e
