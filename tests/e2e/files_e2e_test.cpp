// What tripex may touch, run whole: only plain names of its working folder,
// never a file without write permission, never a file it could not read, and
// no more than it must when leaving.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "table_test.h"

namespace tripex::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kId = "4711";
constexpr const char* kTripNameNotUsed = "EXP.SET Trip Name Not Used: Not A Plain File Name";
constexpr const char* kEmployeeIdNotUsed = "EXP.SET Employee ID Not Used: Not A Plain File Name";

// Any file of 341 bytes or more opens as a trip: this one stands for
// /etc/passwd.
std::string Victim() {
  std::string text;
  for (int i = 0; i < 12; ++i) text += "user" + std::to_string(i) + ":x:1000:1000::/home:/bin/sh\n";
  return text;
}

ino_t Inode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_ino;
}

// A trip folder "work" inside the scratch folder, so that a name leading out
// of it lands where the test can see it.
class WorkFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(scratch.Path("work")); }
  void WriteWork(const std::string& name, const std::string& bytes) {
    scratch.Write("work/" + name, bytes);
  }
  RunResult RunInWork(const std::string& keys) {
    RunOptions options;
    options.folder = "work";
    return RunTripex(scratch, keys, options);
  }
  Scratch scratch;
};

using SettingsNameTest = WorkFolderTest;

TEST_F(SettingsNameTest, ATripNameLeadingOutOfTheFolderIsNotUsed) {
  WriteWork("47110005.EXP", OneItemTrip(kId, "260308"));
  for (const std::string& name :
       {scratch.Path("victim.EXP").string(), std::string("../victim.EXP")}) {
    scratch.Write("victim.EXP", Victim());
    const ino_t victim_inode = Inode(scratch.Path("victim.EXP"));
    WriteWork("EXP.SET", SettingsText(kId, name, "275", "2026"));
    const RunResult run = RunInWork("<snap><F10><snap><Esc>");
    EXPECT_TRUE(run.WaitShowed(kTripNameNotUsed)) << name;
    EXPECT_TRUE(run.screens[0].Contains("Exit!/Quit!/Finis!")) << name;
    EXPECT_TRUE(run.screens[0].Contains("47110005.EXP: 260308")) << name;
    EXPECT_EQ(scratch.Read("victim.EXP"), Victim()) << name;
    EXPECT_EQ(Inode(scratch.Path("victim.EXP")), victim_inode) << name;
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"victim.EXP", "work"})) << name;
  }
}

TEST_F(SettingsNameTest, AnEmployeeIdLeadingOutOfTheFolderIsAskedForAgain) {
  WriteWork("EXP.SET", SettingsText("../e", "", "275", "2026"));
  // The id question, then the picker of the new trip 0001 and F10.
  const RunResult run = RunInWork("<snap>4711<Enter><Enter><F10><Esc>");
  EXPECT_TRUE(run.WaitShowed(kEmployeeIdNotUsed));
  EXPECT_TRUE(run.screens[0].Contains("Enter 4 Char Emp ID"));
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"work"}));
  EXPECT_TRUE(scratch.Exists("work/47110001.EXP"));
  EXPECT_EQ(scratch.Read("work/EXP.SET"), SettingsText(kId, "47110001.EXP", "275", "2026"));
}

// A TRIPFILE in another folder, or a folder alone: tripex works there as if
// started there, and writes nothing where it was started.
struct FolderCase {
  const char* tail;
  const char* opened;
};

class TripFolderTest : public WorkFolderTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(TripFolderTest, WorksInTheFolderOfTheTripFile) {
  const FolderCase& c = GetParam();
  WriteWork("EXP.SET", SettingsText(kId, "47110005.EXP", "275", "2026"));
  WriteWork("47110005.EXP", OneItemTrip(kId, "260308"));
  WriteWork("47110006.EXP", OneItemTrip(kId, "260315"));
  RunOptions options;
  options.arguments = {c.tail};
  const RunResult run = RunTripex(scratch, "<snap><F10><Esc>", options);
  EXPECT_EQ(run.screens[0].Row(25).rfind(std::string(c.opened) + "  F1(Help)", 0), 0u)
      << run.screens[0].Row(25);
  EXPECT_EQ(CrLfLines(scratch.Read("work/EXP.SET")).at(1), c.opened);
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"work"}));
}

INSTANTIATE_TEST_SUITE_P(Tails, TripFolderTest,
                         ::testing::Values(FolderCase{"work/47110006", "47110006.EXP"},
                                           FolderCase{"./work/47110006.EXP", "47110006.EXP"},
                                           FolderCase{"work", "47110005.EXP"},
                                           FolderCase{"work/", "47110005.EXP"}));

