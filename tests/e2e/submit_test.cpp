// tripex-submit, the submit command F8 runs when no SUBMIT is on the PATH.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

// Runs tripex-submit with args in the scratch folder; its exit status.
int RunSubmit(const Scratch& scratch, const std::vector<std::string>& args) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(scratch.Dir().c_str()) != 0) _exit(127);
    std::vector<char*> argv{const_cast<char*>(TRIPEX_SUBMIT_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(TRIPEX_SUBMIT_BINARY, argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(SubmitTest, FilesAnExactCopyOfTheTrip) {
  Scratch scratch;
  const std::string bytes = OneItemTrip("4711", "260308", "Chicago");
  scratch.Write("47110001.EXP", bytes);
  EXPECT_EQ(RunSubmit(scratch, {"47110001.EXP"}), 0);
  EXPECT_EQ(scratch.Read("SUBMITTED/47110001.EXP"), bytes);
  // A second submission replaces the copy.
  const std::string changed = TripBytes(
      Header("4711", "260308", ""), {Item("260309", 'C', 'F', 5), Item("260310", 'P', 'A', -5)});
  scratch.Write("47110001.EXP", changed);
  EXPECT_EQ(RunSubmit(scratch, {"./47110001.EXP"}), 0);
  EXPECT_EQ(scratch.Read("SUBMITTED/47110001.EXP"), changed);
}

TEST(SubmitTest, RefusesWhatIsNoTripAndWrongArguments) {
  Scratch scratch;
  scratch.Write("SHORT.EXP", "too short for a header");
  EXPECT_EQ(RunSubmit(scratch, {"MISSING.EXP"}), 1);
  EXPECT_EQ(RunSubmit(scratch, {"SHORT.EXP"}), 1);
  EXPECT_EQ(RunSubmit(scratch, {}), 2);
  EXPECT_EQ(RunSubmit(scratch, {"A.EXP", "B.EXP"}), 2);
  EXPECT_FALSE(scratch.Exists("SUBMITTED/SHORT.EXP"));
}

}  // namespace
}  // namespace tripex::e2e
