// Shared helpers for the voucher tests: item lines, a trip in 2026 and a
// scripted console to run the voucher on.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/item_line.h"
#include "data/text_helpers.h"
#include "data/trip_state.h"
#include "item_builder.h"
#include "platform/script_console.h"
#include "ui/screen.h"
#include "voucher/voucher.h"

namespace tripex {

inline void SetItems(TripState& state, const std::vector<std::string>& items) {
  state.ItemList = BlockOf(items);
}

inline void SetYear(TripState& state, int year) {
  state.CurrentYear = year;
  state.Dates = Calendar{};
  BuildSundays(state.Dates, year);
}

// A voucher on a scripted console: 14 March 2026, 10:20:30.
struct VoucherRun {
  explicit VoucherRun(const std::string& keys, bool monochrome = false)
      : console(ParseKeyNotation(keys), DateTime{2026, 3, 14, 10, 20, 30}, monochrome),
        tk(console) {
    SetYear(state, 2026);
    state.EmployeeId = "ABCD";
    state.CurrentTripFile = "ABCD0001.EXP";
    console.SetDumpStreams(nullptr, nullptr, &waits);
  }

  // True when the voucher was left with Esc, false when the keys ran out.
  bool Run() {
    try {
      Voucher(tk, state, ListCount(state.ItemList));
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }

  std::string Text(int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) text += static_cast<char>(Video().Char(row, c));
    return text;
  }
  std::uint8_t Attr(int row, int column) { return Video().Attr(row, column); }
  std::string Row(int row) { return ReadScreenRow(tk, row); }
  VideoMemory& Video() { return tk.Video(); }

  ScriptConsole console;
  Toolkit tk;
  TripState state;
  StringDump waits;  // a dump at every timed wait: the message boxes
};

}  // namespace tripex
