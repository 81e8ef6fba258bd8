// Files that are not what they should be, run whole: whatever stands at a
// trip's lock name that is no readable lock holds the trip for a run
// unknown; a FIFO where tripex or tripex-submit reads a file never blocks
// them; a file larger than its format can hold is refused, not read whole.
// Each message names the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110005.EXP";
constexpr const char* kLock = "47110005.LCK";

void WriteFolder(const Scratch& scratch) {
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write(kTrip, OneItemTrip(kId, "260308"));
}

void MakeFifo(const Scratch& scratch, const std::string& name) {
  ASSERT_EQ(mkfifo(scratch.Path(name).c_str(), 0644), 0) << name;
}

// A sparse file of size bytes: a huge one costs no disk.
void MakeSized(const Scratch& scratch, const std::string& name, off_t size) {
  const int fd = open(scratch.Path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << name;
  ASSERT_EQ(ftruncate(fd, size), 0) << name;
  close(fd);
}

struct stat LinkStatus(const Scratch& scratch, const std::string& name) {
  struct stat info {};
  lstat(scratch.Path(name).c_str(), &info);
  return info;
}

// A dangling link, a folder, a FIFO, garbage or a huge file at the lock's
// name may be a live run's lock all the same: the trip opens only read-only,
// the file to remove is named, and nothing of it is touched.
TEST(OddLockTest, WhateverIsNoReadableLockHoldsTheTripForARunUnknown) {
  struct Case {
    const char* label;
    void (*make)(const Scratch&);
  };
  const Case cases[] = {
      {"DanglingLink", [](const Scratch& s) { fs::create_symlink("gone.LCK", s.Path(kLock)); }},
      {"Folder", [](const Scratch& s) { fs::create_directory(s.Path(kLock)); }},
      {"Fifo", [](const Scratch& s) { MakeFifo(s, kLock); }},
      {"Garbage", [](const Scratch& s) { s.Write(kLock, "\x1b[2J\x01\x02"); }},
      {"Huge", [](const Scratch& s) { MakeSized(s, kLock, off_t{3} << 30); }},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    WriteFolder(scratch);
    c.make(scratch);
    const struct stat before = LinkStatus(scratch, kLock);
    const std::string trip = scratch.Read(kTrip);

    // The trip opens at once from the settings: the menu, then Enter opens it
    // read-only, and F10 saves nothing.
    const RunResult run = RunTripex(scratch, "<snap><Enter><Tab><Tab><Tab>+<F10>");
    EXPECT_TRUE(run.screens[0].Contains(
        "47110005.EXP Held By Unknown Lock 47110005.LCK (Remove If Unused)"))
        << c.label << "\n"
        << run.screens[0].Text();
    EXPECT_TRUE(run.WaitShowed("Read-Only: 47110005.EXP Held By Unknown Lock 47110005.LCK"))
        << c.label;
    EXPECT_FALSE(run.WaitShowed("Saved!")) << c.label;

    const CommandRun submit = RunIn(scratch, {SubmitPath(), kTrip});
    EXPECT_EQ(submit.exit_status, 1) << c.label;
    EXPECT_NE(submit.errors.find("tripex-submit: 47110005.EXP is held by a lock file that cannot "
                                 "be read as one: 47110005.LCK (remove it if no run has the "
                                 "trip open); nothing was changed"),
              std::string::npos)
        << c.label << ": " << submit.errors;
    EXPECT_FALSE(scratch.Exists("SUBMITTED")) << c.label;

    EXPECT_EQ(scratch.Read(kTrip), trip) << c.label;
    const struct stat after = LinkStatus(scratch, kLock);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.label;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.label;
    EXPECT_EQ(after.st_size, before.st_size) << c.label;
  }
}

// The trip and its report header read by the print modes and by
// tripex-submit: a FIFO is refused at once, a trip past 1 MiB as too large.
TEST(OddFileTest, ReportsAndSubmitRefuseAFifoOrAHugeTripNamingIt) {
  constexpr off_t kTooLarge = off_t{1} << 20 | 1;
  struct Case {
    const char* label;
    void (*make)(const Scratch&);
    std::vector<std::string> command;
    std::string message;
  };
  const Case cases[] = {
      {"FifoTripReport",
       [](const Scratch& s) { MakeFifo(s, kTrip); },
       {TripexPath(), "--report", kTrip},
       "tripex: cannot read 47110005.EXP: Not a regular file"},
      {"HugeTripExport",
       [](const Scratch& s) { MakeSized(s, kTrip, kTooLarge); },
       {TripexPath(), "--export", "csv", kTrip},
       "tripex: cannot read 47110005.EXP: File too large"},
      {"FifoHeaderReport",
       [](const Scratch& s) { MakeFifo(s, "4711.RPH"); },
       {TripexPath(), "--report", kTrip},
       "cannot read 4711.RPH: Not a regular file"},
      {"FifoTripSubmit",
       [](const Scratch& s) { MakeFifo(s, kTrip); },
       {SubmitPath(), kTrip},
       "tripex-submit: cannot read 47110005.EXP: Not a regular file"},
      {"HugeTripSubmit",
       [](const Scratch& s) { MakeSized(s, kTrip, off_t{3} << 30); },
       {SubmitPath(), kTrip},
       "tripex-submit: cannot read 47110005.EXP: File too large"},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    WriteFolder(scratch);
    if (c.message.find(kTrip) != std::string::npos) fs::remove(scratch.Path(kTrip));
    c.make(scratch);
    const CommandRun run = RunIn(scratch, c.command);
    EXPECT_EQ(run.exit_status, 1) << c.label;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.label << ": " << run.errors;
    EXPECT_FALSE(scratch.Exists("SUBMITTED")) << c.label;
  }
}

// In the full-screen program: a trip or .SAV one byte past the limit is
// refused with the system's words and the file's name; one at the limit
// opens, its items past 800 named. Settings past their 4 KiB are reported
// and kept, a FIFO currency list too.
TEST(OddFileTest, TheProgramRefusesFilesPastTheirLimitAndFifosNamingThem) {
  constexpr off_t kLimit = off_t{1} << 20;
  {
    Scratch scratch;
    WriteFolder(scratch);
    MakeSized(scratch, kTrip, kLimit + 1);
    const RunResult run = RunTripex(scratch, "<snap>");
    EXPECT_TRUE(run.WaitShowed("Error File too large Opening 47110005.EXP"));
    EXPECT_TRUE(run.screens[0].Contains("Exit!/Quit!/Finis!"));
    EXPECT_FALSE(scratch.Exists(kLock));
  }
  {
    Scratch scratch;
    WriteFolder(scratch);
    MakeSized(scratch, kTrip, kLimit);
    const RunResult run = RunTripex(scratch, "<Esc>");
    EXPECT_TRUE(run.WaitShowed("Grid Cannot Hold "));
    EXPECT_TRUE(run.WaitShowed(" Items Past 800"));
  }
  {
    Scratch scratch;
    WriteFolder(scratch);
    MakeSized(scratch, "47110005.SAV", kLimit + 1);
    // Offered only to be kept or deleted, with the reason; kept, it stays.
    const RunResult run = RunTripex(scratch, "<snap>K<snap>");
    EXPECT_TRUE(run.screens[0].Contains("47110005.SAV: It is larger than any trip file"));
    EXPECT_TRUE(run.screens[0].Contains("Keep"));
    EXPECT_TRUE(run.screens[1].Contains("Hotel"));
    EXPECT_TRUE(scratch.Exists("47110005.SAV"));
  }
  {
    Scratch scratch;
    WriteFolder(scratch);
    const std::string settings = SettingsText(kId, kTrip, "275", "2026") + std::string(4096, ' ');
    scratch.Write("EXP.SET", settings);
    MakeFifo(scratch, "TALMIR.EXC");
    const RunResult run = RunTripex(scratch, "4711<Enter>275<Enter><Esc>");
    EXPECT_TRUE(run.WaitShowed("Error File too large Reading EXP.SET"));
    EXPECT_TRUE(run.WaitShowed("Error Not a regular file Reading TALMIR.EXC"));
    EXPECT_FALSE(run.WaitShowed("Saving"));
    EXPECT_EQ(scratch.Read("EXP.SET"), settings);
    EXPECT_EQ(fs::status(scratch.Path("TALMIR.EXC")).type(), fs::file_type::fifo);
  }
}

}  // namespace
}  // namespace tripex::e2e
