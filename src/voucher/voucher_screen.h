// Drawing the voucher screen: one week as types against days, the personal
// and company totals, the residual, the boxed amount due and the key line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/calendar.h"
#include "data/trip_state.h"
#include "ui/screen.h"
#include "voucher/voucher_weeks.h"

namespace tripex {

// Fixed voucher attributes, the same on every display.
constexpr std::uint8_t kVoucherAttr = 0x1B;   // ordinary voucher text
constexpr std::uint8_t kAdvanceAttr = 0x1C;   // advances, amounts due to the company
constexpr std::uint8_t kEmployeeAttr = 0x1F;  // an amount due to the employee

// Where the clock goes on the key line.
constexpr int kClockRow = 25;
constexpr int kClockColumn = 72;

// What the voucher screen shows, besides the week itself.
struct VoucherView {
  const std::vector<std::string>& names;
  const WeekTable& table;
  const Calendar& calendar;
  int year = 0;
};

// Draws week number week_number (1-based) with its totals, and the key line;
// returns the last voucher row (the "Total Company" row).
int DrawVoucherWeek(Toolkit& tk, const TripState& state, const VoucherView& view, int week_number,
                    const WeekTotals& totals);
// The screen for a voucher without weeks: no items, or none in the year's weeks.
void DrawEmptyVoucher(Toolkit& tk, const TripState& state, const VoucherView& view, int n);
// The type's name as the voucher shows it: cut before "(" and after "=".
std::string VoucherTypeName(const std::string& name);

}  // namespace tripex
