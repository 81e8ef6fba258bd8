// One writer per trip, run whole with real processes: two runs started
// together on a trip whose lock is stale, 200 times, and runs in PID
// namespaces of their own. A run that gets the trip writable shows it by its
// F9 shell, which marks the folder and waits; the other one is told who
// holds the trip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"
#include "platform/os/trip_lock.h"

extern char** environ;

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110005.EXP";
constexpr const char* kLock = "47110005.LCK";
constexpr int kRounds = 200;

// The F9 shell of a run that has the trip writable: it marks the folder with
// the run's name and holds the trip open until the test says "release".
constexpr const char* kWriterShell =
    "#!/bin/sh\n"
    "touch \"writer.$RUN_NAME\"\n"
    "i=0\n"
    "while [ ! -e release ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i + 1)); done\n";

void SetUpFolder(const Scratch& scratch) {
  scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
  scratch.Write(kTrip, OneItemTrip(kId, "260308"));
  scratch.Write("writer.sh", kWriterShell);
  std::filesystem::permissions(scratch.Path("writer.sh"), std::filesystem::perms::owner_all);
}

enum class Namespace { kThis, kOwn };

// A run of tripex --keys '<F9>' on the trip, started now, its screen dumped
// to a file of its own.
struct TripexRun {
  explicit TripexRun(std::string run_name) : name(std::move(run_name)) {}
  std::string name;
  std::string screen_file;
  pid_t pid = -1;
  bool ended = false;
  int exit_status = -1;
};

// Everything the child needs is made before the fork, so that the child
// only changes folder, opens files and runs the program. In a PID namespace
// of its own the program runs as that namespace's first process, its
// parent waiting for it.
void Start(TripexRun& run, const Scratch& scratch, const std::filesystem::path& out,
           Namespace where) {
  run.screen_file = (out / ("screen." + run.name)).string();
  std::vector<std::string> args = {TripexPath(),    "--keys", "<F9>", "--screen",
                                   run.screen_file, "--now",  kNow};
  std::vector<std::string> environment = {"SHELL=" + scratch.Path("writer.sh").string(),
                                          "RUN_NAME=" + run.name};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (!text.starts_with("SHELL=") && !text.starts_with("NO_COLOR=")) environment.push_back(text);
  }
  std::vector<char*> argv, envp;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string folder = scratch.Dir().string();
  const std::string errors = (out / ("errors." + run.name)).string();

  run.pid = fork();
  if (run.pid != 0) return;
  if (chdir(folder.c_str()) != 0) _exit(126);
  const int null_in = open("/dev/null", O_RDONLY);
  const int error_out = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (null_in < 0 || error_out < 0) _exit(126);
  dup2(null_in, STDIN_FILENO);
  dup2(error_out, STDOUT_FILENO);
  dup2(error_out, STDERR_FILENO);
  if (where == Namespace::kOwn) {
    if (unshare(CLONE_NEWPID) != 0) _exit(125);
    const pid_t first = fork();
    if (first < 0) _exit(125);
    if (first > 0) {
      int status = 0;
      if (waitpid(first, &status, 0) != first || !WIFEXITED(status)) _exit(124);
      _exit(WEXITSTATUS(status));
    }
  }
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

bool IsWriter(const Scratch& scratch, const TripexRun& run) {
  return scratch.Exists("writer." + run.name);
}

