// The dump files of a scripted run: written whole when the run ends, through
// a link to what it names, into a device or pipe in place, and refused
// before the run when they cannot be written or would replace a file tripex
// keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// Every file tripex keeps, as a folder of a trip holds them.
std::map<std::string, std::string> KeptFiles() {
  return {{"12340001.EXP", OneItemTrip("1234", "260308", "Chicago")},
          {"EXP.SET", SettingsText("1234", "12340001.EXP", "275", "2026")},
          {"TALMIR.EXC", "Pound .79\r\n"},
          {"1234.RPH", "ACME TRAVEL\r\n"},
          {"12340001.SAV", OneItemTrip("1234", "260308", "Kept work")},
          {"12340001-2.SAV", OneItemTrip("1234", "260308", "More work")},
          {"12340001.LCK", "otherhost 4242\n"}};
}

TEST(DumpFilesTest, NeverTakeThePlaceOfAFileTripexKeeps) {
  struct Case {
    std::string option;
    std::string name;  // as given; "link" is a link to the trip file
  };
  std::vector<Case> cases;
  for (const char* option : {"--screen", "--attrs", "--waits"}) {
    for (const auto& [name, bytes] : KeptFiles()) cases.push_back({option, name});
    cases.push_back({option, "link"});
    cases.push_back({option, "dangling"});
    cases.push_back({option, "exp.set"});  // in any case
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + " " + c.name);
    Scratch scratch;
    for (const auto& [name, bytes] : KeptFiles()) scratch.Write(name, bytes);
    std::filesystem::create_symlink("12340001.EXP", scratch.Path("link"));
    // A link to a trip not there yet: writing it would make one.
    std::filesystem::create_symlink("12340009.EXP", scratch.Path("dangling"));
    const std::vector<std::string> names_before = scratch.Names();
    // The refused dump comes second: the first one is not written either.
    const CommandRun run = RunIn(
        scratch, {TripexPath(), "--keys", "<Esc><Esc>", "--now", kNow,
                  c.option == "--screen" ? "--attrs" : "--screen", "first.txt", c.option, c.name});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "tripex: will not write over " + c.name + ": it is a file tripex keeps\n");
    EXPECT_EQ(scratch.Names(), names_before);
    for (const auto& [name, bytes] : KeptFiles()) EXPECT_EQ(scratch.Read(name), bytes) << name;
  }
}

}  // namespace
}  // namespace tripex::e2e
