/*
 * Runs real system commands and small shell scripts through RunProcess, and checks what comes
 * back: whether the child started, its exit status or error code, and the text captured from its
 * streams. The tests start from one set of silent options and open just the streams they study.
 * The last test covers the path lookup by itself, without starting anything.
 */
#include "platform/os/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "table_test.h"

namespace tripex {
namespace {

// With all three streams on null, a child neither reads the test runner's input nor mixes its text
// into the runner's output.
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
  // A child killed by a signal reports 128 plus its number, so SIGTERM gives 143. A command that
  // never started also has status 0, so started must be read first. /etc/passwd exists but has no
  // execute permission, hence EACCES; an empty name and an empty argv both give ENOENT.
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
  ForEachCase(cases, &Case::argv, [&](const Case& c) {
    CommandResult result = RunProcess(c.argv, Quiet());
    EXPECT_EQ(result.started, c.started);
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.error_code, c.error_code);
    EXPECT_EQ(result.error_text.empty(), c.started);
  });
}

TEST(RunProcess, ShouldFeedTextAndCaptureOutput) {
  ProcessOptions options = Quiet();
  options.input = ProcessOptions::Input::kText;
  // The length counts all 15 bytes, CR LF and form feed included; they must come back unchanged.
  options.input_text = std::string("line 1\r\nline 2\f", 15);
  options.output = ProcessOptions::Output::kCapture;
  CommandResult result = RunProcess({"cat"}, options);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.output, options.input_text);
}

// A child that answers as it reads fills its output pipe long before its
// input is all fed: both sides must keep moving.
TEST(RunProcess, ShouldFeedAndCollectLargeStreamsTogether) {
  ProcessOptions options = Quiet();
  options.input = ProcessOptions::Input::kText;
  // This makes about 2.3 MB, well past what a pipe buffers.
  for (int i = 0; i < 200000; ++i) options.input_text += "line " + std::to_string(i) + "\n";
  options.output = ProcessOptions::Output::kCapture;
  options.error = ProcessOptions::Output::kCapture;
  // tee sends its input to both outputs, so three pipes are busy at once. "done" follows only when
  // tee has seen the end of its input, so the feeding side must close its pipe.
  const CommandResult result = RunProcess({"sh", "-c", "tee /dev/stderr; echo done >&2"}, options);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.output, options.input_text);
  EXPECT_EQ(result.error_output, options.input_text + "done\n");
}

TEST(RunProcess, ShouldKeepErrorsApartAndPassKeptTextOn) {
  int copy[2];
  ASSERT_EQ(pipe(copy), 0);
  ProcessOptions options = Quiet();
  options.output = ProcessOptions::Output::kCapture;
  options.error = ProcessOptions::Output::kCapture;
  options.error_copy_fd = copy[1];
  const CommandResult result = RunProcess({"sh", "-c", "echo out; echo err >&2; exit 3"}, options);
  // With the write end closed, the read below gets end of file instead of blocking if nothing was
  // passed on.
  close(copy[1]);
  char buffer[64] = {};
  const ssize_t n = read(copy[0], buffer, sizeof buffer - 1);
  close(copy[0]);
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.output, "out\n");
  EXPECT_EQ(result.error_output, "err\n");
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "err\n");
}

// The command is found on the PATH of the environment given, and the child
// gets that environment, whatever this process's own holds.
TEST(RunProcess, ShouldUseTheEnvironmentItIsGiven) {
  // mkdtemp writes the folder's name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/tripex-process-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string script = folder + "/tripex-probe";
  {
    // The inner block closes the stream before the script is run; Linux refuses to execute a file
    // still open for writing.
    std::ofstream out(script);
    out << "#!/bin/sh\necho \"$TRIPEX_PROBE\"\n";
  }
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  Environment environment;
  environment.Set("PATH", folder + ":/usr/bin:/bin");
  environment.Set("TRIPEX_PROBE", "given");
  ProcessOptions options = Quiet();
  options.output = ProcessOptions::Output::kCapture;
  options.environment = &environment;
  const CommandResult found = RunProcess({"tripex-probe"}, options);
  EXPECT_TRUE(found.started);
  EXPECT_EQ(found.output, "given\n");

  // The options hold a pointer to this environment, so the second run sees the new PATH without
  // being told.
  environment.Set("PATH", "/usr/bin:/bin");
  EXPECT_EQ(RunProcess({"tripex-probe"}, options).error_code, ENOENT);
  unlink(script.c_str());
  rmdir(folder.c_str());
}

TEST(RunProcess, ShouldNotHangWhenTheChildIgnoresItsInput) {
  ProcessOptions options = Quiet();
  options.input = ProcessOptions::Input::kText;
  options.input_text = std::string(1 << 20, 'x');  // far more than a pipe holds
  // The child exits with its input unread, so feeding it fails partway; that still counts as a
  // normal run with status 0.
  CommandResult result = RunProcess({"true"}, options);
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exit_status, 0);
}

TEST(RunProcess, ShouldGiveNullInputAsEmpty) {
  ProcessOptions options = Quiet();
  options.output = ProcessOptions::Output::kCapture;
  const std::string output = RunProcess({"wc", "-c"}, options).output;
  // Some versions of wc pad the count with leading spaces.
  EXPECT_EQ(output.substr(output.find_first_not_of(' ')), "0\n");
}

TEST(FindOnPath, ShouldFindExecutablesOnly) {
  const std::string path = "/usr/bin:/bin";
  EXPECT_FALSE(FindOnPath("sh", path).empty());
  EXPECT_EQ(FindOnPath("sh", "/tripex-no-such-folder:/bin"), "/bin/sh");
  // A name with a slash is taken as a path, so the empty search path does not matter; it must
  // still be executable, as the next case shows.
  EXPECT_EQ(FindOnPath("/bin/sh", ""), "/bin/sh");
  EXPECT_EQ(FindOnPath("/etc/passwd", path), "");
  EXPECT_EQ(FindOnPath("passwd", "/etc"), "");
  EXPECT_EQ(FindOnPath("tripex-no-such-command", path), "");
  EXPECT_EQ(FindOnPath("", path), "");
}

}  // namespace
}  // namespace tripex
