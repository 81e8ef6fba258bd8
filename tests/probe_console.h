// The scripted console the screen tests run on: a ScriptConsole that keeps
// the cursor and the screen at every read of a script key, and the screen at
// every timed wait, so a test sees what the user saw while the program
// waited.
#pragma once

#include <vector>

#include "platform/script_console.h"

namespace tripex {

// What the hardware cursor looked like when the program asked for a key.
struct CursorAtPoll {
  int row = 0, column = 0;
  int first_line = 0, last_line = 0;
  bool visible = false;
};

// Rows the program told the console it moved, and how many times it had
// asked for a key before.
struct MoveTold {
  MovedRows rows;
  std::size_t after_polls = 0;
};

class ProbeConsole : public ScriptConsole {
 public:
  using ScriptConsole::ScriptConsole;
  std::vector<CursorAtPoll> polls;
  std::vector<VideoMemory> poll_screens;
  std::vector<VideoMemory> wait_screens;
  std::vector<MoveTold> moves;
  // A second passes before each key arrives, as when the user is slow.
  bool second_before_each_key = false;

  void RowsMoved(const MovedRows& moved) override { moves.push_back({moved, polls.size()}); }

  void WaitTicks(int ticks) override {
    wait_screens.push_back(Video());
    ScriptConsole::WaitTicks(ticks);
  }

 protected:
  int ReadInputKey() override {
    if (second_before_each_key) WaitTicks(18);
    polls.push_back(
        {CursorRow(), CursorColumn(), CursorFirstLine(), CursorLastLine(), CursorVisible()});
    poll_screens.push_back(Video());
    return ScriptConsole::ReadInputKey();
  }
};

}  // namespace tripex
