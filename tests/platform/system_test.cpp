/*
 * Checks how the program finds its submit command, asks for no colour, prints a report and learns
 * whether a printer is ready, using small shell scripts in place of the real commands. Each test
 * writes the scripts it needs into a scratch folder and hands the functions an environment whose
 * PATH is that folder alone. Which scripts exist at the time of a call therefore decides what the
 * function finds. The local time is the exception: it is read from the real clock.
 */
#include "platform/os/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/files.h"
#include "scratch_dir.h"
#include "table_test.h"

namespace tripex {
namespace {

// Fake commands in a folder of their own, and an environment whose PATH is
// that folder: nothing here touches the process's own environment.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = scratch_.Dir().string();
    env_.Set("PATH", folder_);
  }
  // The unnamed stream is closed at the end of its statement, so the script is complete before it
  // is made executable and run. A name may hold a subfolder, which must exist already. Writing the
  // same name again replaces the script.
  void FakeCommand(const std::string& name, const std::string& script) {
    std::string path = folder_ + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
  }
  // An lpstat that answers -r and -d as CUPS does.
  void FakeLpstat(bool running, const std::string& default_line) {
    // Both answers to -r end with status 0, so only the words "not running" tell a stopped
    // service. The default line stands between single quotes in the script and must not contain
    // one.
    FakeCommand("lpstat", std::string("case \"$1\" in\n") + "-r) echo 'scheduler is " +
                              (running ? "" : "not ") + "running';;\n" + "-d) echo '" +
                              default_line + "';;\nesac");
  }

  ScratchDir scratch_{ScratchDir::Enter::kNo};
  std::string folder_;
  Environment env_;
};

// The program folder is set before it exists, which must give an empty result and no error. Once
// both commands are there, the one on the PATH wins over the one beside the program.
TEST_F(SystemTest, ShouldFindSubmitOnThePathElseBesideTheProgram) {
  env_.SetProgramFolder(folder_ + "/program");
  EXPECT_EQ(FindSubmitCommand(env_), "");
  ASSERT_EQ(mkdir((folder_ + "/program").c_str(), 0755), 0);
  FakeCommand("program/tripex-submit", "exit 0");
  EXPECT_EQ(FindSubmitCommand(env_), folder_ + "/program/tripex-submit");
  FakeCommand("SUBMIT", "exit 0");
  EXPECT_EQ(FindSubmitCommand(env_), folder_ + "/SUBMIT");
}

TEST_F(SystemTest, ShouldHonourNoColorOnlyWhenNotEmpty) {
  EXPECT_FALSE(NoColorRequested(env_));
  env_.Set("NO_COLOR", "");
  EXPECT_FALSE(NoColorRequested(env_));
  env_.Set("NO_COLOR", "1");
  EXPECT_TRUE(NoColorRequested(env_));
}

TEST_F(SystemTest, ShouldHandTheReportToLpAndKeepWhatItSays) {
  // The fake keeps its arguments and its standard input in files for the checks below. It calls
  // cat by its full path because PATH holds nothing but the scratch folder.
  FakeCommand("lp", "echo \"$@\" > '" + folder_ + "/arguments'; /bin/cat > '" + folder_ +
                        "/printed'; echo 'request id is fake-1'; exit 0");
  // The CR LF line ends must reach lp unchanged.
  const std::string report = "Line 1\r\nLine 2\r\n";
  CommandResult result = PrintReport(report, "12340001.EXP week 2", env_);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.output, "request id is fake-1\n");
  std::string printed;
  ASSERT_TRUE(ReadWholeFile(folder_ + "/printed", printed).ok());
  EXPECT_EQ(printed, report);
  std::string arguments;
  ASSERT_TRUE(ReadWholeFile(folder_ + "/arguments", arguments).ok());
  EXPECT_EQ(arguments, "-t 12340001.EXP week 2\n");

  // A refusal by lp is a command that ran: the reason is in error_output, not in error_text.
  FakeCommand("lp", "echo 'lp: Destination \"PDF\" is not accepting jobs.' >&2; exit 1");
  result = PrintReport(report, "title", env_);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.error_output, "lp: Destination \"PDF\" is not accepting jobs.\n");

  // With lp gone from the only folder on PATH, the command cannot start at all.
  unlink((folder_ + "/lp").c_str());
  result = PrintReport(report, "title", env_);
  EXPECT_FALSE(result.started);
  EXPECT_FALSE(result.error_text.empty());
}

// The cases fix which reason wins when several hold: a missing lpstat counts as lp not installed
// even with PRINTER set, and a stopped service is reported even with a default printer named.
// PRINTER or LPDEST makes up for a missing default.
TEST_F(SystemTest, ShouldSayWhyThePrinterIsNotReady) {
  struct Case {
    bool lp, lpstat, running;
    std::string default_line;
    std::string destination_variable;  // PRINTER or LPDEST set to "office"
    PrinterCheck expected;
  };
  const std::string kNoDefault = "no default printer (set one: lpoptions -d NAME)";
  const Case cases[] = {
      {false, false, false, "", "", {false, "lp is not installed"}},
      {true, false, false, "", "PRINTER", {false, "lp is not installed"}},
      {true,
       true,
       false,
       "system default destination: office",
       "",
       {false, "the print service is not running"}},
      {true, true, true, "no system default destination", "", {false, kNoDefault}},
      {true, true, true, "", "", {false, kNoDefault}},
      {true, true, true, "system default destination: office", "", {true, ""}},
      {true, true, true, "no system default destination", "LPDEST", {true, ""}},
      {true, true, true, "no system default destination", "PRINTER", {true, ""}},
  };
  const auto input = CaseInput(&Case::lp, &Case::lpstat, &Case::running, &Case::default_line,
                               &Case::destination_variable);
  ForEachCase(cases, input, [&](const Case& c) {
    // Takes away what the case before left behind; remove does not mind a file that is not there.
    std::filesystem::remove(folder_ + "/lp");
    std::filesystem::remove(folder_ + "/lpstat");
    if (c.lp) FakeCommand("lp", "/bin/cat > /dev/null");
    if (c.lpstat) FakeLpstat(c.running, c.default_line);
    // Works on a copy, so that a PRINTER or LPDEST set for one case does not reach the next.
    Environment env = env_;
    if (!c.destination_variable.empty()) env.Set(c.destination_variable, "office");
    const PrinterCheck check = CheckPrinter(env);
    EXPECT_EQ(check.ready, c.expected.ready);
    EXPECT_EQ(check.reason, c.expected.reason);
  });
}

// The date is not known beforehand, so only its ranges are checked. A year still counted from
// 1900, as struct tm has it, would fail the first one.
TEST(LocalNow, ShouldGiveARealDate) {
  DateTime now = LocalNow();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
}

}  // namespace
}  // namespace tripex
