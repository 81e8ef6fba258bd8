#include "platform/process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

namespace tripex {
namespace {

ProcessOptions Quiet() {
  ProcessOptions options;
  options.input = ProcessOptions::Input::kNull;
  options.output = ProcessOptions::Output::kNull;
  options.error = ProcessOptions::Output::kNull;
  return options;
}

TEST(RunProcess, ShouldTellExitStatusFromNotStarted) {
  struct Case {
    std::vector<std::string> argv;
    bool started;
    int exit_status;
    int error_code;
  };
  const Case cases[] = {
      {{"true"}, true, 0, 0},
      {{"false"}, true, 1, 0},
      {{"sh", "-c", "exit 42"}, true, 42, 0},
      {{"sh", "-c", "kill -TERM $$"}, true, 128 + 15, 0},
      {{"tripex-no-such-command"}, false, 0, ENOENT},
      {{"/etc/passwd"}, false, 0, EACCES},
      {{""}, false, 0, ENOENT},
      {{}, false, 0, ENOENT},
  };
  for (const Case& c : cases) {
    std::string label = c.argv.empty() ? "(none)" : c.argv[0];
    CommandResult result = RunProcess(c.argv, Quiet());
    EXPECT_EQ(result.started, c.started) << label;
    EXPECT_EQ(result.exit_status, c.exit_status) << label;
    EXPECT_EQ(result.error_code, c.error_code) << label;
    EXPECT_EQ(result.error_text.empty(), c.started) << label;
  }
}

TEST(RunProcess, ShouldFeedTextAndCaptureOutput) {
  ProcessOptions options = Quiet();
  options.input = ProcessOptions::Input::kText;
  options.input_text = std::string("line 1\r\nline 2\f", 15);
  options.output = ProcessOptions::Output::kCapture;
  std::string output;
  CommandResult result = RunProcess({"cat"}, options, &output);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(output, options.input_text);
}

TEST(RunProcess, ShouldNotHangWhenTheChildIgnoresItsInput) {
  ProcessOptions options = Quiet();
  options.input = ProcessOptions::Input::kText;
  options.input_text = std::string(1 << 20, 'x');  // far more than a pipe holds
  CommandResult result = RunProcess({"true"}, options);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exit_status, 0);
}

TEST(RunProcess, ShouldGiveNullInputAsEmpty) {
  ProcessOptions options = Quiet();
  options.output = ProcessOptions::Output::kCapture;
  std::string output;
  RunProcess({"wc", "-c"}, options, &output);
  EXPECT_EQ(output.substr(output.find_first_not_of(' ')), "0\n");
}

TEST(RunProcess, ShouldGiveTheChildItsEntriesOverTheInheritedEnvironment) {
  ASSERT_EQ(setenv("TRIPEX_TEST_KEPT", "kept", 1), 0);
  ASSERT_EQ(setenv("TRIPEX_TEST_REPLACED", "old", 1), 0);
  ProcessOptions options = Quiet();
  options.output = ProcessOptions::Output::kCapture;
  options.environment = {"TRIPEX_TEST_REPLACED=new", "TRIPEX_TEST_ADDED=a=b c"};
  std::string output;
  RunProcess({"sh", "-c", "env | grep '^TRIPEX_TEST_' | sort"}, options, &output);
  EXPECT_EQ(output, "TRIPEX_TEST_ADDED=a=b c\nTRIPEX_TEST_KEPT=kept\nTRIPEX_TEST_REPLACED=new\n");
  // The entries are the child's alone.
  EXPECT_STREQ(getenv("TRIPEX_TEST_REPLACED"), "old");
  EXPECT_EQ(getenv("TRIPEX_TEST_ADDED"), nullptr);
  unsetenv("TRIPEX_TEST_KEPT");
  unsetenv("TRIPEX_TEST_REPLACED");
}

TEST(FindOnPath, ShouldFindExecutablesOnly) {
  EXPECT_FALSE(FindOnPath("sh").empty());
  EXPECT_EQ(FindOnPath("/bin/sh"), "/bin/sh");
  EXPECT_EQ(FindOnPath("/etc/passwd"), "");
  EXPECT_EQ(FindOnPath("tripex-no-such-command"), "");
  EXPECT_EQ(FindOnPath(""), "");
}

}  // namespace
}  // namespace tripex
