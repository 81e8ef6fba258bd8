// A hang-up in the middle of a run: the trip in memory kept in its .SAV when
// it has unsaved changes, never over the trip or over a .SAV kept for later,
// and the trip's lock given up.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "data/trip_state.h"
#include "item_builder.h"
#include "platform/os/trip_lock.h"
#include "platform/script_console.h"
#include "scratch_dir.h"
#include "shell/shell.h"
#include "ui/screen.h"

namespace tripex {
namespace {

constexpr const char* kTrip = "47110001.EXP";
constexpr const char* kSaved = "47110001.SAV";
constexpr const char* kLock = "47110001.LCK";

// Types its script, then hangs up: the next poll or wait throws, as the
// terminal console does on SIGHUP.
class HangingUpConsole : public ScriptConsole {
 public:
  using ScriptConsole::ScriptConsole;
  void WaitTicks(int ticks) override {
    if (ScriptDone()) throw HangUp{SIGHUP};
    ScriptConsole::WaitTicks(ticks);
  }

 protected:
  int ReadInputKey() override {
    if (ScriptDone()) throw HangUp{SIGHUP};
    return ScriptConsole::ReadInputKey();
  }
};

std::string Lunch(const std::string& date, std::int32_t cents) {
  return Item(date, 'P', 'L', cents, "Lunch");
}

std::string Trip(const std::vector<std::string>& items) {
  std::string header = PadRight("4711260308Bonn", kTripHeaderLength);
  return EncodeTrip(header, BlockOf(items));
}

std::vector<std::string> Items(const std::string& bytes) {
  std::string header;
  ItemBlock list;
  DecodeTrip(bytes, header, list);
  return LinesOf(list);
}

struct HangUpCase {
  const char* label;
  std::string keys;
  std::string saved_before;              // a .SAV there at the start, or none
  std::string lock_before;               // a lock there at the start, or none
  std::vector<std::string> saved_after;  // the .SAV's items afterwards; empty: as before
};

class HangUpTest : public ScratchDirTest {};

TEST_F(HangUpTest, UnsavedChangesGoToTheSavAndTheLockIsReleased) {
  const std::string trip = Trip({Lunch("260308", 1200)});
  const std::string older_sav = Trip({Lunch("260308", 4400)});
  const std::string live_lock =
      TripLockText({ThisTripLockHolder().host, getppid(), ProcessStartStamp(getppid())});
  // "+" on the amount column raises it by 1.00.
  const std::string edit = "<Tab><Tab><Tab>+";
  const std::vector<HangUpCase> cases = {
      {"Edited", edit, "", "", {Lunch("260308", 1300)}},
      {"NoChanges", "<Tab><Tab>", "", "", {}},
      {"HangUpWhileSavedShows", edit + "<F10>", "", "", {}},
      {"SavKeptForLaterStays", "N" + edit, older_sav, "", {}},
      {"SavTakenIsWrittenAgain", "Y" + edit, older_sav, "", {Lunch("260308", 4500)}},
      {"ReadOnlyKeepsNothing", "O" + edit, "", live_lock, {}},
  };
  for (const HangUpCase& c : cases) {
    std::filesystem::remove(kSaved);
    std::filesystem::remove(kLock);
    WriteBytes("EXP.SET", "4711\r\n" + std::string(kTrip) + "\r\n275\r\n2026\r\n");
    WriteBytes(kTrip, trip);
    if (!c.saved_before.empty()) WriteBytes(kSaved, c.saved_before);
    if (!c.lock_before.empty()) WriteBytes(kLock, c.lock_before);

    HangingUpConsole console(ParseKeyNotation(c.keys), DateTime{2026, 3, 10, 9, 0, 0});
    Toolkit tk(console);
    TripState state;
    EXPECT_EQ(RunTripexKeepingWork(tk, state, ""), SIGHUP) << c.label;

    const bool saved = c.label == std::string("HangUpWhileSavedShows");
    EXPECT_EQ(ReadBytes(kTrip) == trip, !saved) << c.label;
    if (!c.saved_after.empty()) {
      EXPECT_EQ(Items(ReadBytes(kSaved)), c.saved_after) << c.label;
    } else if (!c.saved_before.empty()) {
      EXPECT_EQ(ReadBytes(kSaved), c.saved_before) << c.label;
    } else {
      EXPECT_FALSE(std::filesystem::exists(kSaved)) << c.label;
    }
    // Ours is gone; another run's stays.
    EXPECT_EQ(std::filesystem::exists(kLock), !c.lock_before.empty()) << c.label;
    // Nor does the run still hold one: letting go leaves another's lock be.
    state.Lock.Release();
    EXPECT_EQ(std::filesystem::exists(kLock), !c.lock_before.empty()) << c.label;
  }
}

}  // namespace
}  // namespace tripex
