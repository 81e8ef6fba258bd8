// The trip lock: made and removed, who holds it, and when a lock left behind
// is taken over.
#include "platform/os/trip_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "plain_user.h"
#include "scratch_dir.h"

namespace tripex {
namespace {

class TripLockTest : public ScratchDirTest {};

constexpr const char* kTrip = "12340001.EXP";
constexpr const char* kLock = "12340001.LCK";

// A process id that was this host's and is gone now.
long GonePid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

TEST_F(TripLockTest, LockBesideTheTripNamesThisRunUntilReleased) {
  {
    TripLock lock;
    const TripLockResult result = lock.Take(kTrip);
    ASSERT_EQ(result.outcome, TripLockOutcome::Taken);
    EXPECT_TRUE(std::filesystem::exists(kLock));
    EXPECT_EQ(ReadBytes(kLock), TripLockText(ThisTripLockHolder()));
    const TripLockHolder holder = ParseTripLockText(ReadBytes(kLock));
    EXPECT_EQ(holder.host, ThisTripLockHolder().host);
    EXPECT_EQ(holder.pid, static_cast<long>(getpid()));
    lock.Release();
    EXPECT_FALSE(std::filesystem::exists(kLock));
    EXPECT_EQ(lock.Take(kTrip).outcome, TripLockOutcome::Taken);
  }
  // The destructor lets go too.
  EXPECT_FALSE(std::filesystem::exists(kLock));
}

struct HeldCase {
  const char* label;
  std::string text;  // the lock file found
  TripLockOutcome outcome;
  std::string holder_host;  // whom the run is told of; empty: unknown
};

TEST_F(TripLockTest, LockFoundIsTakenOverOnlyWhenItsProcessIsGoneFromThisHost) {
  const std::string host = ThisTripLockHolder().host;
  const std::vector<HeldCase> cases = {
      {"LiveProcessHere", TripLockText({host, static_cast<long>(getppid()), ""}),
       TripLockOutcome::HeldByOther, host},
      {"GoneProcessHere", TripLockText({host, GonePid(), ""}), TripLockOutcome::Taken, host},
      {"OtherHost", TripLockText({"elsewhere", GonePid(), ""}), TripLockOutcome::HeldByOther,
       "elsewhere"},
      {"Empty", "", TripLockOutcome::HeldByOther, ""},
      {"Garbled", host + " 12ab\n", TripLockOutcome::HeldByOther, ""},
  };
  for (const HeldCase& c : cases) {
    WriteBytes(kLock, c.text);
    TripLock lock;
    const TripLockResult result = lock.Take(kTrip);
    EXPECT_EQ(result.outcome, c.outcome) << c.label;
    EXPECT_EQ(result.holder.host, c.holder_host) << c.label;
    if (c.outcome == TripLockOutcome::Taken) {
      EXPECT_EQ(ReadBytes(kLock), TripLockText(ThisTripLockHolder())) << c.label;
    } else {
      // Refused, the lock is not touched.
      EXPECT_EQ(ReadBytes(kLock), c.text) << c.label;
    }
    lock.Release();
    // A lock left alone is still there, untouched, once the would-be taker is gone.
    if (c.outcome != TripLockOutcome::Taken) {
      EXPECT_EQ(ReadBytes(kLock), c.text) << c.label;
    }
  }
}

// Sets the lock file's time seconds_ago into the past.
void AgeLock(int seconds_ago) {
  const std::time_t then = std::time(nullptr) - seconds_ago;
  const timespec times[2] = {{then, 0}, {then, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, kLock, times, 0), 0);
}

// A process id that came round again (after a crash, or a reboot) belongs to
// another process than the one the lock names: the lock's own process is
// gone. A lock that stayed empty for a minute was never finished (its run
// crashed, or the power went before its text reached the disk).
TEST_F(TripLockTest, LockOfAProcessIdThatCameRoundAgainOrLeftEmptyIsTakenOver) {
  const std::string host = ThisTripLockHolder().host;
  ASSERT_FALSE(ThisTripLockHolder().started.empty()) << "no /proc to tell processes apart";
  const pid_t newcomer = fork();
  if (newcomer == 0) {
    pause();
    _exit(0);
  }
  const long pid = static_cast<long>(newcomer);
  struct Case {
    const char* label;
    std::string text;
    int age;  // seconds since the lock was made
    TripLockOutcome outcome;
  };
  const std::vector<Case> cases = {
      {"IdCameRound", TripLockText({host, pid, "an-earlier-boot:12345"}), 0,
       TripLockOutcome::Taken},
      {"IdOfItsOwnProcess", TripLockText({host, pid, ProcessStartStamp(pid)}), 0,
       TripLockOutcome::HeldByOther},
      {"OtherHostIdCameRound", TripLockText({"elsewhere", pid, "an-earlier-boot:12345"}), 0,
       TripLockOutcome::HeldByOther},
      {"EmptyForAnHour", "", 3600, TripLockOutcome::Taken},
      {"EmptyJustMade", "", 0, TripLockOutcome::HeldByOther},
      {"GarbledForAnHour", host + " 12ab\n", 3600, TripLockOutcome::HeldByOther},
  };
  for (const Case& c : cases) {
    WriteBytes(kLock, c.text);
    AgeLock(c.age);
    TripLock lock;
    EXPECT_EQ(lock.Take(kTrip).outcome, c.outcome) << c.label;
    if (c.outcome == TripLockOutcome::Taken) {
      EXPECT_EQ(ReadBytes(kLock), TripLockText(ThisTripLockHolder())) << c.label;
    } else {
      EXPECT_EQ(ReadBytes(kLock), c.text) << c.label;
    }
  }
  kill(newcomer, SIGKILL);
  waitpid(newcomer, nullptr, 0);
}

// Whatever stands at the lock's name that cannot be read as a lock may be a
// live run's: it is held by a run unknown, never waited on, never removed.
TEST_F(TripLockTest, AnythingButAReadableLockIsHeldByARunUnknownAndLeftAlone) {
  const std::string gone_lock = TripLockText({ThisTripLockHolder().host, GonePid(), ""});
  struct Case {
    const char* label;
    void (*make)(const std::string& gone_lock);
  };
  const Case cases[] = {
      {"DanglingLink", [](const std::string&) { ASSERT_EQ(symlink("nowhere", kLock), 0); }},
      // Even a link to a lock of a process gone: the link is not the lock.
      {"LinkToAStaleLock",
       [](const std::string& lock) {
         WriteBytes("elsewhere", lock);
         ASSERT_EQ(symlink("elsewhere", kLock), 0);
       }},
      {"Folder", [](const std::string&) { ASSERT_EQ(mkdir(kLock, 0755), 0); }},
      {"Fifo", [](const std::string&) { ASSERT_EQ(mkfifo(kLock, 0644), 0); }},
      {"Huge",
       [](const std::string& lock) { WriteBytes(kLock, lock + std::string(1 << 20, ' ')); }},
      {"Garbage", [](const std::string&) { WriteBytes(kLock, "\x01\x02 PK\x03\x04"); }},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(kLock);
    c.make(gone_lock);
    struct stat before {};
    ASSERT_EQ(lstat(kLock, &before), 0) << c.label;
    {
      TripLock lock;
      const TripLockResult result = lock.Take(kTrip);
      EXPECT_EQ(result.outcome, TripLockOutcome::HeldByOther) << c.label;
      EXPECT_EQ(result.holder.host, "") << c.label;
      EXPECT_FALSE(lock.Held()) << c.label;
    }
    struct stat after {};
    ASSERT_EQ(lstat(kLock, &after), 0) << c.label;
    EXPECT_EQ(after.st_ino, before.st_ino) << c.label;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.label;
  }
  // No temp lock is left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".12340001.LCK.")) << entry.path();
  }
}

// A run removes only the lock it made: one that has taken its place since
// (another run's) stays, from Release and from the signal handler alike.
TEST_F(TripLockTest, ReleaseLeavesALockThatIsNotItsOwn) {
  const std::string other = TripLockText({"elsewhere", 7, ""});
  for (const bool from_signal_handler : {false, true}) {
    TripLock lock;
    ASSERT_EQ(lock.Take(kTrip).outcome, TripLockOutcome::Taken);
    WriteBytes("other.LCK", other);
    ASSERT_EQ(rename("other.LCK", kLock), 0);
    if (from_signal_handler) {
      RemoveTripLockFromSignalHandler();
    } else {
      lock.Release();
    }
    EXPECT_EQ(ReadBytes(kLock), other) << from_signal_handler;
    lock.Release();
    EXPECT_EQ(ReadBytes(kLock), other) << from_signal_handler;
    std::filesystem::remove(kLock);
  }
}

// Runs that find one stale lock at the same moment: exactly one takes it
// over, and each other one is told who holds it now. Real processes, many
// rounds, since a race shows only now and then.
TEST_F(TripLockTest, OfRunsTakingOverOneStaleLockTogetherExactlyOneGetsIt) {
  constexpr int kRounds = 100;
  constexpr int kRuns = 4;
  const std::string host = ThisTripLockHolder().host;
  for (int round = 0; round < kRounds; ++round) {
    // Stale three ways: the process gone, its id come round again, never
    // finished (empty for an hour).
    std::filesystem::remove(kLock);
    if (round % 3 == 0) WriteBytes(kLock, TripLockText({host, GonePid(), ""}));
    if (round % 3 == 1) {
      WriteBytes(kLock, TripLockText({host, static_cast<long>(getpid()), "an-earlier-boot:1"}));
    }
    if (round % 3 == 2) {
      WriteBytes(kLock, "");
      AgeLock(3600);
    }
    int results[2];
    int go[2];
    int release[2];
    ASSERT_EQ(pipe(results), 0);
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> runs;
    for (int i = 0; i < kRuns; ++i) {
      const pid_t run = fork();
      if (run == 0) {
        char byte = 0;
        close(go[1]);
        close(release[1]);
        if (read(go[0], &byte, 1) < 0) _exit(2);
        TripLock lock;
        const char taken = lock.Take(kTrip).outcome == TripLockOutcome::Taken ? 'T' : 'H';
        if (write(results[1], &taken, 1) != 1) _exit(2);
        // Held until every run has tried.
        if (read(release[0], &byte, 1) < 0) _exit(2);
        lock.Release();
        _exit(0);
      }
      runs.push_back(run);
    }
    close(go[0]);
    close(release[0]);
    close(results[1]);
    close(go[1]);  // all start at once
    std::string outcomes;
    char outcome = 0;
    while (outcomes.size() < kRuns && read(results[0], &outcome, 1) == 1) outcomes += outcome;
    close(release[1]);
    for (const pid_t run : runs) waitpid(run, nullptr, 0);
    close(results[0]);
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), 'T'), 1)
        << "round " << round << ": " << outcomes;
    // The one that took it let go; the others removed nothing of it.
    EXPECT_FALSE(std::filesystem::exists(kLock)) << "round " << round;
  }
}

