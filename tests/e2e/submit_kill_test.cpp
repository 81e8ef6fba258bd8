// tripex-submit killed with SIGKILL at random moments, 200 times: each time
// the trip and the outbox hold nothing done, both done (the trip stamped and
// its copy filed), or the copy filed without the stamp; and the next run
// makes them whole: one copy for each stamp, the last copy the trip itself,
// no lock and no temp file left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

constexpr const char* kTrip = "47110001.EXP";
constexpr int kKills = 200;
constexpr std::size_t kFirstSlot = 320;

std::string Trip() {
  return TripBytes(Header("4711", "260308", "Chicago"),
                   {Item("260308", 'P', 'R', 9950, "Hotel"), Item("260309", 'C', 'F', 5)});
}

pid_t StartSubmit(const Scratch& scratch) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(scratch.Dir().c_str()) != 0) _exit(126);
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd < 0) _exit(126);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null_fd, fd);
    execl(SubmitPath().c_str(), SubmitPath().c_str(), kTrip, static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// The copies filed in the outbox, oldest first, and the hidden files found
// there and beside the trip.
std::vector<std::string> Copies(const Scratch& scratch) {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(scratch.Path("SUBMITTED"))) return names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Path("SUBMITTED"))) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(".")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::filesystem::path> HiddenFiles(const Scratch& scratch) {
  std::vector<std::filesystem::path> hidden;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.Dir())) {
    if (entry.path().filename().string().starts_with(".")) hidden.push_back(entry.path());
  }
  return hidden;
}

int StampedSlots(const std::string& trip) {
  int stamped = 0;
  for (int slot = 0; slot < 5; ++slot) stamped += trip[kFirstSlot + 2 * slot] != ' ' ? 1 : 0;
  return stamped;
}

// The trip as it was but for a date in slot 1.
bool IsTheTripStampedOnce(const std::string& bytes, const std::string& original) {
  return bytes.size() == original.size() && bytes[kFirstSlot] != ' ' &&
         bytes.substr(0, kFirstSlot) == original.substr(0, kFirstSlot) &&
         bytes.substr(kFirstSlot + 2) == original.substr(kFirstSlot + 2);
}

TEST(SubmitKill, AKillAtAnyMomentLeavesNothingDoneBothDoneOrACopyTheNextRunFinishes) {
  const std::string original = Trip();
  // How long a whole run takes here; the kills fall anywhere within it.
  std::chrono::steady_clock::duration whole_run{};
  for (int i = 0; i < 3; ++i) {
    Scratch scratch;
    scratch.Write(kTrip, original);
    const auto start = std::chrono::steady_clock::now();
    const CommandRun run = RunIn(scratch, {SubmitPath(), kTrip});
    whole_run = std::max(whole_run, std::chrono::steady_clock::now() - start);
    ASSERT_EQ(run.exit_status, 0) << run.errors;
  }
  const auto longest_us =
      std::chrono::duration_cast<std::chrono::microseconds>(whole_run).count() * 5 / 4;
  std::mt19937 random(20270103);
  std::uniform_int_distribution<long long> delay_us(0, longest_us);
  int nothing_done = 0, both_done = 0, copy_only = 0;
  for (int kill_number = 1; kill_number <= kKills; ++kill_number) {
    Scratch scratch;
    scratch.Write(kTrip, original);
    const pid_t run = StartSubmit(scratch);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    kill(run, SIGKILL);
    waitpid(run, nullptr, 0);

    const std::string trip = scratch.Read(kTrip);
    const std::vector<std::string> copies = Copies(scratch);
    bool both = false;
    if (copies.empty()) {
      EXPECT_EQ(trip, original) << "kill " << kill_number << ": stamped, no copy";
      ++nothing_done;
    } else {
      ASSERT_EQ(copies.size(), 1u) << "kill " << kill_number;
      const std::string copy = scratch.Read("SUBMITTED/" + copies[0]);
      EXPECT_TRUE(IsTheTripStampedOnce(copy, original)) << "kill " << kill_number;
      if (trip == copy) {
        both = true;
        ++both_done;
      } else {
        EXPECT_EQ(trip, original) << "kill " << kill_number;
        ++copy_only;
      }
    }

    // The next run, once what the killed one left is an hour old.
    const std::time_t two_hours_ago = std::time(nullptr) - 7200;
    const timespec times[2] = {{two_hours_ago, 0}, {two_hours_ago, 0}};
    for (const auto& path : HiddenFiles(scratch)) {
      utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    const CommandRun next = RunIn(scratch, {SubmitPath(), kTrip});
    ASSERT_EQ(next.exit_status, 0) << "kill " << kill_number << ": " << next.errors;
    const std::string finished = scratch.Read(kTrip);
    const std::vector<std::string> filed = Copies(scratch);
    EXPECT_EQ(StampedSlots(finished), both ? 2 : 1) << "kill " << kill_number;
    EXPECT_EQ(static_cast<int>(filed.size()), StampedSlots(finished)) << "kill " << kill_number;
    if (!filed.empty()) {
      EXPECT_EQ(scratch.Read("SUBMITTED/" + filed.back()), finished) << "kill " << kill_number;
    }
    EXPECT_FALSE(scratch.Exists("47110001.LCK")) << "kill " << kill_number;
    EXPECT_TRUE(HiddenFiles(scratch).empty())
        << "kill " << kill_number << ": " << HiddenFiles(scratch).front();
    if (HasFailure()) break;
  }
  std::printf("%d kills: %d left nothing done, %d both done, %d the copy only\n", kKills,
              nothing_done, both_done, copy_only);
}

}  // namespace
}  // namespace tripex::e2e
