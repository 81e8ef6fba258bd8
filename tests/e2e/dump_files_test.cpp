// The dump files of a scripted run: written whole when the run ends, through
// a link to what it names, into a device or pipe in place, and refused
// before the run when they cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/command_run.h"
#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

CommandRun RunWithScreen(const Scratch& scratch, const std::string& screen_file) {
  return RunIn(scratch, {TripexPath(), "--keys", "1234<snap><Enter>", "--now", kNow, "--screen",
                         screen_file});
}

TEST(DumpFilesTest, GoWhereTheirNameLeads) {
  Scratch scratch;
  std::filesystem::create_directory(scratch.Path("dumps"));
  std::filesystem::create_symlink("dumps/screen.txt", scratch.Path("link.txt"));
  const CommandRun linked = RunWithScreen(scratch, "link.txt");
  EXPECT_EQ(linked.exit_status, 0) << linked.errors;
  EXPECT_TRUE(std::filesystem::is_symlink(scratch.Path("link.txt")));
  const std::vector<Screen> dumps = ParseDumps(scratch.Read("dumps/screen.txt"));
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_TRUE(dumps[0].Contains("1234"));

  // Standard output, reached through /proc's links to the file it is.
  const CommandRun piped = RunWithScreen(scratch, "/dev/stdout");
  EXPECT_EQ(piped.exit_status, 0) << piped.errors;
  EXPECT_EQ(ParseDumps(piped.output).size(), 2u) << piped.output;
}

TEST(DumpFilesTest, ANameThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  Scratch scratch;
  const CommandRun run = RunWithScreen(scratch, "nodir/screen.txt");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, "tripex: cannot write nodir/screen.txt: No such file or directory\n");
  // The first-run questions were never answered: no settings were written.
  EXPECT_TRUE(scratch.Names().empty());
}

}  // namespace
}  // namespace tripex::e2e
