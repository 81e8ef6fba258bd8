// Crash safety, run whole. tripex is killed with SIGKILL at random moments of
// a run that saves an 800-item trip again and again: whenever it dies, the
// trip file is one that a save meant to write, whole. And a save onto a full
// disk says so, keeps the old file and keeps the grid open with every item.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

constexpr const char* kTrip = "12340001.EXP";
constexpr int kKills = 200;
// Each cycle moves the first item a day on, saves with F10, and opens the
// trip again from the trip list.
constexpr const char* kCycle = "+<F10><Down><Enter>";
constexpr int kCycles = 6;

// 800 items over three weeks, each with a description, so that every save
// writes the longest file a trip can have.
std::string FullTrip() {
  std::vector<std::string> items;
  for (int i = 0; i < kItemCapacity; ++i) {
    items.push_back(Item("2603" + TwoDigits(8 + i % 21), i % 3 == 0 ? 'C' : 'P', "RBLDO"[i % 5],
                         100 + i, "Item " + std::to_string(i + 1) + " of the full trip"));
  }
  return TripBytes(Header("1234", "260308", "Full trip"), items);
}

void SetUpFolder(const Scratch& scratch, const std::string& trip) {
  scratch.Write("EXP.SET", SettingsText("1234", kTrip, "275", "2026"));
  scratch.Write(kTrip, trip);
}

// Starts tripex --keys keys in the folder, its output thrown away.
pid_t StartTripex(const Scratch& scratch, const std::string& keys) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(scratch.Dir().c_str()) != 0) _exit(126);
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd < 0) _exit(126);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null_fd, fd);
    execl(TripexPath().c_str(), TripexPath().c_str(), "--keys", keys.c_str(), "--now", kNow,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// True when a save was cut short in the folder: its temp file is left.
bool SaveWasCut(const Scratch& scratch) {
  const std::string temp_prefix = std::string(".") + kTrip + ".";
  for (const std::string& name : scratch.Names()) {
    if (name.rfind(temp_prefix, 0) == 0) return true;
  }
  return false;
}

TEST(CrashSafety, AKillAtAnyMomentOfASaveLeavesTheOldTripOrTheNewOneWhole) {
  const std::string original = FullTrip();
  // Every file a save may leave: the trip after 0, 1, ... cycles.
  std::vector<std::string> versions = {original};
  std::chrono::steady_clock::duration whole_run{};
  for (int cycles = 1; cycles <= kCycles; ++cycles) {
    Scratch scratch;
    SetUpFolder(scratch, original);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = StartTripex(scratch, Repeat(kCycle, cycles));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    whole_run = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    const std::string saved = scratch.Read(kTrip);
    ASSERT_EQ(DecodeTripBytes(saved).items.size(), static_cast<std::size_t>(kItemCapacity));
    ASSERT_EQ(std::find(versions.begin(), versions.end(), saved), versions.end())
        << "cycle " << cycles << " saved nothing new";
    versions.push_back(saved);
  }

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole_run).count());
  int cut_saves = 0;
  int later_versions = 0;
  for (int kill_number = 1; kill_number <= kKills; ++kill_number) {
    Scratch scratch;
    SetUpFolder(scratch, original);
    const pid_t child = StartTripex(scratch, Repeat(kCycle, kCycles));
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string left = scratch.Read(kTrip);
    const auto version = std::find(versions.begin(), versions.end(), left);
    ASSERT_NE(version, versions.end())
        << "kill " << kill_number << " left a trip file no save wrote (" << left.size()
        << " bytes)";
    if (version != versions.begin()) ++later_versions;
    if (SaveWasCut(scratch)) ++cut_saves;
  }
  // The kills fell across the run, saves included: some were cut short.
  RecordProperty("saves_cut_short", cut_saves);
  RecordProperty("kills_after_a_save", later_versions);
  EXPECT_GT(cut_saves, 0) << "no kill landed inside a save";
  EXPECT_GT(later_versions, 0) << "no kill came after a save";
}

// The disk is a tmpfs of 128 KiB, mounted in a mount namespace of the run's
// own (unshare), and filled up to two pages: room for the lock file, none
// for the trip's 35 KiB. Where no namespace can be made, the test is skipped.
TEST(CrashSafety, ASaveOntoAFullDiskSaysSoAndKeepsTheOldFileAndTheGrid) {
  Scratch scratch;
  if (!OnPath("unshare") ||
      RunIn(scratch, {"unshare", "-rm", "sh", "-c", "mount -t tmpfs none /mnt"}).exit_status != 0) {
    GTEST_SKIP() << "no mount namespace for a small tmpfs here";
  }
  const std::string original = FullTrip();
  SetUpFolder(scratch, original);
  std::filesystem::create_directory(scratch.Path("disk"));
  // The trip's name is fixed, and the binary's path and the time hold no quote.
  const std::vector<std::string> lines = {
      "set -e",
      "mount -t tmpfs -o size=128k tripex-full disk",
      "cp EXP.SET 12340001.EXP disk/",
      "cd disk",
      "dd if=/dev/zero of=filler bs=4096 2>/dev/null || true",
      "truncate -s -8192 filler",
      "'" + TripexPath() + "' --keys '+<F10><snap><End><snap>'" +
          " --screen ../screen.txt --waits ../waits.txt --now '" + kNow + "'",
      "cp 12340001.EXP ../after.EXP",
      "ls -a > ../names.txt",
  };
  std::string script;
  for (const std::string& line : lines) script += line + "\n";
  const CommandRun run = RunIn(scratch, {"unshare", "-rm", "bash", "-c", script});
  ASSERT_EQ(run.exit_status, 0) << run.errors;

  const std::vector<Screen> waits = ParseDumps(scratch.Read("waits.txt"));
  const std::string message = "Error " + std::string(std::strerror(ENOSPC)) + " Saving " + kTrip;
  EXPECT_TRUE(std::any_of(waits.begin(), waits.end(),
                          [&](const Screen& screen) { return screen.Contains(message); }))
      << "no \"" << message << "\"";
  EXPECT_FALSE(std::any_of(waits.begin(), waits.end(),
                           [](const Screen& screen) { return screen.Contains("Saved!"); }));
  EXPECT_EQ(scratch.Read("after.EXP"), original) << "the old trip file is not whole";
  EXPECT_EQ(scratch.Read("names.txt"), ".\n..\n" + std::string(kTrip) + "\nEXP.SET\nfiller\n")
      << "the temp file was left";
  // The grid is still open with every item: its last is the 800th.
  const std::vector<Screen> screens = ParseDumps(scratch.Read("screen.txt"));
  ASSERT_GE(screens.size(), 2u);
  EXPECT_TRUE(screens[0].Contains(" of 800")) << screens[0].Text();
  EXPECT_TRUE(screens[1].Contains("800 of 800")) << screens[1].Text();
}

}  // namespace
}  // namespace tripex::e2e
