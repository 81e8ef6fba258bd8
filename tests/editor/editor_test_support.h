// Shared pieces for the browser and grid tests: a scratch folder to save
// trips in, item lines built from their fields, and a scripted session with
// a toolkit and a trip whose screen can be read back at every key.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/item_line.h"
#include "data/text_helpers.h"
#include "data/trip_state.h"
#include "editor/list_browser.h"
#include "item_builder.h"
#include "platform/script_console.h"
#include "probe_console.h"
#include "scratch_dir.h"
#include "ui/screen.h"

namespace tripex::editor_test {

using ::tripex::Item;
using ::tripex::ProbeConsole;
using ::tripex::ScratchDir;

inline std::string AmountOf(std::string_view line) {
  return std::string(ItemAmountText(line));
}
inline std::string DateOf(std::string_view line) {
  return std::string(ItemDate(line));
}
inline std::string DescriptionOf(std::string_view line) {
  return std::string(ItemDescription(line));
}

struct Session {
  explicit Session(const std::string& keys, DateTime now = DateTime{2026, 3, 1, 9, 30, 15})
      : console(ParseKeyNotation(keys), now), tk(console) {
    BuildSundays(state.Dates, 2026);
    tk.Dates = &state.Dates;
    state.CurrentYear = 2026;
    state.YearText = "2026";
    state.EmployeeId = "ABCD";
    state.CurrentTripFile = "ABCD0001.EXP";
    state.CentsPerMile = 275;
  }

  // Item lines go into the ItemList and the grid browses them; any other
  // lines into the TripList, browsed as a plain list.
  void SetItems(const std::vector<std::string>& items) {
    grid = !items.empty() && items[0].find(kSeparator) != std::string::npos;
    EmptyList(state.ItemList);
    state.TripList = MakeTextList(kItemCapacity);
    if (grid) {
      state.ItemList = BlockOf(items);
    } else {
      for (std::size_t i = 0; i < items.size(); ++i) state.TripList[i + 1] = items[i];
    }
  }

  // Runs the browser on the ItemList; nullopt when the script ran out first.
  std::optional<int> Run(int start = 0, const std::string& caption = "",
                         const BrowserOptions& options = BrowserOptions{}) {
    start_position = start;
    try {
      const CommandTable table = !commands.empty() ? commands
                                 : grid            ? GridCommands()
                                                   : TripListCommands();
      result =
          grid ? ListBrowser(tk, state, state.ItemList, caption, start_position, table, options)
               : ListBrowser(tk, state, state.TripList, caption, start_position, table, options);
    } catch (const ScriptEnded&) {
      result.reset();
    }
    return result;
  }

  std::vector<std::string> Items() const {
    if (grid) return LinesOf(state.ItemList);
    std::vector<std::string> items;
    for (int i = 1; i <= ListCount(state.TripList); ++i) items.push_back(state.TripList[i]);
    return items;
  }

  // Characters of a row (columns from..from+length-1) as code page 437 bytes.
  static std::string Text(const VideoMemory& video, int row, int column, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(video.Char(row, column + i));
    return text;
  }
  std::string Text(int row, int column, int length) const {
    return Text(console.Video(), row, column, length);
  }
  std::uint8_t Attr(int row, int column) const { return console.Video().Attr(row, column); }
  // The screen at the last key the script gave (what the user saw last).
  const VideoMemory& LastPoll() const { return console.poll_screens.back(); }
  // A menu or box seen at the last key: its title on the frame row above
  // (row, column) and its first line there.
  void ExpectBoxAt(int row, int column, const std::string& title, const std::string& first) const {
    const VideoMemory& screen = LastPoll();
    EXPECT_EQ(Text(screen, row - 1, column, static_cast<int>(title.size())), title);
    EXPECT_EQ(Text(screen, row, column, static_cast<int>(first.size())), first);
  }

  ProbeConsole console;
  Toolkit tk;
  TripState state;
  // The screen's commands; left empty, the grid's for item lines and the
  // trip list's for any other list.
  CommandTable commands;
  int start_position = 0;
  std::optional<int> result;
  // The lines set are item lines, browsed in the grid.
  bool grid = false;
};

}  // namespace tripex::editor_test
