// The whole program on a terminal with left and right margins, in-process:
// every frame goes through the screen writer for an xterm that has them, into
// a model of that terminal, which must show video memory exactly at every
// poll, however the grid of an 800-item trip is walked. The window's scrolls
// are sent as scrolls of its rectangle.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/item_block.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"
#include "item_builder.h"
#include "model_terminal.h"
#include "platform/keys.h"
#include "platform/terminal/screen_writer.h"
#include "shell/shell.h"
#include "shell_test_support.h"
#include "terminal_capabilities.h"

namespace tripex::shell_test {
namespace {

// A scripted console whose frames reach a model terminal through the writer,
// as the terminal console's reach a real one.
class ConsoleOnModel : public ScriptConsole {
 public:
  ConsoleOnModel(std::vector<ScriptStep> steps, int lines, int columns)
      : ScriptConsole(std::move(steps), DateTime{2026, 3, 10, 9, 0, 0}),
        writer_(Capabilities()),
        terminal_(lines, columns, ModelOptions{.left_right_margins = true}),
        top_((lines - VideoMemory::kRows) / 2),
        left_((columns - VideoMemory::kColumns) / 2) {
    writer_.Resize(lines, columns);
  }
  void RowsMoved(const MovedRows& moved) override { writer_.RowsMoved(moved); }
  const ModelTerminal& Terminal() const { return terminal_; }
  int Frames() const { return frames_; }

 protected:
  int ReadInputKey() override {
    CursorWanted cursor;
    if (CursorVisible()) cursor = CursorWanted{CursorLook::kUnderline, CursorRow(), CursorColumn()};
    terminal_.Feed(writer_.Frame(Video(), cursor));
    ++frames_;
    if (!testing::Test::HasFailure()) {
      SCOPED_TRACE("frame " + std::to_string(frames_));
      ExpectShows(terminal_, Video(), ColourDepth::kSixteen, top_, left_);
      EXPECT_TRUE(terminal_.MarginsReset());
    }
    return ScriptConsole::ReadInputKey();
  }

 private:
  static TerminalCapabilities Capabilities() {
    TerminalCapabilities caps = XtermCapabilities();
    caps.left_right_margins = true;
    return caps;
  }

  ScreenWriter writer_;
  ModelTerminal terminal_;
  int top_;
  int left_;
  int frames_ = 0;
};

using MarginsScrollTest = ShellTest;

TEST_F(MarginsScrollTest, EveryFrameOfAWalkOverAFullTripShowsAsTheScreen) {
  ItemBlock items;
  static const char* const kWhat[] = {"Hotel Regency", "Taxi", "Dinner with the client", ""};
  for (int i = 1; i <= kItemCapacity; ++i) {
    const int day = 1 + (i - 1) / 29;
    items.Set(i, Item("2603" + TwoDigits(day), "PC"[i % 2], "RDLTB"[i % 5], 37 * i,
                      std::string(kWhat[i % 4]) + (i % 4 == 3 ? "" : " " + std::to_string(i))));
  }
  std::string header = PadRight("1234260301Trip to the plant", kTripHeaderLength);
  WriteBytes("12340001.EXP", EncodeTrip(header, items));
  WriteBytes("EXP.SET", "1234\r\n12340001.EXP\r\n275\r\n2026\r\n");

  // Runs of Downs and Ups past the window's edges, pages, the ends, and the
  // cursor keys' column moves between.
  std::vector<ScriptStep> steps;
  const auto press = [&](int key, int times) {
    for (int i = 0; i < times; ++i) steps.push_back(ScriptStep{key});
  };
  press(kKeyDown, 45);
  press(kKeyUp, 45);
  press(kKeyPgDn, 3);
  std::mt19937 random(800);
  const int keys[] = {kKeyDown, kKeyUp, kKeyRight, kKeyLeft, kKeyPgUp, kKeyEnd, kKeyHome};
  std::discrete_distribution<int> pick({30, 30, 3, 3, 1, 1, 1});
  for (int k = 0; k < 300; ++k) press(keys[pick(random)], 1 + static_cast<int>(random() % 8));

  for (const auto& [lines, columns] : {std::pair{25, 80}, std::pair{31, 97}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(lines));
    ConsoleOnModel terminal(steps, lines, columns);
    Toolkit toolkit(terminal);
    TripState trip_state;
    toolkit.Dates = &trip_state.Dates;
    try {
      RunTripex(toolkit, trip_state, "");
    } catch (const ScriptEnded&) {
      // The keys ran out in the grid.
    }
    trip_state.Lock.Release();
    EXPECT_EQ(terminal.Frames(), static_cast<int>(steps.size()) + 1);
    EXPECT_GT(terminal.Terminal().MarginScrolls(), 100);
    EXPECT_EQ(terminal.Terminal().Scrolls(), 0);
  }
}

}  // namespace
}  // namespace tripex::shell_test
