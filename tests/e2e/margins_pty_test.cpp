// tripex on a pseudo-terminal that answers like an xterm with left and right
// margins: everything the program writes goes into a model of such a
// terminal, and after a walk over a long trip the model must show what the
// scripted run of the same keys shows, cell for cell, the running clock
// aside. The test answers the program's question about margins (DECRQM for
// DECLRMM, then the device attributes) as xterm does; a program that does
// not ask is not yet the one this test is for, and the test is skipped.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/pty_run.h"
#include "model_terminal.h"
#include "platform/cp437.h"
#include "platform/terminal/screen_writer.h"

namespace tripex::e2e {
namespace {

constexpr char kMarginsQuestion[] = "\033[?69$p";
// DECLRMM known and reset, then a VT420's attributes, as xterm answers.
constexpr char kXtermAnswer[] = "\033[?69;2$y\033[?64;1;2;6c";
constexpr char kDown[] = "\033OB";
constexpr char kUp[] = "\033OA";

std::string Utf8(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// The code page 437 characters of a dump row (UTF-8), 80 of them.
std::vector<std::uint8_t> Cp437Row(const std::string& row) {
  std::array<char32_t, 256> unicode{};
  for (int ch = 0; ch < 256; ++ch)
    unicode[static_cast<std::size_t>(ch)] = Cp437ToUnicode(static_cast<std::uint8_t>(ch));
  std::vector<std::uint8_t> cells;
  for (std::size_t i = 0; i < row.size();) {
    const auto byte = static_cast<unsigned char>(row[i]);
    const int extra = byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    char32_t code = extra == 0 ? byte : byte & (extra == 2 ? 0x0F : 0x1F);
    for (int k = 1; k <= extra; ++k)
      code = (code << 6) | (static_cast<unsigned char>(row[i + k]) & 0x3F);
    i += 1 + extra;
    std::uint8_t found = ' ';
    for (int ch = 1; ch < 256; ++ch) {
      if (unicode[static_cast<std::size_t>(ch)] == code) {
        found = static_cast<std::uint8_t>(ch);
        break;
      }
    }
    cells.push_back(found);
  }
  return cells;
}

std::string WithoutClock(const std::string& text) {
  static const std::regex kClock("[0-9]{2}:[0-9]{2}:[0-9]{2}");
  return std::regex_replace(text, kClock, "--:--:--");
}

// Reads until the program has been quiet for quiet_ms.
void ReadUntilQuiet(PtyRun& run, int quiet_ms) {
  while (run.WaitForMore(run.OutputSize(), quiet_ms)) {
  }
}

TEST(MarginsPtyTest, AWalkOnATerminalWithMarginsShowsTheScriptedRunsScreen) {
  std::vector<std::string> items;
  for (int i = 1; i <= 120; ++i) {
    const int day = 1 + (i - 1) / 6;
    items.push_back(
        Item("2603" + TwoDigits(day), "PC"[i % 2], "RDLTB"[i % 5], 37 * i,
             (i % 3 == 0 ? "Taxi to the plant " : "Dinner with the client ") + std::to_string(i)));
  }
  const std::string trip = TripBytes(Header("1234", "260301", "Plant visit"), items);
  const std::string settings = SettingsText("1234", "12340001.EXP", "275", "2026");

  Scratch scratch;
  PtyOptions options;
  options.files = {{"12340001.EXP", trip}, {"EXP.SET", settings}};
  PtyRun run(scratch, options);
  // The question comes before the grid, or never.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool asked = false;
  while (std::chrono::steady_clock::now() < until) {
    if (run.Output().find(kMarginsQuestion) != std::string::npos) {
      asked = true;
      break;
    }
    if (run.Output().find("Amount") != std::string::npos) break;
    run.WaitForMore(run.OutputSize(), 100);
  }
  if (!asked)
    GTEST_SKIP() << "tripex does not ask the terminal whether it has left and right margins";
  run.Send(kXtermAnswer);
  ASSERT_TRUE(run.WaitFor("Amount", 10000)) << "no grid";
  ReadUntilQuiet(run, 300);

  std::string keys;
  const auto press = [&](const char* bytes, const char* notation, int times) {
    for (int i = 0; i < times; ++i) {
      run.Send(bytes);
      keys += notation;
      ReadUntilQuiet(run, 60);
    }
  };
  press(kDown, "<Down>", 40);
  press(kUp, "<Up>", 35);
  press(kDown, "<Down>", 10);
  ReadUntilQuiet(run, 300);

  ModelTerminal terminal(25, 80, ModelOptions{.left_right_margins = true, .strict = false});
  terminal.Feed(run.Output());
  EXPECT_GT(terminal.MarginScrolls(), 0) << "the window was never scrolled on the terminal";
  EXPECT_EQ(terminal.Scrolls(), 0);

  Scratch script_scratch;
  script_scratch.Write("12340001.EXP", trip);
  script_scratch.Write("EXP.SET", settings);
  const RunResult scripted = RunTripex(script_scratch, keys);
  ASSERT_EQ(scripted.exit_status, 0) << scripted.error_output;
  const Screen& want = scripted.Final();
  const Screen& want_attrs = scripted.attrs.at(scripted.attrs.size() - 1);
  std::string shown;
  for (int line = 0; line < 25; ++line) {
    for (int column = 0; column < 80; ++column) shown += Utf8(terminal.At(line, column).glyph);
    shown += "\n";
  }
  EXPECT_EQ(WithoutClock(shown), WithoutClock(want.Text()));
  int wrong = 0;
  for (int row = 1; row <= 25; ++row) {
    const std::vector<std::uint8_t> chars = Cp437Row(want.Row(row));
    for (int column = 1; column <= 80 && column <= static_cast<int>(chars.size()); ++column) {
      CellLook expected = CellLookOf(
          chars[static_cast<std::size_t>(column - 1)],
          static_cast<std::uint8_t>(AttributeAt(want_attrs, row, column)), ColourDepth::kSixteen);
      CellLook got = terminal.At(row - 1, column - 1);
      got.glyph = expected.glyph;
      if (expected.foreground == kAnyColour) {
        got.foreground = kAnyColour;
        got.bold = false;
      }
      if (!(got == expected) && wrong++ < 5) {
        ADD_FAILURE() << "cell " << row << "," << column << ": want fg " << expected.foreground
                      << " bg " << expected.background << ", shown fg " << got.foreground << " bg "
                      << got.background;
      }
    }
  }
}

}  // namespace
}  // namespace tripex::e2e
