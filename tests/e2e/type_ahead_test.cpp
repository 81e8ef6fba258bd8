// Keys typed ahead on a real terminal: while "Adding Expense" shows, the keys
// the user types are dropped, as the browser drops what waits after each key
// it handles, so they never choose the new item's type. (A key script is no
// type-ahead: --keys runs keep every key.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "e2e/pty_run.h"

namespace tripex::e2e {
namespace {

// xterm-256color's keys, in keypad mode.
constexpr const char* kEnd = "\033OF";
constexpr const char* kDown = "\033OB";
constexpr const char* kF10 = "\033[21~";

int CountOfType(const DecodedTrip& trip, char letter) {
  int count = 0;
  for (const std::string& item : trip.items) count += item.at(9) == letter;  // the type letter
  return count;
}

TEST(TypeAhead, KeysTypedWhileAddingExpenseShowsDoNotChooseTheType) {
  Scratch scratch;
  PtyRun run(scratch);
  const DecodedTrip before = DecodeTripBytes(scratch.Read("12340001.EXP"));
  ASSERT_TRUE(run.WaitFor("Description")) << "no grid drawn";
  std::size_t from = run.OutputSize();
  // Down on the last item offers to add one.
  run.Send(kEnd);
  usleep(200000);
  run.Send(kDown);
  ASSERT_TRUE(run.WaitFor("Should We?", 5000, from));
  from = run.OutputSize();
  run.Send("\r");
  ASSERT_TRUE(run.WaitFor("Adding Expense", 5000, from));
  from = run.OutputSize();
  // Typed ahead during the message: D would take Dinner(+Tip).
  run.Send("d");
  ASSERT_TRUE(run.WaitFor("Expense Types", 5000, from)) << "no type menu for the new item";
  usleep(300000);
  from = run.OutputSize();
  // The type menu is still open: B takes Breakfast(+Tip) there.
  run.Send("b");
  usleep(300000);
  run.Send(kF10);
  ASSERT_TRUE(run.WaitFor("Saved!", 5000, from));
  run.Signal(SIGTERM);
  run.WaitForEnd();

  const DecodedTrip after = DecodeTripBytes(scratch.Read("12340001.EXP"));
  ASSERT_EQ(after.items.size(), before.items.size() + 1);
  EXPECT_EQ(CountOfType(after, 'D'), CountOfType(before, 'D'))
      << "the typed-ahead D chose the type";
  EXPECT_EQ(CountOfType(after, 'B'), CountOfType(before, 'B') + 1) << "the menu did not take B";
}

// The grid empties the keyboard after F10 too: an Esc typed while "Saved!"
// shows would otherwise reach the trip list and leave tripex.
TEST(TypeAhead, AnEscTypedWhileSavedShowsDoesNotLeaveTheTripList) {
  Scratch scratch;
  PtyRun run(scratch);
  ASSERT_TRUE(run.WaitFor("Description")) << "no grid drawn";
  std::size_t from = run.OutputSize();
  run.Send(kF10);
  ASSERT_TRUE(run.WaitFor("Saved!", 5000, from));
  from = run.OutputSize();
  run.Send("\033");
  ASSERT_TRUE(run.WaitFor("Exit!/Quit!/Finis!", 5000, from)) << "no trip list";
  // Leaving would show the credit banner for two seconds, then end.
  EXPECT_EQ(run.WaitForEnd(4000), -1) << "the typed-ahead Esc left tripex";
}

}  // namespace
}  // namespace tripex::e2e
