// The one rule for which names are the program's own files, as Print To File
// and the command line's output files both apply it.
#include "data/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scratch_dir.h"

namespace tripex {
namespace {

TEST(ProgramFilesTest, KnowsTheProgramsFilesInAnyCaseAndAnyFolder) {
  const struct {
    const char* name;
    const char* kind;
  } kCases[] = {
      {"12340001.EXP", "a trip file"},
      {"12340001.exp", "a trip file"},
      {"other/folder/12340001.Exp", "a trip file"},
      {"/abs/EXP.SET", "the settings file"},
      {"exp.set", "the settings file"},
      {"./talmir.exc", "the currency list"},
      {"1234.rph", "a report header file"},
      {"sub/12340001-2.SAV", "a trip's unsaved changes"},
      {"12340001.lck", "a trip's lock"},
      // Only the last part of the name counts, and all of it.
      {"EXP.SET/notes.txt", ""},
      {"12340001.EXP.txt", ""},
      {"XEXP.SET", ""},
      {"notes.txt", ""},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(ProgramFileKindOfName(c.name), c.kind) << c.name;
}

// Output to a link replaces the file it leads to: the link's own name is
// not what counts.
class ProgramFileLinksTest : public ScratchDirTest {};

TEST_F(ProgramFileLinksTest, AreFollowedToTheFileOutputWouldReplace) {
  namespace fs = std::filesystem;
  fs::create_symlink("EXP.SET", "settings.txt");  // dangling: writing it makes EXP.SET
  fs::create_symlink("settings.txt", "chain.txt");
  fs::create_symlink("notes.txt", "12340001.EXP");
  EXPECT_EQ(ProgramFileKind("settings.txt"), "the settings file");
  EXPECT_EQ(ProgramFileKind("chain.txt"), "the settings file");
  EXPECT_EQ(ProgramFileKind("12340001.EXP"), "");
  EXPECT_EQ(ProgramFileKind("notes.txt"), "");
}

}  // namespace
}  // namespace tripex
