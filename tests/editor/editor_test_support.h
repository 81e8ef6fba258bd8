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
#include "platform/script_console.h"
#include "ui/screen.h"

namespace tripex::editor_test {

// Works in a fresh empty folder and removes it afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    old_ = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tripex-editor-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  ~ScratchDir() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

// An item line: date YYMMDD, allocation, type letter, amount in cents and
// description. A zero amount keeps the template's "   0.00", as a loaded one does.
inline std::string Item(const std::string& date, char allocation, char type, int cents,
                        const std::string& description = "") {
  std::string line = ItemTemplate();
  SetItemDate(line, date);
  SetItemAllocation(line, allocation);
  SetItemType(line, type);
  if (cents != 0) SetItemAmount(line, cents);
  SetItemDescription(line, description);
  return line;
}

inline std::string AmountOf(const std::string& line) {
  return std::string(ItemAmountText(line));
}
inline std::string DateOf(const std::string& line) {
  return std::string(ItemDate(line));
}
inline std::string DescriptionOf(const std::string& line) {
  return std::string(ItemDescription(line));
}

// A ScriptConsole that keeps the screen at every read
// of a script key, so a test sees what the user saw while the screen waited.
class ProbeConsole : public ScriptConsole {
 public:
  using ScriptConsole::ScriptConsole;
  std::vector<VideoMemory> poll_screens;
  std::vector<VideoMemory> wait_screens;

  void WaitTicks(int ticks) override {
    wait_screens.push_back(Video());
    ScriptConsole::WaitTicks(ticks);
  }

 protected:
  int ReadInputKey() override {
    poll_screens.push_back(Video());
    return ScriptConsole::ReadInputKey();
  }
};

// The grid's command list, as the shell sets it.
inline const std::string kGridCommands =
    "Help (F1),View Voucher (F2),edit desc/cPm (F3),Day Add (F4),Week Add (F5),Adjust Dates (F6),"
    "ReSort On Date (F7),Submit Report (F8),To DOS (F9),Quit & Save (F10),Enter=Edit Field,"
    "Insert=Add Item,deLete=Delete Item,esc=qUit,+=Up Date/Amt,-=dOwn Date/Amt,"
    "eXchange Rate (Alt-X),Cursor Keys Navigate";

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
    state.CommandList = kGridCommands;
  }

  void SetItems(const std::vector<std::string>& items) {
    state.ItemList = MakeTextList(kItemCapacity);
    for (std::size_t i = 0; i < items.size(); ++i) state.ItemList[i + 1] = items[i];
  }

  // Runs the browser on the ItemList; nullopt when the script ran out first.
  std::optional<int> Run(int start = 0, const std::string& caption = "",
                         const BrowserOptions& options = BrowserOptions{}) {
    start_position = start;
    try {
      result = ListBrowser(tk, state, state.ItemList, caption, start_position, options);
    } catch (const ScriptEnded&) {
      result.reset();
    }
    return result;
  }

  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    for (int i = 1; i <= ListCount(state.ItemList); ++i) items.push_back(state.ItemList[i]);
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
  int start_position = 0;
  std::optional<int> result;
};

}  // namespace tripex::editor_test
