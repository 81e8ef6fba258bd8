// tripex-submit and what runs cut short leave: a copy filed without the
// trip's stamp is finished by the next run instead of filed again, and the
// temp files left in the outbox and beside the trip are cleared once old.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/command_run.h"
#include "e2e/e2e_support.h"
#include "platform/os/trip_lock.h"

namespace tripex::e2e {
namespace {

constexpr const char* kTrip = "47110001.EXP";

CommandRun RunSubmit(const Scratch& scratch) {
  return RunIn(scratch, {SubmitPath(), kTrip});
}

std::string Trip(const std::string& description = "Chicago") {
  return TripBytes(Header("4711", "260308", description),
                   {Item("260308", 'P', 'R', 9950, "Hotel"), Item("260309", 'C', 'F', 5)});
}

// The trip with slot 1 stamped with March 10.
std::string StampedOnMarch10(std::string trip) {
  trip[320] = 3;
  trip[321] = 10;
  return trip;
}

void MakeOld(const std::filesystem::path& path) {
  const std::time_t two_hours_ago = std::time(nullptr) - 7200;
  const timespec times[2] = {{two_hours_ago, 0}, {two_hours_ago, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

constexpr const char* kFiledCopy = "47110001.EXP.20260310-090000";

// A run killed after it filed the copy and before it stamped the trip: the
// next run stamps the trip with that copy's date and files nothing new.
TEST(SubmitOutboxTest, ACopyFiledWithoutTheStampIsFinishedNotFiledAgain) {
  Scratch scratch;
  scratch.Write(kTrip, Trip());
  std::filesystem::create_directory(scratch.Path("SUBMITTED"));
  scratch.Write(std::string("SUBMITTED/") + kFiledCopy, StampedOnMarch10(Trip()));
  // A lock the killed run left.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  scratch.Write("47110001.LCK", TripLockText({ThisTripLockHolder().host, gone, ""}));

  const CommandRun run = RunSubmit(scratch);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.output, "Submitted 47110001.EXP on 2026-03-10 (1 of 5); copy in SUBMITTED/\n");
  EXPECT_NE(run.errors.find("SUBMITTED/47110001.EXP.20260310-090000 was filed by a submission cut "
                            "short before it stamped the trip"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(NamesIn(scratch.Path("SUBMITTED")), std::vector<std::string>{kFiledCopy});
  EXPECT_EQ(scratch.Read(kTrip), StampedOnMarch10(Trip()));
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{kTrip, "SUBMITTED"}));
}

// A copy that is not this trip with one stamp added belongs to another
// submission (the trip changed since, or another trip of the same name
// shares the outbox): the run files a copy of its own.
TEST(SubmitOutboxTest, ACopyOfOtherBytesIsNoCutShortSubmission) {
  const std::vector<std::pair<const char*, std::string>> others = {
      {"the trip changed since", StampedOnMarch10(Trip("Boston"))},
      {"stamped on another day than its name's", Trip().replace(320, 2, "\x03\x0b")},
      {"stamped in slot 2", Trip().replace(320, 4, "\x03\x0a\x03\x0a")},
  };
  for (const auto& [what, copy] : others) {
    Scratch scratch;
    scratch.Write(kTrip, Trip());
    std::filesystem::create_directory(scratch.Path("SUBMITTED"));
    scratch.Write(std::string("SUBMITTED/") + kFiledCopy, copy);
    const CommandRun run = RunSubmit(scratch);
    EXPECT_EQ(run.exit_status, 0) << what << ": " << run.errors;
    EXPECT_EQ(run.errors, "") << what;
    const std::vector<std::string> copies = NamesIn(scratch.Path("SUBMITTED"));
    ASSERT_EQ(copies.size(), 2u) << what;
    EXPECT_EQ(scratch.Read(std::string("SUBMITTED/") + kFiledCopy), copy) << what;
    EXPECT_EQ(scratch.Read("SUBMITTED/" + copies[1]), scratch.Read(kTrip)) << what;
  }
}

// As tripex clears its folder's temp files at start, tripex-submit clears
// the outbox's and those of the trip and its lock, once an hour old: a run
// going on now keeps its own, and no other file is touched.
TEST(SubmitOutboxTest, OldTempFilesOfRunsCutShortAreCleared) {
  Scratch scratch;
  scratch.Write(kTrip, Trip());
  std::filesystem::create_directory(scratch.Path("SUBMITTED"));
  const std::vector<std::string> old_ones = {
      "SUBMITTED/.47110001.EXP.20260310-090000.new.AbC123",
      "SUBMITTED/..47110001.EXP.20260310-090000.new.AbC123.XyZ789",
      ".47110001.EXP.q1W2e3",
      ".47110001.LCK.q1W2e3",
  };
  const std::vector<std::string> kept = {
      "SUBMITTED/.47110002.EXP.20260310-090000.new.Fresh1",  // a run going on now
      "SUBMITTED/.notes.txt.AbC123",
      ".47110002.EXP.q1W2e3",  // another trip's, for tripex to judge
      ".notes.txt.q1W2e3",
  };
  for (const std::string& name : old_ones) scratch.Write(name, "cut off");
  for (const std::string& name : kept) scratch.Write(name, "x");
  for (const std::string& name : old_ones) MakeOld(scratch.Path(name));
  for (std::size_t i = 1; i < kept.size(); ++i) MakeOld(scratch.Path(kept[i]));

  const CommandRun run = RunSubmit(scratch);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  for (const std::string& name : old_ones) EXPECT_FALSE(scratch.Exists(name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(scratch.Exists(name)) << name;
  EXPECT_EQ(NamesIn(scratch.Path("SUBMITTED")).size(), 3u);
}

}  // namespace
}  // namespace tripex::e2e