// Runs tripex with keys and one TRIPFILE in the scratch folder; gives the exit
// status, with standard error in error_output.
int RunWithTail(const Scratch& scratch, const std::string& tail, std::string& error_output) {
  const fs::path error_file = scratch.Path("stderr.txt");
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(scratch.Dir().c_str()) != 0) _exit(126);
    if (!freopen(error_file.c_str(), "w", stderr)) _exit(126);
    execl(TripexPath().c_str(), TripexPath().c_str(), "--keys", "<Esc>", tail.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  error_output = scratch.Read("stderr.txt");
  fs::remove(error_file);
  return WEXITSTATUS(status);
}

TEST(TripFolderRefusalTest, AFolderThatCannotBeEnteredOrAControlCharacterIsRefused) {
  struct Case {
    std::string tail;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing/47110006", "tripex: cannot work in missing/: No such file or directory\n"},
      {"47110006.EXP/x", "tripex: cannot work in 47110006.EXP/: Not a directory\n"},
      {"4711\0010006", "tripex: TRIPFILE holds a control character\n"},
  };
  Scratch scratch;
  scratch.Write("47110006.EXP", OneItemTrip(kId, "260308"));
  ForEachCase(cases, &Case::tail, [&](const Case& c) {
    std::string error_output;
    EXPECT_EQ(RunWithTail(scratch, c.tail, error_output), 2);
    EXPECT_EQ(error_output, c.message);
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"47110006.EXP"}));
  });
}

// A trip that cannot be saved opens read-only and says why, in the system's
// words: a trip file without write permission (whoever runs the program: its
// mode bits are asked as well), or a folder that takes no files (run without
// root's rights, which pass every folder check). F10 and F8 then say so and
// write nothing; the grid stays open with every item.
TEST(PermissionTest, ATripThatCannotBeSavedOpensReadOnlyAndSaysWhy) {
  struct Case {
    const char* what;
    bool read_only_file;
    bool read_only_folder;
    bool unprivileged;
    std::string reason;
  };
  const Case cases[] = {
      {"a read-only trip file", true, false, false, "Cannot Be Written: Permission denied"},
      {"a read-only trip file, run unprivileged", true, false, true,
       "Cannot Be Written: Permission denied"},
      {"a read-only folder", false, true, true, "Folder Cannot Be Written: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch, bin;
    scratch.Write("EXP.SET", SettingsText(kId, "47110005.EXP", "275", "2026"));
    const std::string trip = TripBytes(
        Header(kId, "260308"),
        {Item("260308", 'P', 'R', 9950, "Hotel"), Item("260309", 'P', 'D', 2500, "Diner")});
    scratch.Write("47110005.EXP", trip);
    fs::permissions(scratch.Path("47110005.EXP"),
                    c.read_only_file
                        ? fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read
                        : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read |
                              fs::perms::others_write);
    if (c.read_only_folder) {
      fs::permissions(scratch.Dir(), fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    }
    bin.Write("SUBMIT", "#!/bin/sh\necho 'SUBMIT ran'\n");
    fs::permissions(bin.Dir(), fs::perms::all);
    fs::permissions(bin.Path("SUBMIT"), fs::perms::all);
    const std::vector<std::string> before = scratch.Names();
    RunOptions options;
    options.unprivileged = c.unprivileged;
    options.environment = {"PATH=" + bin.Dir().string() + ":/usr/bin:/bin"};
    const RunResult run = RunTripex(scratch, "<snap><Tab><Tab><Tab>+<F10><F8><snap>", options);
    const std::string told = "Read-Only: 47110005.EXP " + c.reason;
    int times = 0;
    for (const Screen& wait : run.waits) times += wait.Contains(told) ? 1 : 0;
    // On opening, then for F10 and for F8.
    EXPECT_EQ(times, 3) << run.error_output;
    EXPECT_FALSE(run.WaitShowed("Saved!"));
    EXPECT_FALSE(run.WaitShowed("Error"));
    EXPECT_FALSE(run.WaitShowed("SUBMIT ran"));
    EXPECT_EQ(run.error_output.find("SUBMIT ran"), std::string::npos);
    for (const Screen& grid : run.screens) {
      EXPECT_EQ(grid.Row(25).rfind("47110005.EXP  F1(Help)", 0), 0u) << grid.Row(25);
      EXPECT_TRUE(grid.Contains("Hotel"));
      EXPECT_TRUE(grid.Contains("Diner"));
    }
    EXPECT_EQ(scratch.Read("47110005.EXP"), trip);
    // No lock, no temp file, no .SAV: nothing was written.
    EXPECT_EQ(scratch.Names(), before);
    fs::permissions(scratch.Dir(), fs::perms::owner_all);
  }
}

// Run without root's rights: files of mode 000 cannot be read.
TEST(UnreadableTest, SettingsAndCurrenciesThatCannotBeReadAreReportedAndKept) {
  Scratch scratch;
  const std::string settings = SettingsText(kId, "47110005.EXP", "275", "2025");
  const std::string currencies = "Yen 150\r\nEuro .92\r\n";
  scratch.Write("EXP.SET", settings);
  scratch.Write("TALMIR.EXC", currencies);
  fs::permissions(scratch.Path("EXP.SET"), fs::perms::none);
  fs::permissions(scratch.Path("TALMIR.EXC"), fs::perms::none);
  RunOptions options;
  options.unprivileged = true;
  // The first-run questions for this run only, then the picker left with Esc.
  const RunResult run = RunTripex(scratch, "<snap>4711<Enter>275<Enter><Esc>", options);
  EXPECT_TRUE(run.WaitShowed("Error Permission denied Reading EXP.SET"));
  EXPECT_TRUE(run.WaitShowed("Error Permission denied Reading TALMIR.EXC"));
  EXPECT_TRUE(run.screens[0].Contains("Enter 4 Char Emp ID"));
  EXPECT_FALSE(run.WaitShowed("Saving"));
  fs::permissions(scratch.Path("EXP.SET"), fs::perms::owner_read);
  fs::permissions(scratch.Path("TALMIR.EXC"), fs::perms::owner_read);
  EXPECT_EQ(scratch.Read("EXP.SET"), settings);
  EXPECT_EQ(scratch.Read("TALMIR.EXC"), currencies);
}

TEST(UnreadableTest, AFolderInPlaceOfTheSettingsIsReportedAndKept) {
  Scratch scratch;
  fs::create_directory(scratch.Path("EXP.SET"));
  const RunResult run = RunTripex(scratch, "4711<Enter>275<Enter><Esc>");
  EXPECT_TRUE(run.WaitShowed("Error Is a directory Reading EXP.SET"));
  EXPECT_FALSE(run.WaitShowed("Saving"));
  EXPECT_TRUE(fs::is_directory(scratch.Path("EXP.SET")));
}

TEST(UnreadableTest, AFolderThatCannotBeListedIsReportedNotTakenForEmpty) {
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, "", "275", "2026"));
  scratch.Write("47110005.EXP", OneItemTrip(kId, "260308"));
  // Enter and write, but not list.
  fs::permissions(scratch.Dir(), fs::perms::owner_write | fs::perms::owner_exec |
                                     fs::perms::group_exec | fs::perms::others_exec);
  RunOptions options;
  options.unprivileged = true;
  const RunResult run = RunTripex(scratch, "<snap><Esc>", options);
  fs::permissions(scratch.Dir(), fs::perms::owner_all);
  EXPECT_TRUE(run.WaitShowed("Error Permission denied Listing Trip Files"));
  EXPECT_TRUE(run.screens[0].Contains("Exit!/Quit!/Finis!"));
  EXPECT_FALSE(run.screens[0].Contains("Pick Your Trip Start Date"));
}

