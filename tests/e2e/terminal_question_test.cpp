// The real binary on a pseudo-terminal that answers the start-up question as
// a terminal would: as xterm does (left/right margins recognised, then its
// device attributes), with the attributes alone, or not at all. Whatever it
// answers, the grid opens, the answers are no keys, and a key typed while
// the program waited for them is kept.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e/pty_run.h"

namespace tripex::e2e {
namespace {

constexpr std::string_view kQuestion = "\033[?69$p\033[c";
// What the terminal sends meanwhile: the answer in pieces as they may be
// read, the last one with End, which the grid shows as its last item.
struct Case {
  const char* terminal;
  std::vector<std::string> pieces;
};

std::size_t Count(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + 1))
    ++count;
  return count;
}

TEST(TerminalQuestion, TheGridOpensWhateverTheTerminalAnswersAndKeepsTheKeyTypedMeanwhile) {
  const Case cases[] = {
      {"xterm", {"\033[?69;2$y\033[?64;1;2;6;9;15;18;21;22c\033[4~"}},
      {"xterm, its answer read in pieces", {"\033[?69;", "2$y\033[?64;1;2", ";6;9c\033[4~"}},
      {"xterm with margins set", {"\033[?69;1$y\033[?64;1;2;6;9;15;18;21;22c\033[4~"}},
      {"a terminal that does not know the mode", {"\033[?69;0$y\033[?62;22c\033[4~"}},
      {"a terminal that answers the attributes alone", {"\033[?1;2c\033[4~"}},
      {"a terminal that answers nothing", {"\033[4~"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    Scratch scratch;
    PtyRun run(scratch);
    ASSERT_TRUE(run.WaitFor(kQuestion)) << "the question was not asked";
    for (const std::string& piece : c.pieces) {
      run.Send(piece);
      usleep(5000);
    }
    // End was the first key: an answer typed as characters would have
    // begun an edit instead, and the grid drops the keys typed after it.
    EXPECT_TRUE(run.WaitFor("31 of 31")) << "End did not reach the grid";
    int status = -1;
    for (int i = 0; i < 30 && status == -1; ++i) {
      run.Send("\033");
      status = run.WaitForEnd(300);
    }
    ASSERT_NE(status, -1) << "did not leave on Esc";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(Count(run.Output(), kQuestion), 1u) << "asked more than once";
  }
}

TEST(TerminalQuestion, IsNotAskedWhereTheInputIsNotTheTerminal) {
  Scratch scratch;
  PtyOptions options;
  options.null_input = true;
  PtyRun run(scratch, options);
  const int status = run.WaitForEnd();
  EXPECT_EQ(run.Output().find(kQuestion), std::string::npos);
  // Refused: keys from no terminal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
}

}  // namespace
}  // namespace tripex::e2e
