// The shell's tests work in a fresh folder as the current directory, with a
// scripted console, a toolkit and a trip state of their own.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "data/trip_state.h"
#include "platform/script_console.h"
#include "scratch_dir.h"
#include "ui/screen.h"

namespace tripex::shell_test {

class ShellTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    Type("");
  }

  // A fresh console typing keys (--keys notation) at 2026-03-10 09:00:00,
  // with the timed waits dumped into waits.
  void Type(const std::string& keys) {
    tk.reset();
    console =
        std::make_unique<ScriptConsole>(ParseKeyNotation(keys), DateTime{2026, 3, 10, 9, 0, 0});
    waits.str("");
    console->SetDumpStreams(nullptr, nullptr, &waits);
    tk = std::make_unique<Toolkit>(*console);
    tk->Dates = &state.Dates;
  }

  std::string ScreenText() const { return DumpScreen(console->Video()); }

  TripState state;
  std::unique_ptr<ScriptConsole> console;
  std::unique_ptr<Toolkit> tk;
  StringDump waits;
};

}  // namespace tripex::shell_test
