#include "platform/system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "scratch_dir.h"

namespace tripex {
namespace {

// Puts fake commands on a PATH of their own and gives the environment back
// afterwards.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = scratch_.Dir().string();
    for (const char* name : {"PATH", "PRINTER", "LPDEST"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
    }
    setenv("PATH", (folder_ + ":/usr/bin:/bin").c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void FakeCommand(const std::string& name, const std::string& script) {
    std::string path = folder_ + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
  }

  ScratchDir scratch_{ScratchDir::Enter::kNo};
  std::string folder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SystemTest, ShouldFindSubmitOnThePath) {
  FakeCommand("SUBMIT", "exit 0");
  EXPECT_EQ(FindSubmitCommand(), folder_ + "/SUBMIT");
}

TEST_F(SystemTest, ShouldLookBesideTheProgramWithoutSubmitOnThePath) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  std::string program(self, static_cast<std::size_t>(n));
  std::string beside = program.substr(0, program.rfind('/')) + "/tripex-submit";
  EXPECT_EQ(FindSubmitCommand(), access(beside.c_str(), X_OK) == 0 ? beside : "");
}

TEST_F(SystemTest, ShouldHonourNoColorOnlyWhenNotEmpty) {
  const char* saved = std::getenv("NO_COLOR");
  std::optional<std::string> old = saved ? std::optional<std::string>(saved) : std::nullopt;
  unsetenv("NO_COLOR");
  EXPECT_FALSE(NoColorRequested());
  setenv("NO_COLOR", "", 1);
  EXPECT_FALSE(NoColorRequested());
  setenv("NO_COLOR", "1", 1);
  EXPECT_TRUE(NoColorRequested());
  if (old) {
    setenv("NO_COLOR", old->c_str(), 1);
  } else {
    unsetenv("NO_COLOR");
  }
}

TEST_F(SystemTest, ShouldHandTheReportToLp) {
  FakeCommand("lp", "cat > '" + folder_ + "/printed'; echo queued; exit 0");
  std::string report = "Line 1\r\nLine 2\r\n\f";
  CommandResult result = PrintReport(report);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exit_status, 0);
  std::string printed;
  ASSERT_TRUE(ReadWholeFile(folder_ + "/printed", printed).ok());
  EXPECT_EQ(printed, report);

  FakeCommand("lp", "cat > /dev/null; exit 1");
  EXPECT_EQ(PrintReport(report).exit_status, 1);
}

TEST_F(SystemTest, ShouldSayWhenLpCannotBeStarted) {
  setenv("PATH", folder_.c_str(), 1);
  CommandResult result = PrintReport("x");
  EXPECT_FALSE(result.started);
  EXPECT_FALSE(result.error_text.empty());
  EXPECT_FALSE(PrinterReady());
}

TEST_F(SystemTest, ShouldFindThePrinterReadyOnlyWithADestination) {
  setenv("PATH", folder_.c_str(), 1);
  FakeCommand("lp", "cat > /dev/null");
  FakeCommand("lpstat", "echo 'no system default destination'");
  FakeCommand("env", "shift; exec \"$@\"");  // lpstat is run as env LC_ALL=C lpstat -d
  EXPECT_FALSE(PrinterReady());
  setenv("LPDEST", "office", 1);
  EXPECT_TRUE(PrinterReady());
  unsetenv("LPDEST");
  FakeCommand("lpstat", "echo 'system default destination: office'");
  EXPECT_TRUE(PrinterReady());
  unlink((folder_ + "/lpstat").c_str());
  setenv("PRINTER", "office", 1);
  EXPECT_FALSE(PrinterReady());  // lp alone is not enough
}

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
