#include "platform/terminal/terminal_modes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "child_run.h"
#include "table_test.h"

namespace tripex {
namespace {

constexpr char kMetaOn[] = "\033[?1036s\033[?1036h";
constexpr char kMetaBack[] = "\033[?1036l\033[?1036r";

// A pseudo-terminal of the test's own, in its cooked settings as found.
class TerminalModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal_, 0);
    ASSERT_EQ(tcgetattr(terminal_, &found_), 0);
    ASSERT_NE(found_.c_lflag & ICANON, 0u);
  }
  void TearDown() override {
    if (terminal_ >= 0) close(terminal_);
    if (master_ >= 0) close(master_);
  }

  // What a full-screen program does to the settings: no line editing, no echo.
  static int MakeRaw(int fd) {
    termios raw;
    if (tcgetattr(fd, &raw) != 0) return 1;
    cfmakeraw(&raw);
    return tcsetattr(fd, TCSANOW, &raw) == 0 ? 0 : 1;
  }
  // True when the terminal's settings are those it was found with.
  bool AsFound() const {
    termios now;
    return tcgetattr(terminal_, &now) == 0 && now.c_iflag == found_.c_iflag &&
           now.c_oflag == found_.c_oflag && now.c_cflag == found_.c_cflag &&
           now.c_lflag == found_.c_lflag;
  }

  int master_ = -1;
  int terminal_ = -1;
  termios found_ = {};
};

TEST_F(TerminalModesTest, RestoringPutsBackTheSettingsAsFound) {
  const int terminal = terminal_;
  const ChildRun run = RunInChild([terminal] {
    SaveTerminalAsFound(terminal);
    // Not a terminal: nothing is noted, and the terminal's settings stay noted.
    int not_a_terminal[2];
    if (pipe(not_a_terminal) != 0) return 2;
    SaveTerminalAsFound(not_a_terminal[0]);
    if (MakeRaw(terminal) != 0) return 3;
    RestoreTerminalNow();
    return 0;
  });
  EXPECT_TRUE(run.Exited(0)) << run.Ending();
  EXPECT_TRUE(AsFound());
}

// Output that cannot be written (a closed or full terminal, the usual state
// after a hang-up) must not stop the settings from being put back, nor
// change errno for the code a signal handler interrupted.
TEST_F(TerminalModesTest, AFailedWriteStillRestoresTheSettingsAndKeepsErrno) {
  const int terminal = terminal_;
  const ChildRun run = RunInChild([terminal] {
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0 || dup2(full, STDOUT_FILENO) < 0) return 2;
    SaveTerminalAsFound(terminal);
    SetLeavingSequence(nullptr, "\033[0m", "\033[?25h", nullptr, "\033[?1049l");
    EnterMetaSendsEscape();
    if (MakeRaw(terminal) != 0) return 3;
    errno = EDOM;
    RestoreTerminalNow();
    return errno == EDOM ? 0 : 4;
  });
  EXPECT_TRUE(run.Exited(0)) << run.Ending();
  EXPECT_TRUE(AsFound());
}

TEST_F(TerminalModesTest, TheLeavingSequenceIsSentInOrderWithoutTheMissingParts) {
  const ChildRun run = RunInChild([] {
    SetLeavingSequence("O", "A", nullptr, "K", "N");
    RestoreTerminalNow();
    // A new sequence takes the old one's place.
    SetLeavingSequence(nullptr, "a", "c", "k", "n");
    RestoreTerminalNow();
    return 0;
  });
  EXPECT_TRUE(run.Exited(0)) << run.Ending();
  EXPECT_EQ(run.output, "OAKNackn");
}

// Room is kept for the leaving sequence in advance; a part that does not fit
// is left out whole, never cut in the middle of an escape sequence.
TEST_F(TerminalModesTest, APartThatDoesNotFitIsLeftOutWhole) {
  const ChildRun run = RunInChild([] {
    const std::string first(200, 'a');
    const std::string second(100, 'b');
    SetLeavingSequence(nullptr, first.c_str(), second.c_str(), "c", nullptr);
    RestoreTerminalNow();
    return 0;
  });
  EXPECT_TRUE(run.Exited(0)) << run.Ending();
  EXPECT_EQ(run.output, std::string(200, 'a') + "c");
}

// xterm's metaSendsEscape is saved and set on the way in and reset and
// restored on the way out, once; a run that never set it leaves the user's
// own setting alone.
TEST_F(TerminalModesTest, MetaSendsEscapeIsPutBackOnceAndOnlyWhenSet) {
  const ChildRun never_set = RunInChild([] {
    LeaveExtraModes();
    RestoreTerminalNow();
    return 0;
  });
  EXPECT_TRUE(never_set.Exited(0)) << never_set.Ending();
  EXPECT_EQ(never_set.output, "");

  const ChildRun run = RunInChild([] {
    SetLeavingSequence(nullptr, "L", nullptr, nullptr, nullptr);
    EnterMetaSendsEscape();
    RestoreTerminalNow();  // as a signal handler would
    LeaveExtraModes();     // and then the console on its way out
    return 0;
  });
  EXPECT_TRUE(run.Exited(0)) << run.Ending();
  EXPECT_EQ(run.output, std::string(kMetaOn) + kMetaBack + "L");
}

TEST(IsXtermEntryTest, TheNameOrXtermsOwnMetaModeTells) {
  struct Case {
    const char* name;
    const char* meta_on;
    bool xterm;
  };
  const Case cases[] = {
      {"xterm", nullptr, true},
      {"xterm-256color", "\033[?1034h", true},
      {"tmux-256color", "\033[?1034h", true},  // an entry that speaks xterm's meta mode
      {"screen-256color", nullptr, false},
      {"linux", "\033[?1034l", false},
      {"xter", nullptr, false},
      {nullptr, nullptr, false},
  };
  ForEachCase(cases, CaseInput(&Case::name, &Case::meta_on),
              [](const Case& c) { EXPECT_EQ(IsXtermEntry(c.name, c.meta_on), c.xterm); });
}

}  // namespace
}  // namespace tripex