// Waits until every run has either ended or shown that it writes the trip,
// at most thirty seconds.
bool Settle(const Scratch& scratch, std::vector<TripexRun*> runs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    bool settled = true;
    for (TripexRun* run : runs) {
      if (!run->ended) {
        int status = 0;
        if (waitpid(run->pid, &status, WNOHANG) == run->pid) {
          run->ended = true;
          run->exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
      }
      settled = settled && (run->ended || IsWriter(scratch, *run));
    }
    if (settled) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Lets the writers go and waits for every run to end.
void Finish(const Scratch& scratch, std::vector<TripexRun*> runs) {
  scratch.Write("release", "");
  for (TripexRun* run : runs) {
    if (run->ended) continue;
    int status = 0;
    waitpid(run->pid, &status, 0);
    run->ended = true;
    run->exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
}

Screen FinalScreen(const TripexRun& run) {
  const std::vector<Screen> screens = ParseDumps(ReadBytes(run.screen_file));
  return screens.empty() ? Screen{std::vector<std::string>(25, "")} : screens.back();
}

long GonePid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST(LockRace, OfTwoRunsStartedTogetherOnAStaleLockOnlyOneWritesTheTrip) {
  Scratch scratch;
  const ScratchDir out(ScratchDir::Enter::kNo);
  SetUpFolder(scratch);
  const std::string host = ThisTripLockHolder().host;
  int writers_seen = 0;
  for (int round = 1; round <= kRounds; ++round) {
    for (const char* name : {"writer.A", "writer.B", "release", kLock}) {
      std::filesystem::remove(scratch.Path(name));
    }
    // A stale lock three ways (its process gone; its id come round again to
    // another process, this test; made by an older run that died before it
    // wrote it), or none at all.
    switch (round % 4) {
      case 0:
        scratch.Write(kLock, TripLockText({host, GonePid(), ""}));
        break;
      case 1:
        scratch.Write(kLock, TripLockText({host, static_cast<long>(getpid()), "other-boot:1"}));
        break;
      case 2: {
        scratch.Write(kLock, "");
        const std::time_t an_hour_ago = std::time(nullptr) - 3600;
        const timespec times[2] = {{an_hour_ago, 0}, {an_hour_ago, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, scratch.Path(kLock).c_str(), times, 0), 0);
        break;
      }
      default:
        break;
    }
    TripexRun a("A"), b("B");
    Start(a, scratch, out.Dir(), Namespace::kThis);
    Start(b, scratch, out.Dir(), Namespace::kThis);
    const bool settled = Settle(scratch, {&a, &b});
    const bool a_writes = IsWriter(scratch, a);
    const bool b_writes = IsWriter(scratch, b);
    const std::string lock_held = scratch.Read(kLock);
    Finish(scratch, {&a, &b});
    ASSERT_TRUE(settled) << "round " << round;
    EXPECT_EQ(a.exit_status, 0) << "round " << round;
    EXPECT_EQ(b.exit_status, 0) << "round " << round;
    EXPECT_FALSE(a_writes && b_writes) << "round " << round << ": two writers";
    EXPECT_TRUE(a_writes || b_writes) << "round " << round << ": no writer";
    writers_seen += (a_writes ? 1 : 0) + (b_writes ? 1 : 0);
    // The other one was told who holds the trip: the writer, by the lock
    // it holds.
    const TripLockHolder holder = ParseTripLockText(lock_held);
    EXPECT_EQ(holder.host, host) << "round " << round << ": " << lock_held;
    const TripexRun& other = a_writes ? b : a;
    EXPECT_TRUE(FinalScreen(other).Contains(kTrip + std::string(" In Use On ") + host +
                                            " By Process " + std::to_string(holder.pid)))
        << "round " << round << "\n"
        << FinalScreen(other).Text();
    // The writer let go of its own lock; the other one removed nothing.
    EXPECT_FALSE(scratch.Exists(kLock)) << "round " << round;
    if (HasFailure()) break;
  }
  EXPECT_EQ(writers_seen, kRounds);
}

// A process id means nothing outside its PID namespace: a run in another one
// (a container, unshare) never takes a live run's lock for a dead one, in
// either direction, and between two namespaces of their own (where both
// runs are process 1).
TEST(LockRace, ARunInAnotherPidNamespaceNeverTakesALiveLock) {
  const pid_t probe = fork();
  if (probe == 0) _exit(unshare(CLONE_NEWPID) == 0 ? 0 : 1);
  int probe_status = 0;
  waitpid(probe, &probe_status, 0);
  if (!WIFEXITED(probe_status) || WEXITSTATUS(probe_status) != 0) {
    GTEST_SKIP() << "no PID namespace can be made here";
  }
  struct Case {
    const char* label;
    Namespace holder;
    Namespace opener;
  };
  const Case cases[] = {
      {"HolderHereOpenerInItsOwn", Namespace::kThis, Namespace::kOwn},
      {"HolderInItsOwnOpenerHere", Namespace::kOwn, Namespace::kThis},
      {"BothInNamespacesOfTheirOwn", Namespace::kOwn, Namespace::kOwn},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    const ScratchDir out(ScratchDir::Enter::kNo);
    SetUpFolder(scratch);
    TripexRun holder("A"), opener("B");
    Start(holder, scratch, out.Dir(), c.holder);
    ASSERT_TRUE(Settle(scratch, {&holder})) << c.label;
    ASSERT_TRUE(IsWriter(scratch, holder)) << c.label;
    const std::string lock = scratch.Read(kLock);
    Start(opener, scratch, out.Dir(), c.opener);
    const bool settled = Settle(scratch, {&opener});
    const bool opener_writes = IsWriter(scratch, opener);
    const std::string lock_then = scratch.Read(kLock);
    Finish(scratch, {&holder, &opener});
    ASSERT_TRUE(settled) << c.label;
    EXPECT_FALSE(opener_writes) << c.label << ": two writers";
    EXPECT_EQ(lock_then, lock) << c.label;
    const TripLockHolder named = ParseTripLockText(lock);
    EXPECT_TRUE(FinalScreen(opener).Contains("In Use On " + named.host + " By Process " +
                                             std::to_string(named.pid)))
        << c.label << "\n"
        << FinalScreen(opener).Text();
    // The holder's namespace shows in its lock when it is not the first one.
    EXPECT_EQ(named.host.find("/pidns-") != std::string::npos, c.holder == Namespace::kOwn)
        << c.label << ": " << lock;
    EXPECT_EQ(holder.exit_status, 0) << c.label;
    EXPECT_EQ(opener.exit_status, 0) << c.label;
    EXPECT_FALSE(scratch.Exists(kLock)) << c.label;
  }
}

}  // namespace
}  // namespace tripex::e2e
