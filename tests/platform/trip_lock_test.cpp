// The trip lock: made and removed, who holds it, and when a lock left behind
// is taken over.
#include "platform/trip_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
      {"LiveProcessHere", TripLockText({host, static_cast<long>(getppid())}),
       TripLockOutcome::HeldByOther, host},
      {"GoneProcessHere", TripLockText({host, GonePid()}), TripLockOutcome::Taken, host},
      {"OtherHost", TripLockText({"elsewhere", GonePid()}), TripLockOutcome::HeldByOther,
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
  if (geteuid() == 0) GTEST_SKIP() << "root writes any folder";
  ASSERT_EQ(chmod(".", 0555), 0);
  TripLock lock;
  const TripLockResult result = lock.Take(kTrip);
  chmod(".", 0755);
  EXPECT_EQ(result.outcome, TripLockOutcome::Failed);
  EXPECT_EQ(result.status.code, EACCES);
  EXPECT_FALSE(std::filesystem::exists(kLock));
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
  EXPECT_FALSE(TripLockPassedDown({holder.host, holder.pid + 1}));
  EXPECT_FALSE(TripLockPassedDown({"elsewhere", holder.pid}));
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