TEST_F(TripLockTest, LockTextNamesHostProcessAndItsStart) {
  const TripLockHolder self = ThisTripLockHolder();
  EXPECT_EQ(ParseTripLockText(TripLockText(self)).started, self.started);
  EXPECT_EQ(ParseTripLockText(TripLockText(self)).pid, self.pid);
  // A lock without the start stamp still names its holder.
  EXPECT_EQ(ParseTripLockText("vm 42\n").host, "vm");
  EXPECT_EQ(ParseTripLockText("vm 42\n").started, "");
  for (const char* garbled : {"vm 42 \n", "vm 42 a b\n", "vm x1 a\n"}) {
    EXPECT_EQ(ParseTripLockText(garbled).host, "") << garbled;
  }
}

TEST_F(TripLockTest, SignalHandlerRemovesTheHeldLock) {
  TripLock lock;
  ASSERT_EQ(lock.Take(kTrip).outcome, TripLockOutcome::Taken);
  RemoveTripLockFromSignalHandler();
  EXPECT_FALSE(std::filesystem::exists(kLock));
  // Released since: nothing is left for a later signal to remove.
  lock.Release();
  WriteBytes(kLock, "someone else 1\n");
  RemoveTripLockFromSignalHandler();
  EXPECT_TRUE(std::filesystem::exists(kLock));
}