TEST(LeavingFilesTest, UnchangedSettingsAndCurrenciesAreNotWrittenAgain) {
  Scratch scratch;
  const std::string settings = SettingsText(kId, "", "275", "2026");
  scratch.Write("EXP.SET", settings);
  scratch.Write("TALMIR.EXC", "Euro .92\r\nYen 150\r\n");
  scratch.Write("47110005.EXP", OneItemTrip(kId, "260308"));
  const ino_t settings_inode = Inode(scratch.Path("EXP.SET"));
  const ino_t currency_inode = Inode(scratch.Path("TALMIR.EXC"));
  RunTripex(scratch, "<Esc>");
  EXPECT_EQ(Inode(scratch.Path("EXP.SET")), settings_inode);
  EXPECT_EQ(Inode(scratch.Path("TALMIR.EXC")), currency_inode);
  EXPECT_EQ(scratch.Read("EXP.SET"), settings);
}

TEST(LeftOverTempFileTest, OnlyOwnTempFilesOlderThanAnHourAreRemovedAtStart) {
  Scratch scratch;
  scratch.Write("EXP.SET", SettingsText(kId, "", "275", "2026"));
  scratch.Write("47110005.EXP", OneItemTrip(kId, "260308"));
  const std::vector<std::string> old_ones = {".47110005.EXP.AbC123", ".EXP.SET.q1W2e3",
                                             ".notes.txt.AbC123"};
  for (const std::string& name : old_ones) {
    scratch.Write(name, "cut off");
    const std::time_t two_hours_ago = std::time(nullptr) - 7200;
    const timespec times[2] = {{two_hours_ago, 0}, {two_hours_ago, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, scratch.Path(name).c_str(), times, 0), 0);
  }
  scratch.Write(".47110005.EXP.Fresh1", "a save running now");
  RunTripex(scratch, "<Esc>");
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{".47110005.EXP.Fresh1", ".notes.txt.AbC123",
                                                       "47110005.EXP", "EXP.SET"}));
}

}  // namespace
}  // namespace tripex::e2e