TEST_F(TripLockTest, FolderThatCannotBeWrittenGivesTheError) {
  AsPlainUser([] {
    ASSERT_EQ(chmod(".", 0555), 0);
    TripLock lock;
    const TripLockResult result = lock.Take(kTrip);
    chmod(".", 0755);
    EXPECT_EQ(result.outcome, TripLockOutcome::Failed);
    EXPECT_EQ(result.status.code, EACCES);
    EXPECT_FALSE(std::filesystem::exists(kLock));
  });
}

TEST_F(TripLockTest, TheHeldLockIsHandedDownThroughTheEnvironment) {
  TripLock lock;
  EXPECT_EQ(lock.PassDownEntry(), "");
  ASSERT_EQ(lock.Take(kTrip).outcome, TripLockOutcome::Taken);
  const std::string entry = lock.PassDownEntry();
  const std::string prefix = std::string(kTripLockVariable) + "=";
  ASSERT_EQ(entry.rfind(prefix, 0), 0u) << entry;
  const std::string value = entry.substr(prefix.size());

  // As the command started with the entry sees the lock file it finds.
  const TripLockHolder holder = ParseTripLockText(ReadBytes(kLock));
  unsetenv(kTripLockVariable);
  EXPECT_FALSE(TripLockPassedDown(holder));
  ASSERT_EQ(setenv(kTripLockVariable, value.c_str(), 1), 0);
  EXPECT_TRUE(TripLockPassedDown(holder));
  EXPECT_FALSE(TripLockPassedDown({holder.host, holder.pid + 1, holder.started}));
  EXPECT_FALSE(TripLockPassedDown({"elsewhere", holder.pid, holder.started}));
  EXPECT_FALSE(TripLockPassedDown({}));
  ASSERT_EQ(setenv(kTripLockVariable, "", 1), 0);
  EXPECT_FALSE(TripLockPassedDown({}));
  unsetenv(kTripLockVariable);
}

TEST(TripSideNameTest, ReplacesTheTripSuffix) {
  EXPECT_EQ(TripLockName("12340001.EXP"), "12340001.LCK");
  EXPECT_EQ(TripSideName("12340001.EXP", ".SAV"), "12340001.SAV");
  // Names from the command line need not end in .EXP.
  EXPECT_EQ(TripSideName("a.EXPb", ".SAV"), "a.EXPb.SAV");
  EXPECT_EQ(TripSideName(".EXP", ".SAV"), ".EXP.SAV");
}

}  // namespace
}  // namespace tripex
